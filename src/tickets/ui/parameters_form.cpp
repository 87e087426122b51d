/*
 * Builds the form for the ticket parameters kept in `fpparametr`. One set of switches, worked out
 * from the session, is passed both to the step that prepares the parameters and to `body`, so that
 * the two agree on what this installation uses. Saving goes through hooks that fill in a field
 * missing from the screen, check the values and protect the ticket counter.
 */
#include "registers/setup/lists.h"
#include "registers/ui/setup/parts.h"
#include "tickets/ticket_parameters.h"
#include "tickets/ui/ticket_forms.h"

namespace nivar::tickets {
namespace {

// Lays out the common fields first, then the web sale's, then those that depend on the two `prp_`
// switches.
Item body(Session& session, const TicketParameterSwitches& switches) {
    const Table entryTypes = setup::requiredList(
        session, "select cdesasien, ctipasient from cotipasien where cutilconta = 'S' order by cdesasien, ctipasient");
    const Table concepts = cargar_conceptos(session);
    // The ticket counter starts at 1: a 0 or a negative number becomes 1 on leaving, and 5 stays.
    const auto atLeastOne = [](Form& form) {
        if (form["nnumdocume"].number() <= 0)
            form["nnumdocume"].set(1);
    };
    // Unlike the counter, a quantity of packages may be zero, so only negatives are replaced: -3
    // becomes 0.
    const auto neverNegative = [](Form& form) {
        if (form["ncantpaque"].number() < 0)
            form["ncantpaque"].set(0);
    };
    Items fields{
        numero("nnumdocume", "Consecutivo global de tiquetes", "999999999999999").onLeave(atLeastOne),
        combos("ctipasient", "Tipo de Asiento", choicesOf(entryTypes)).width(36),
        combos("ccodconcep", "Concepto para Movimientos de Créditos", choicesOf(concepts)).width(36),
        check_si_no("cvalidispo", "Validar Disponible de Crédito"),
        check_si_no("cvalifecha", "Validar Fechas al Facturar"),
        setup::onlyIf(switches.choosesCharacterTickets,
                      check_si_no("cimptiquet", "Imprimir tiquetes en formato caracter")),
    };
    if (switches.webSales) {
        // If no credit lines can be had, the combo opens empty and the form still works.
        fields.insert(
            fields.end(),
            {combos("ccodigolin", "Línea a Facturar", choicesOf(ticketCreditLines(session).value_or(Table()))),
             check_si_no("cdesactweb", "Desactivar compra Web"),
             numero("ncantpaque", "Cantidad de paquetes al mes", "9,999").onLeave(neverNegative),
             campo("cobservsms", "Observaciones de SMS")
                 .wide()
                 .tip("Debe considerar incluir en las observaciones las siguientes palabras: NOMBRE-RUTA-MES")});
    }
    fields.insert(
        fields.end(),
        {
            setup::onlyIf(
                switches.prp_nuevalog,
                numero("nmaxrutxas", "Máximo de rutas por persona", "9999")
                    .optional()
                    .tip("Este parámetro define el número máximo de rutas por persona. En caso de tener valor "
                         "cero no habrá límite máximo. Las rutas deben estar definidas en el mantenimiento "
                         "Rutas por persona.")),
            setup::onlyIf(switches.prp_nuevalog,
                          numero("nmaxtiqsub", "Cantidad máxima de tiquetes subsidiados", "9999").optional()),
            setup::onlyIf(
                switches.prp_nuevocampo,
                numero("ncanttiqbr", "Cantidad máxima de tiquetes subsidiados al 100% para brigadistas", "9999")
                    .optional()
                    .tip("Determina el máximo de tiquetes subsidiados permitidos a los brigadistas")),
        });
    return Fields(fields);
}

void check(MaintenanceForm& form, Row& edited) {
    try {
        checkTicketParameters(edited);
    } catch (const Refusal& refusal) {
        // The check works on the row and not on the screen. When it refuses this field, the row's
        // value is copied back first, so the user sees the number the row now holds beside the
        // message.
        if (refusal.field == "ncanttiqbr")
            form["ncanttiqbr"].set(edited["ncanttiqbr"]);
        // A bare throw passes on the same refusal, so its field and message reach the form intact.
        throw;
    }
}

} // namespace

Maintenance ticketParametersForm(Session& session) {
    const TicketParameterSwitches switches(session);
    // Runs before the body is built, so the form opens on parameters already prepared for these
    // switches.
    ensureTicketParameters(session, switches);
    return {
        .caption = "Parámetros de Pasajes",
        .tabla = "fpparametr",
        .body = body(session, switches),
        // The menu's right is the only one that guards this form.
        .rightsPolicy = menuRightOnly,
        .opened = [](MaintenanceForm& form) { form.setModal(true); },
        .complete =
            [](MaintenanceForm& form, Row& edited) {
                // Without web sales the field is not on the screen, so an empty stored value is
                // saved as "N". A value already stored, such as "S", is left alone.
                if (!form.findField("cdesactweb") && form.row() && form.row()->text("cdesactweb").isEmpty())
                    edited.set("cdesactweb", "N");
            },
        .valid_salvar = check,
        .presalvar = [](MaintenanceForm& form,
                        Row& edited) { refuseTicketCounterUsed(form.session, form.row().value(), edited); },
    };
}

} // namespace nivar::tickets
