/*
 * Describes the maintenance forms for carriers, schedules, routes and non-member customers, and
 * lists them under their menu names. Carriers and schedules are plain descriptions built by
 * functions, while routes and customers are classes whose constructors can first hand over to a
 * newer form on some installations. Each description ties fields to the columns of one table and
 * sends a save through a `check` function; all but the customers' also send a deletion through a
 * `refuseIf` function. The helpers at the top give codes, accounts and hours the same behaviour
 * wherever they appear.
 */
#include "core/session_core.h"
#include "core/suite_lookups.h"
#include "forms/lookup_buttons.h"
#include "registers/ui/setup/parts.h"
#include "tickets/master_data.h"
#include "tickets/ui/ticket_forms.h"

namespace nivar::tickets {
namespace {

/// Installations with newer routes and customers forms.
NIVAR_QUIRK(newerRoutesAndCustomers, "0379", "0400");
/// The installation that has the newer routes form whatever its database holds.
NIVAR_QUIRK(alwaysNewerRoutes, "0400");
/// Keeps the passengers, observations, expiry and enabling of its routes.
NIVAR_QUIRK(keepsRouteDetails, "0094");

const char* const priceMask = "999,999,999.99";

/// A code: letters and digits only, in capitals.
FieldSpec code(const QString& column, const QString& label, int width) {
    // The column is captured by value because the handler runs long after `code` has returned. It
    // drops spaces and punctuation, so "AB-01" becomes "AB01", while accented letters stay, as Qt
    // counts them as letters.
    const auto lettersAndDigits = [column](Form& form) {
        QString kept = form[column].text();
        kept.removeIf([](QChar c) { return !c.isLetterOrNumber(); });
        // The field is written only when something was removed, so leaving a clean code does not
        // touch it.
        if (kept != form[column].text())
            form[column].set(kept);
    };
    return campo(column, label).key().upperCase().maxLength(width).onLeave(lettersAndDigits);
}

Item account(Session& session, const char* label) {
    // The right is asked once, while the form is built, and the field keeps a copy of the answer.
    // A right granted later shows only when the form is opened again.
    const bool modifica_cuenta = habilita_cuenta(session);
    return accountField(campo("ccuentacon", label).enabledIf([modifica_cuenta] { return modifica_cuenta; }),
                        {.nameField = "cdescripci", .nameWidth = 40});
}

// The session serves only to build the account field. The callbacks capture nothing and take their
// session from the form they are handed, so the description can be used after this function
// returns.
Maintenance carriersForm(Session& session) {
    return {
        .caption = "Empresas Transportistas",
        .tabla = "fpemptrans",
        .body = Fields{code("cidempresa", "Código de la Empresa", 20),
                       campo("cdeempresa", "Descripción de la Empresa").wide(),
                       account(session, "Cuenta por Pagar a la Empresa Transportista")},
        .mensaje_dups = "Ya existe una empresa con el códgio seleccionado",
        .ofocnuevo = "cidempresa",
        .ofocmodif = "cdeempresa",
        .lookup = carrierLookup(),
        .imprimir = [](Form& form) { printCarriers(form.session); },
        .valid_salvar = [](MaintenanceForm& form, const Row& row) { checkCarrier(form.isNew(), row); },
        .validborrar = [](MaintenanceForm& form,
                          const Row& row) { refuseIfCarrierInUse(form.session, row.text("cidempresa")); },
    };
}

/// An hour as hh:mm, made whole on leaving.
FieldSpec hour(const QString& column, const QString& label) {
    // A masked hour can be left half typed, so the tidied text is written back each time the field
    // is left. The row checked on saving is then built from a whole hour.
    return campo(column, label).mask("99:99").initially("00:00").onLeave([column](Form& form) {
        form[column].set(normalisedHour(form[column].text()));
    });
}

// Takes a session it does not use because `maintenanceEntry` is given builders of this one shape;
// there is no account field here that would need it.
Maintenance schedulesForm(Session&) {
    return {
        .caption = "Horarios",
        .tabla = "fphorarios",
        .body =
            Fields{code("cidhorario", "Código del Horario", 10), campo("cdehorario", "Descripción del Horario").wide(),
                   Across{hour("choraentra", "Hora de Entrada"), hour("chorasale", "Hora de Salida"), stretch()}},
        .mensaje_dups = "Ya existe un horario con el códgio seleccionado",
        .ofocnuevo = "cidhorario",
        .ofocmodif = "cdehorario",
        .lookup = scheduleLookup(),
        .imprimir = [](Form& form) { printSchedules(form.session); },
        .valid_salvar = [](MaintenanceForm& form, const Row& row) { checkSchedule(form.isNew(), row); },
        .validborrar = [](MaintenanceForm& form,
                          const Row& row) { refuseIfScheduleInUse(form.session, row.text("cidhorario")); },
    };
}

// Keeps one description for all installations that stay on this form; the differences lie in
// `details` and in the handover at the start of the constructor.
class RoutesForm : public MaintenanceForm {
public:
    explicit RoutesForm(Workspace& workspace) : MaintenanceForm(workspace, "fpfprutas", "Rutas de Viaje") {
        // One installation hands over without a look at the database. The others in the newer
        // group do so only if `fprutas` has the column `cmanejasub`, so a database without it
        // stays on this form. The order of the tests spares the first case the catalogue lookup.
        if (session.startsAs(alwaysNewerRoutes) || (session.startsAs(newerRoutesAndCustomers) &&
                                                    session.catalogue.fnc_existecampotabla("fprutas", "cmanejasub")))
            workspace.handOverTo("fpfprutas1");
        // Read once as the form opens, so the combo offers the carriers that existed then. A new
        // route starts with none chosen, which leaves the choice to the user.
        const Table carriers = cargar_empresas(session);
        describe({
            .tabla = "fprutas",
            .body = Fields{code("cidruta", "Código de la Ruta", 20),
                           campo("cderuta", "Descripción de la Ruta").upperCase().wide(),
                           combos("cidempresa", "Empresa Transportista", choicesOf(carriers)).width(40).initially(""),
                           Across{numero("nprecioaso", "Precio de Venta para Asociados", priceMask),
                                  numero("npreciotro", "Precio de Venta para no Asociados", priceMask)},
                           Across{numero("npreciocos", "Precio de Costo", priceMask), stretch()},
                           account(session, "Cuenta de Ingresos por Ventas"), details()},
            .ofocnuevo = "cidruta",
            .ofocmodif = "cderuta",
            .lookup = routeLookup(),
            .imprimir = [](Form& form) { printRoutes(form.session); },
            .valid_salvar = [](MaintenanceForm& form, const Row& row) { checkRoute(form.isNew(), row); },
            .validborrar = [](MaintenanceForm& form,
                              const Row& row) { refuseIfRouteInUse(form.session, row.text("cidruta")); },
        });
    }

private:
    /// Elsewhere the details are not on the screen, and a save leaves them as they are stored.
    Item details() {
        // The empty item still takes its place in the body's list, so one field list serves both
        // kinds of installation.
        if (!session.startsAs(keepsRouteDetails))
            return {};
        return Fields{Across{numero("npasajeros", "Cantidad de Pasajeros", "99,999").initially(0),
                             fecha("dfechavenc", "Fecha de vencimiento de la ruta"),
                             check_si_no("crutahabil", "Habilitada").initially("S")},
                      descripcion("cobserruta", "Observaciones de la ruta:").lines(3).wide()};
    }
};

// The handover here depends on the installation alone, with no test for a column as in
// `RoutesForm`.
class TicketCustomersForm : public MaintenanceForm {
public:
    explicit TicketCustomersForm(Workspace& workspace)
        : MaintenanceForm(workspace, "fpfpclient", "Clientes (No asociados)") {
        if (session.startsAs(newerRoutesAndCustomers))
            workspace.handOverTo("fpfpclien1");
        const Table departments = cargar_dpto(session);
        // Calling `front` on an empty table would be undefined, so without departments a new
        // customer starts with a blank one. Otherwise the first department in the list is
        // proposed.
        const Value first = departments.empty() ? Value("") : departments.front()["cinstdepto"];
        describe({
            .tabla = "fpclientes",
            .body = Fields{code("cidcliente", "Código del Cliente", 20),
                           campo("cdecliente", "Nombre del Cliente").upperCase().wide(),
                           combos("cinstdepto", "Departamento", choicesOf(departments)).width(40).initially(first)},
            .mensaje_dups = "Ya existe un cliente con el códgio seleccionado",
            .ofocnuevo = "cidcliente",
            .ofocmodif = "cdecliente",
            .lookup = ticketCustomerLookup(),
            .imprimir = [](Form& form) { printTicketCustomers(form.session); },
            .valid_salvar = [](MaintenanceForm& form, const Row& row) { checkTicketCustomer(form.isNew(), row); },
        });
    }
};

} // namespace

FormList masterDataEntries() {
    // Functions are registered through `maintenanceEntry` and classes through `formEntry`. The two
    // class names are also written in the constructors above, so a rename must change both places.
    return {maintenanceEntry("fpfpemptra", carriersForm), formEntry<RoutesForm>("fpfprutas"),
            maintenanceEntry("fpfphorari", schedulesForm), formEntry<TicketCustomersForm>("fpfpclient")};
}

} // namespace nivar::tickets
