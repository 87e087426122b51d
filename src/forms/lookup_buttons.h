#pragma once

#include "core/suite_lookups.h"
#include "forms/form.h"

/// The standard lookups. The actions are for a field's search() or for a button: each enters the picked code as if
/// the user had typed it, after showing its name in the second field, if one is named.
namespace nivar {

/// Has the user pick an associate or a client.
std::optional<PickedCustomer> buscasocio(Workspace& workspace);
/// Picks an associate or a client into those fields.
Action buscasocio(const QString& objref, const QString& descripcion = {});
/// Picks a posting account.
Action buscacuenta(const QString& objref = "ccuentacon", const QString& odesc = {});
/// The button that picks a credit line; its action also serves a field's search().
ButtonSpec buscalinea(const QString& objref);

/// What happens when the user types an account that is not in the chart.
enum class UnknownAccount {
    /// The field is emptied, without a message.
    Emptied,
    /// "La cuenta contable no existe"; the account stays.
    Reported,
    Accepted,
};

struct AccountOptions {
    /// The control that shows the description; by default the account's control name and "_nombre".
    QString nameField;
    UnknownAccount unknown = UnknownAccount::Emptied;
    /// Whether it takes the input mask of the chart of accounts.
    bool masked = true;
    /// In place of the lookup of posting accounts.
    std::optional<Lookup> lookup;
    /// The width of the description, in characters.
    int nameWidth = 30;
    /// Whether a stored account is shown empty once the chart answers that it does not have it.
    bool emptiesStale = false;
    /// The account's name where a form reads it its own way; by default `buscar_cuenta`.
    std::function<QString(Session&, const QString&)> describe;
};

/// An account: its code, with mask and lookup (F3), and its description beside it. The code's own rules and hooks
/// still apply. A stored account is kept when the chart cannot be read and, by default, when it has left the chart.
///
///     accountField(campo("ccuentauti", "Ingresos por ventas").enabledIf(...), {.nameField = "cdescripci1"})
Item accountField(const FieldSpec& code, const AccountOptions& options = {});

/// A user's code with the user's name beside it, which `nameOf` reads as the code is set; a code left that names no
/// one `nameOf` knows is emptied, and its name with it.
Item userField(const FieldSpec& code, const QString& nameField,
               std::function<std::optional<QString>(Session&, const QString&)> nameOf);

} // namespace nivar
