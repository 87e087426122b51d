/*
 * Describes the screen that maintains the accounts payable parameters, a form over cpparametr with
 * one tab for general settings and one for purchases. Each group of fields is built by its own
 * function, and some items appear only in the installations named by the quirks. Check boxes that
 * govern another field do so by control name: unticking one clears its field, and the field or its
 * button is enabled only while the box is ticked. The path of the order format is trimmed when a
 * record is shown and checked before it is saved.
 */
#include "core/installations.h"
#include "core/output_files.h"
#include "core/session_core.h"
#include "purchasing/setup/payables_parameters.h"
#include "purchasing/ui/purchasing_forms.h"

#include <QFileDialog>

namespace nivar {
namespace {

/// Installations that number the voids of supplier purchases.
NIVAR_QUIRK(numbersPurchaseVoids, "0450");
/// Installations that may check the users' rights on supplier purchases.
NIVAR_QUIRK(checksPurchaseRights, "0017", "0044");
/// Installations that declare purchases above a minimum amount.
NIVAR_QUIRK(declaresMinimumAmount, "0183");
/// Installations that may date a purchase's entry and due date by its document.
NIVAR_QUIRK(datesByDocument, "0226");

/// A counter, a number of days or an amount: 0 or less becomes 1 when it is left.
FieldSpec atLeastOne(const QString& column, const QString& label, const QString& picture = "9999999999") {
    // The correction waits until the field is left, so a value can be cleared while typing. For
    // example, -5 or 0 becomes 1, and 7 stays.
    return numero(column, label, picture).onLeave([column](Form& form) {
        if (form[column].number() <= 0)
            form[column].set(1);
    });
}

/// A check box whose amount beside it is typed only while it is ticked, and is 0 when it is not.
FieldSpec switchedAmount(const QString& column, const QString& label, const QString& box, const QString& picture) {
    // Only the enabling is done here; the 0 is written by clearsWhenUnticked on the box, so the
    // two are used as a pair. Since this builds on atLeastOne, an amount left at 0 while the box
    // is ticked becomes 1.
    return atLeastOne(column, label, picture).enabledIf([box](Form& form) { return form[box].yes(); });
}

// The name is read from the box while the handler is built, so named must be called on the box
// before it is passed in; a later rename would leave the handler looking for the old control. The
// amount is given by its control name too, for example ndiaspermit and not its column ncantdperm.
FieldSpec clearsWhenUnticked(FieldSpec box, const QString& amount) {
    return box.onChange([amount, name = box.rules().name](Form& form) {
        if (!form[name].yes())
            form[amount].set(0);
    });
}

Item numbersGroup(const Session& session) {
    // An empty Item takes the place of a field that the installation does not have. The field
    // passed in is built either way and then dropped, so building it must have no side effects.
    const auto only = [&](const Quirk& quirk, const Item& item) { return session.startsAs(quirk) ? item : Item(); };
    return Group("Consecutivos",
                 Fields{atLeastOne("nconsorden", "Consecutivo de ordenes de compra"),
                        atLeastOne("nconssolic", "Consecutivo de solicitudes de compra"),
                        atLeastOne("nconotadeb", "Consecutivo de ND"), atLeastOne("nconotacre", "Consecutivo de NC"),
                        atLeastOne("nlote", "Consecutivo Lotes (Traslado saldos)"),
                        only(numbersPurchaseVoids,
                             atLeastOne("nconanulac", "Consecutivo de anulación de la compra a proveedores")
                                 .tip("Consecutivo para la anulación de una compra a proveedores"))});
}

// Both entry types choose from the same list, for purchases and for payments.
Item accountingGroup(const PayablesParameterLists& lists) {
    return Group(
        "Contabilidad y destino",
        Fields{
            combos("ctipasifac", "Tipo de asiento para compras a proveedores", choicesOf(lists.entryTypes)).width(34),
            combos("ctipasipro", "Tipo de asiento para el pago a proveedores", choicesOf(lists.entryTypes)).width(34),
            combos("ccodbodega", "Destino por defecto para los articulos comprados:", choicesOf(lists.destinations))
                .named("cboBodegas")
                .width(34),
            campo("crepoadici", "Comprobante Adicional").upperCase().width(34)});
}

// The days field has no label of its own, because the text of the box beside it serves as one.
// With 15 days entered, unticking the box writes 0 and disables the field. Ticking it again
// enables the field, still at 0, and leaving it then makes it 1.
Item paymentsGroup() {
    return Group(
        "Pagos y aprobaciones",
        Down{check_si_no("caprosolic", "Se necesita la aprobación de solicitudes de compra?"),
             check_si_no("caproorden", "Se necesita la aprobación de ordenes de compra?"),
             check_si_no("cautorpago", "Autorización de Facturas sin Vencer").named("chkautpag"),
             Fields{Across{clearsWhenUnticked(
                               check_si_no("cpermitpag", "Días permitidos antes del vencimiento para realizar pagos")
                                   .named("chkpermitpag"),
                               "ndiaspermit"),
                           switchedAmount("ncantdperm", {}, "chkpermitpag", "9999999999").named("ndiaspermit")}},
             check_si_no("cenviemail", "Enviar por correo comprobante de pago a proveedores"),
             check_si_no("cdefbanpro", "Utilizar banco por defecto en pago a proveedores")
                 .named("chkcdefbanpro")
                 .tip("Utilizar el banco definido del proveedor en Pago a Proveedores")});
}

// The path is read-only on the form, so it is filled by the picker and emptied by unticking the
// box, not typed.
Item orderFormatGroup() {
    // The picker starts in the folder kept for workbooks, or where none is in the print folder.
    const auto pick = [](Form& form) {
        const QString path =
            QFileDialog::getOpenFileName(&form, "Seleccionar el Formato para la Orden de Compra",
                                         keptFolder(form.session).orDefault(), "Hojas de cálculo (*.xls *.xlsx)");
        // Qt returns an empty string when the dialog is cancelled, and the path chosen before is
        // then kept.
        if (!path.isEmpty())
            form["txtruta"].set(path.trimmed());
    };
    return Group(
        "Orden de compra",
        Down{check_si_no("cutiformpe", "Utilizar Formato Personalizado para la Orden de Compra")
                 .named("chkformpers")
                 .onChange([](Form& form) {
                     // Clears the path with the box, so that no file stays recorded for a format
                     // that is not in use.
                     if (!form["chkformpers"].yes())
                         form["txtruta"].set("");
                 }),
             Fields{Across{
                 campo("crutaarchi", "Ruta del Archivo:").named("txtruta").readOnly().wide(),
                 comando("cmdruta", {}, pick).icon("search").tip("Buscar Ruta del Documento").enabledIf([](Form& form) {
                     // Needs both the tick and a record in edit. Without the mode test the picker
                     // could change the path while the record is only being browsed.
                     return form["chkformpers"].yes() && form.mode() != Mode::Browse;
                 })}}});
}

Item purchasesGroup(Session& session) {
    const auto only = [&](const Quirk& quirk, const Item& item) { return session.startsAs(quirk) ? item : Item(); };
    // Asked once for both switches at the end of the group, so they appear together or not at all.
    const bool lineSwitches = hasPurchaseLineSwitches(session);
    return Group(
        "Compras a proveedores",
        Down{
            check_si_no("cperrebdes", "Permitir rebajar el descuento al costo del producto")
                .named("chkrebdescos")
                .tip("Habilita parametro en el detalle de compras a proveedores para rebajar al descuento al costo."),
            check_si_no("cmodifotra", "Permite modificar facturas de otros proveedores.")
                .named("chkModifiFact")
                .tip("Indica si se puede modificar la fecha y la cantidad de días para la cancelación de las "
                     "facturas de otros proveedores."),
            check_si_no("cpidetipop", "Tipo de Operación obligatorio.")
                .named("chkcpidetipop")
                .tip("Indica si en la compra a proveedores el tipo de operación es necesario, esto para utilizarse "
                     "en el módulo tributario."),
            check_si_no("crevalubod",
                        "En la compra a proveedores revaluaremos el costo a todas las bodegas con existencias")
                .named("chkcrevaluabod"),
            check_si_no("ccalivsdes", "Cálculo sobre precio unitario sin considerar descuento.")
                .named("ck_iv_compras")
                .tip("Aplica compra a proveedores"),
            check_si_no("casiefecin", "Creación del asiento contable con fecha de inicio")
                .named("chkasientfec")
                .tip("En el asiento contable al procesar la compra si este parámetro está marcado se considerará la "
                     "fecha de inicio de la compra, si no está marcado entonces se procesará con la fecha actual"),
            only(checksPurchaseRights,
                 check_si_no("cvalidusua", "Validar derechos de usuario para registrar o anular compra a Proveedores")
                     .named("chkusuarios")
                     .tip("Indica si valida los permisos de usuarios en la compra a proveedores")),
            only(declaresMinimumAmount,
                 Fields{Across{
                     clearsWhenUnticked(check_si_no("cconsidmto", "Considerar monto mínimo para "
                                                                  "declaración sobre la renta")
                                            .named("chkmtomin"),
                                        "nmontomin"),
                     switchedAmount("nmontomini", "Monto mínimo:", "chkmtomin", "999,999,999.99").named("nmontomin")}}),
            only(datesByDocument,
                 check_si_no("cutfechdoc", "Utiliza fecha de documento como fecha de asiento y fecha para calcular "
                                           "el vencimiento de la factura.")
                     .named("chkcutfechdoc")
                     .tip("Indica si se toma la fecha de documento como fecha de asiento y fecha para calcular el "
                          "vencimiento de la factura en compra a proveedores.")),
            lineSwitches ? Item(check_si_no("cordendigi", "Mantener orden de digitación en compra a proveedores")
                                    .named("chkordening")
                                    .optional()
                                    .tip("si este parametro esta marcado,se mantendrá el orden de digitación de "
                                         "productos que se agreguen desde compra a proveedores."))
                         : Item(),
            lineSwitches ? Item(check_si_no("cbuscamodi", "Permite buscar producto específico a modificar")
                                    .named("chkbuscmodif")
                                    .optional()
                                    .tip("Permite realizar la busqueda de un producto en específico para ser "
                                         "modificado en compra a proveedores."))
                         : Item()});
}

/// A custom format for the orders needs its file.
void checkParameters(MaintenanceForm&, const Row& row) {
    // The row is read by column names, not by the control names used in the handlers above. A
    // ticked box with a path of blanks is refused, while an unticked box passes with no path. The
    // refusal names cmdruta because the path field is read-only and that button is what fills it.
    refuseIf(row.yes("cutiformpe") && row.text("crutaarchi").trimmed().isEmpty(),
             {"Debe escoger el Archivo que va a utilizar\npara las Ordenes de Compra", Icon::Stop, "Validar Datos"},
             "cmdruta");
}

} // namespace

Maintenance payablesParametersForm(Session& session) {
    // Comes before the lists are read and before the form over cpparametr is described, so both
    // find the parameters as this call leaves them.
    ensurePayablesParameters(session);
    const PayablesParameterLists lists = payablesParameterLists(session);
    return {.caption = "Parámetros de cuentas por pagar",
            .tabla = "cpparametr",
            .body = Tabs{{"Generales", Across{Down{numbersGroup(session), accountingGroup(lists)}, paymentsGroup()}},
                         {"Compras", Down{purchasesGroup(session), orderFormatGroup()}}},
            .complete =
                [](MaintenanceForm& form, Row& row) {
                    // The trimmed path goes into both the row and the control, so that the two
                    // agree. The control is reached by its own name, txtruta, and the row by the
                    // column crutaarchi.
                    row.set("crutaarchi", row.text("crutaarchi").trimmed());
                    form["txtruta"].set(row.text("crutaarchi"));
                },
            .valid_salvar = checkParameters};
}

} // namespace nivar
