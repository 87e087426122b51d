/*
 * Builds the maintenance forms for the ticket registers and for the parameters of each register.
 * The first keeps who may sell and void at a register and whether it is occupied; the second
 * offers the existing ticket registers as its key, so a register is created before its parameters.
 * Both hand their checks to functions shared with the form's session or row, and the forms
 * themselves hold no state.
 */
#include "core/errors.h"
#include "core/suite_lookups.h"
#include "forms/lookup_buttons.h"
#include "forms/lookup_dialog.h"
#include "registers/register_family.h"
#include "registers/setup/lists.h"
#include "tickets/ticket_registers.h"
#include "tickets/ui/ticket_forms.h"

namespace nivar::tickets {
namespace {

const char* const codeMissing = "Debe incluir el código de la caja";

/// A user's code with the name beside it, shown as the field is left. A typed code that is no active user's is
/// emptied, with the name.
Item userField(const QString& column, const QString& label, const QString& nameField) {
    // The qualified name picks the shared helper over this function. The search button writes the
    // chosen user into the same column, so a picked code and a typed one end up in the same field.
    return nivar::userField(
        campo(column, label).upperCase().mask("!!!!!!!!!!!!!!!!!!!!").search(lookUpInto(column, ticketUserLookup())),
        nameField, activeUser);
}

} // namespace

Maintenance ticketRegistersForm(Session&) {
    // The closing date is read-only and starts empty, so it cannot be typed here. In `complete`,
    // the test for a new register comes first because there is no stored row to compare with yet.
    // After that only a changed state clears the session mark: going from "O" to "D" sets
    // `cocupsesio` to "N", while a mere change of name leaves it as it was.
    return {
        .caption = "Cajas de Tiquetes de Autobus",
        .tabla = "fpcajas",
        .body =
            Fields{
                Across{
                    campo("ccodigocaj", "Código Caja").key().digits(4).onLeave(warnIfEmpty("ccodigocaj", codeMissing)),
                    stretch()},
                campo("cnombrecaj", "Descripción de la caja").wide(),
                userField("ccodigousu", "Cajero para facturar", "cnombreusu"),
                userField("ccodigous1", "Usuario que puede anular, además de el cajero que realiza la facturación",
                          "cnombreus1"),
                Across{fecha("dultcierre", "Fecha del último cierre").readOnly().initially(Value()),
                       optgroup("cestadoact", "Estado actual", {{"Ocupada", "O"}, {"Desocupada", "D"}}).initially("D")},
            },
        .mensaje_dups = "Ya existe una caja con el código seleccionado",
        .ofocnuevo = "ccodigocaj",
        .ofocmodif = "cnombrecaj",
        .lookup = ticketRegisterLookup(),
        .complete =
            [](MaintenanceForm& form, Row& edited) {
                // A state set here is the administrator's: it holds whether or not a workstation's session still runs.
                if (form.isNew() || edited.text("cestadoact") != form.row()->text("cestadoact"))
                    edited.set("cocupsesio", "N");
            },
        .valid_salvar = [](MaintenanceForm& form,
                           const Row& edited) { checkTicketRegister(form.session, form.isNew(), edited); },
        .validborrar = [](MaintenanceForm& form,
                          const Row& row) { refuseIfTicketRegisterInUse(form.session, row.text("ccodigocaj")); },
    };
}

Maintenance ticketRegisterParametersForm(Session& session) {
    // The list must hold at least one currency, since its first row becomes the starting value of
    // the field below.
    const Table currency = localCurrency(session);
    // Only registers of the ticket family are offered, so parameters cannot be entered here for
    // another kind of register.
    const Table registers = setup::cargar_cajas(session, ticketRegisters());
    const bool modifica_cuenta = habilita_cuenta(session);
    // The outer lambda may capture by reference because it is called only while the form is built.
    // The inner one is kept by the field, so it holds its own copy of the right. Accounts that are
    // not known are accepted in these two fields.
    const auto account = [&](const char* column, const char* label) {
        return accountField(campo(column, label).enabledIf([modifica_cuenta] { return modifica_cuenta; }),
                            {.unknown = UnknownAccount::Accepted});
    };
    // The register is the key, so each has one set of parameters, and a second is answered with
    // the duplicates message. Reprinting starts at "N" and has to be allowed on purpose.
    return {
        .caption = "Parámetros de las cajas",
        .tabla = "fpparacaja",
        .body =
            Fields{
                combos("ccodigocaj", "Caja", choicesOf(registers)).key().width(36),
                combos("ccodmoneda", "Moneda Local", choicesOf(currency))
                    .width(36)
                    .initially(currency.front()["ccodmoneda"]),
                account("ccuentacon", "Cuenta de Transacciones de Cajas"),
                account("ccuentaefe", "Cuenta para Depósitos en Tránsito"),
                check_si_no("creimprime", "¿Puede reimprimir tiquetes de pasajes?").initially("N"),
            },
        .mensaje_dups = "Ya están definidos los parámetros de la caja seleccionada",
        .ofocnuevo = "ccodigocaj",
        .lookup = ticketRegisterParametersLookup(),
        .valid_salvar = [](MaintenanceForm&, const Row& row) { checkTicketRegisterParameters(row); },
    };
}

} // namespace nivar::tickets
