/*
 * Describes the maintenance form of the table `intipmovin` as plain data: its fields, lookup,
 * print-out and the checks for saving and deleting. The lookup, the printing and the in-use test
 * are functions called from here, while checkType holds the rules for a save.
 */
#include "forms/lookup_buttons.h"
#include "stock/setup/movement_types.h"
#include "stock/ui/stock_forms.h"

namespace nivar {
namespace {

// The code is tested only on a new record. It is compared as a number, so "0000" is refused just
// as "0" is.
void checkType(MaintenanceForm& form, const Row& type) {
    refuseIf(form.isNew() && type.number("ccodmovinv") == 0, "Debe incluir el código del tipo de movimiento",
             "ccodmovinv");
    refuseIf(type["cdesmovimi"].isEmpty(), "Debe incluir la descripción del tipo de movimiento", "cdesmovimi");
}

} // namespace

Maintenance movementTypesForm(Session& session) {
    // Asked once, while the form is being described. The condition on the account field copies the
    // answer, so a later change in the session's rights does not reach a form already built.
    const bool accountEditable = habilita_cuenta(session);
    return {
        .caption = "Tipos de movimientos de inventario",
        .tabla = "intipmovin",
        .body =
            Fields{
                campo("ccodmovinv", "Código del tipo de movimiento")
                    .key()
                    .digits(4)
                    .onLeave(warnIfEmpty("ccodmovinv", "Debe incluir el código del movimiento")),
                campo("cdesmovimi", "Descripción del tipo de movimiento"),
                optgroup("ctipoperad", "Tipo de movimiento",
                         {{"Entrada", "E"}, {"Salida", "S"}, {"Interbodegas", "I"}}),
                accountField(campo("ccuentacon", "Cuenta contable").enabledIf([=] { return accountEditable; }),
                             {.unknown = UnknownAccount::Accepted}),
                check_si_no("cmodicuent", "Permite modificar cuenta"),
                check_si_no("cvalnumenc", "Solicita número de NC").named("Chksolinonc"),
            },
        .mensaje_dups = "Ya existe un tipo de movimiento con el códgio seleccionado",
        .lookup = movementTypeLookup(),
        .imprimir = [](Form& form) { printMovementTypes(form.session); },
        .valid_salvar = checkType,
        .validborrar = [](Form& form,
                          const Row& type) { refuseIfMovementTypeInUse(form.session, type.text("ccodmovinv")); },
    };
}

} // namespace nivar
