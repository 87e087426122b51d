#include "base/texts.h"
#include "core/passwords.h"
#include "core/session_core.h"
#include "registers/setup/parameters.h"
#include "registers/ui/setup/parameter_pages.h"
#include "registers/ui/setup/setup_forms.h"

namespace nivar::setup {
namespace {

/// The installation that may not change the single-payment rule.
NIVAR_QUIRK(fixedPaymentTerm, "0336");
/// The installation that may join brand and model to descriptions.
NIVAR_QUIRK(joinsDescriptions, "E002");
/// Installations that may check the time of membership.
NIVAR_QUIRK(checksMembershipTime, "0013", "0008");

/// Flags that count as on unless they hold "N".
constexpr const char* onUnlessNo[]{"cemitepaga", "csaldocaja", "crefinannd", "cvalidasoc", "cmodinumfa",
                                   "cestibaxpr", "crangocuot", "cutibodped", "csolboleta", "cmaxiprodu",
                                   "cajusteasi", "ccuentclie", "cchkapldes"};

void orderCounterLeft(Form& form) {
    Field& counter = form["nnumpedido"];
    counter.set(std::max(counter.number(), Decimal(1)));
    if (form.session.fnc_eselcliente(datesOrderNumbers))
        counter.set(datedOrderNumber(form.session, counter.number()));
}

Item counters() {
    return Fields{
        counterField("nnumpedido", "Consecutivo de pedidos").onLeave(orderCounterLeft),
        counterField("nnumdocume", "Consecutivo global de facturas"),
        counterField("nconsautor", "Consecutivo de Autorizaciones"),
        counterField("nplazo", "Plazo por Defecto Créditos", 10).suffix("días"),
        counterField("ncierredia", "Número de cierre de caja", 10).tip("Cantidad de Cierres permitidos por dia"),
    };
}

Item creditLimit() {
    const Condition byAvailableCredit = chosen("cvalidispo", "S");
    const auto ruleChanged = [=](Form& form) {
        if (!byAvailableCredit(form))
            form["comitedisp"].set("N");
    };
    return Fields{
        optgroup("cvalidispo", {},
                 {{"Validar Disponibilidad", "S"}, {"Utilizar Tabla de Capacidad Pago", "C"}, {"Sin Límites", "N"}})
            .vertical()
            .onChange(ruleChanged),
        linadivision(),
        check_si_no("comitedisp", "Omitir validaciones al facturar").enabledIf(byAvailableCredit),
    };
}

Item postingCodes(Session& session) {
    const Table concepts = cargar_conceptos(session);
    const InvoicingMovementTypes movements = cargar_movimientos(session);
    const auto list = [](const char* column, const char* label, const Table& rows) {
        return combos(column, label, choicesOf(rows)).width(34);
    };
    return Fields{
        list("cmoviventa", "Movimiento para la venta de productos", movements.exits),
        list("cmovidevol", "Movimiento para anulación o devoluciones", movements.entries),
        Across{list("ctipasifac", "Tipo de asiento para facturación", cargar_tipoasiento(session))
                   .enabledIf([](Form& form) { return !form["cmantipoas"].yes(); }),
               check_si_no("cmantipoas", "Maneja un tipo de asiento por caja")
                   .named("chkmantip")
                   .tip("Debe ir a los parámetros de caja para asignar el tipo de asiento por caja")},
        Across{list("ccodconcep", "Concepto para notas de créditos por anulación", concepts),
               optgroup("casixtrans", {}, {{"Asiento por transacción", "S"}, {"Asiento en lotes", "N"}})},
        list("ccodmovimi", "Movimiento para anular pagos con ahorros", cargar_movprod(session)),
    };
}

Item printing() {
    return Fields{
        Across{descripcion("cGarantia", "Garantía para la factura:").named("edtcGarantia").lines(2).runsTogether(),
               check_si_no("cemitepaga", "Emitir pagare al facturar").named("chkcemitepag"),
               campo("creppagare").tip("Nombre del formato del pagaré").enabledIf(ticked("cemitepaga"))},
    };
}

Item generalPage(Session& session) {
    return Down{Across{Group("Consecutivos y plazos", counters()),
                       Group("Forma para limitar el monto máximo a facturar en ventas de crédito", creditLimit())},
                Group("Inventario y contabilidad", postingCodes(session)), printing()};
}

FieldSpec box(const char* name, const char* column, const char* caption, const char* tip = "") {
    return check_si_no(column, caption).named(name).tip(tip);
}

Condition always(bool answer) {
    return [answer] { return answer; };
}

Item sellingSwitches(Session& session) {
    return Fields{
        box("chvalexist", "chabilexis", "Permite mostrar la columna de existencia"),
        box("chenvfactu", "cenvfactur", "Enviar facturas por correo electrónico (Formato Excel)"),
        box("chkSolitipope", "cpidetipop", "Solicita tipo de operación.",
            "Indica si es obligatorio incluir el tipo de operación (módulo tributario)."),
        box("chksaldocajas", "csaldocaja", "Verificar saldos de cajas antes del cierre"),
        box("chkcomisiones", "cvalicomis", "Comisiones por cliente ",
            "Toma el % de comision de los contratos al momento de facturar"),
        box("chkcmodinumfa", "cmodinumfa", "Permitir Modificar el Número de Factura"),
        box("Chkcapldesaso", "capldesaso", "Aplicar descuento solo a asociados",
            "Permite aplicar descuento solo a los asociados"),
        box("chkBoleta", "csolboleta", "Solicita Boleta de Servicio.",
            "Indica si al facturar es requerida la Boleta de Servicio de referencia."),
        box("chkcestibaxpr", "cestibaxpr", "Utilizar estiba por producto",
            "indica si se utiliza el monto de estiba por producto"),
        box("chksupervisor", "cutisuperv", "Utilizar Clave Supervisor",
            "Indica si utiliza la clave del supervisor al momento de modificar o eliminar un producto en la "
            "Facturación"),
        box("chkcutibodped", "cutibodped", "No Utiliza Bodega en Pedidos (Bodega x Defecto = NO APLICA)",
            "Al marcar esta opción utilizara NO APLICA como bodega por defecto"),
        box("Check_Carnet", "cvaldcarne", "Utiliza Carnet del Asociado en Facturación",
            "Utiliza el carnet del socio para el proceso de facturación. Esta lógica no aplicara para aquellos "
            "clientes con desarrollos a la medida."),
        box("chkdescrconca", "cprodconca",
            "Al facturar concatena la descripción de producto (marca-modelo-descripción)")
            .enabledIf(always(session.fnc_eselcliente(joinsDescriptions))),
    };
}

Item creditSwitches(Session& session) {
    return Fields{
        box("chkvalidgest", "cvalidgest", "Validar las gestiones de cobro"),
        box("chkcrefinannd", "crefinannd", "Refinanciamiento total en Notas de Débito",
            "realiza un refinanciamiento total, asignandole cero a los pagos efectuados"),
        box("chkvalidmoro", "cemitemoro", "Validar clientes morosos"),
        box("chkletracambio", "cvalidalet", "Validar la entrega de la Letra de Cambio").optional(),
        box("chkvalidAsoc", "cvalidasoc", "Permitir Facturar a Asociados Inactivos/Renuncia"),
        box("chkcmostdispo", "cmostdispo", "Mostrar disponible en factura", "Muestra el disponible en la facturación"),
        box("chkcrangocuot", "crangocuot", "Utilizar Rangos de Cuotas",
            "Indica si utiliza Mantenimiento de Rangos de Cuotas"),
        box("chk_plazo", "cvalidplaz",
            "Plazo = 1 para la cuenta por cobrar sin importar la frecuencia de pago del asociado")
            .enabledIf(always(!session.fnc_eselcliente(fixedPaymentTerm))),
        box("chkafiliacion", "cvalafilia", "Valida tiempo de afiliación Socio en CXC")
            .enabledIf(always(session.fnc_eselcliente(checksMembershipTime))),
    };
}

Item body(Session& session) {
    std::vector<TabPage> pages{
        {"General", generalPage(session)},
        {"Opciones", Across{Group("Ventas", sellingSwitches(session)), Group("Crédito", creditSwitches(session))}}};
    if (session.catalogue.fnc_existecampotabla("faparametr", "cconecthac") ||
        session.catalogue.fnc_existecampotabla("faparametr", "clogicasie"))
        pages.push_back({"Factura electrónica", electronicInvoicingPage(session)});
    if (const Items controls = installationControls(session); !controls.empty())
        pages.push_back({"Propios de la empresa", Down{Down(controls), stretch()}});
    return Down{Tabs(pages), onlyIf(session.catalogue.fnc_existecampotabla("faparamet2", "cvalianude"),
                                    Buttons{comando("cmbParametrosAdicionales", "Parámetros adicionales de facturación",
                                                    opens("fafpparam2"))})};
}

/// Every stored value is shown as one of those that its control offers.
void showRow(MaintenanceForm& form) {
    for (Field* field : form.fields())
        field->setEnabled(true);
    if (Field* key = form.findField("cclavefact"))
        key->set("");
    if (!form.row())
        return;
    const Row& row = *form.row();
    for (const char* flag : onUnlessNo) {
        if (Field* field = form.findField(flag); field && row.has(flag))
            field->set(yesNo(!same(row.text(flag), "N")));
    }
    for (const char* options : {"cvalidispo", "casixtrans"}) {
        if (form[options].caption().isEmpty())
            form[options].set("N");
    }
    if (Field* adjusts = form.findField("cajusteasi"); adjusts && !adjusts->yes())
        form["ccuentacon"].set("");
}

/// The row is stored as it is shown.
void complete(MaintenanceForm& form, Row& row) {
    for (const Field* field : form.fields()) {
        if (field->rules().bound && row.has(field->column()))
            row.set(field->column(), field->value());
    }
    if (const Field* key = form.findField("cclavefact"); key && !key->text().isEmpty())
        row.set("cclavefact", key->isEmpty() ? QString() : passwordHash(key->text().trimmed()));
    completeInvoicingParameters(form.session, row);
}

} // namespace

FieldSpec counterField(const QString& column, const QString& label, int digits) {
    return numero(column, label, QString(digits, '9')).onLeave([column](Form& form) {
        if (form[column].number() <= 0)
            form[column].set(1);
    });
}

Maintenance parametersForm(Session& session) {
    warnOfMissingParameters(session);
    ensureInvoicingParameters(session);
    return {
        .caption = "Parámetros de Facturación",
        .tabla = "faparametr",
        .body = body(session),
        // The menu's right is the only one that guards this form.
        .rightsPolicy = menuRightOnly,
        .opened = [](MaintenanceForm& form) { form.setModal(true); },
        .shown = showRow,
        .complete = complete,
        .valid_salvar = [](Form& form, const Row& row) { checkInvoicingParameters(form.session, row); },
        .presalvar = [](MaintenanceForm& form, Row&) { refuseIfCountersMoved(form.session, form.row().value()); },
        .postsalvar = [](MaintenanceForm& form, Row& parameters) { rebuildClientsView(form.session, parameters); },
    };
}

} // namespace nivar::setup
