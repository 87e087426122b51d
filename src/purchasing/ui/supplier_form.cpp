/*
 * Builds the supplier maintenance form: its tabs, its field checks and the steps that run around a
 * save. The last function reads the switches, lists and account permission once into a shared
 * state, which the page builders use to decide what to create and the callbacks keep for later.
 * Field callbacks correct a value on the screen and tell the user, while the save callbacks take
 * the row through checking, capture of the ticked operation types, their writing and the alert
 * log. The capture must come before the other two, since both use the code it stores.
 */
#include "core/errors.h"
#include "core/session_core.h"
#include "core/suite_lookups.h"
#include "forms/grid.h"
#include "forms/lookup_buttons.h"
#include "forms/lookup_dialog.h"
#include "purchasing/setup/suppliers.h"
#include "purchasing/ui/purchasing_forms.h"

namespace nivar {
namespace {

/// What the supplier form decided when it opened.
struct SupplierFormState {
    // Filled when the form is built and not changed afterwards, so pages and callbacks agree on
    // which fields exist.
    SupplierSwitches on;
    SupplierLists lists;
    // Whether accounts may be edited here. It gates the account fields, the entry type and the
    // cost account buttons, together with the form's mode.
    bool modifica_cuenta = false;
    /// The limit date of the alert as the shown supplier has it stored.
    QDate prp_dfechlimit;
    /// The operation types ticked when the save began, written once the supplier row is.
    QString savedCode;
    // Passed from the pre-save step to the post-save step, so that what is written is what was
    // ticked when the save began.
    QStringList savedTypes;
};
using State = std::shared_ptr<SupplierFormState>;

/// The payment weekdays, "1" Monday to "7" Sunday.
Choices paymentWeekdays() {
    // The stored values are text, not numbers; a new supplier starts with "5", which is Viernes.
    return {{"Lunes", "1"},   {"Martes", "2"}, {"Miércoles", "3"}, {"Jueves", "4"},
            {"Viernes", "5"}, {"Sabado", "6"}, {"Domingo", "7"}};
}

// Turns a switch known at build time into a condition. The value is copied, so the answer stays
// the same while the form is open.
Condition always(bool shown) {
    return [shown] { return shown; };
}

// True for both new and existing suppliers under edit; only browsing turns it off.
Condition editing() {
    return [](Form& form) { return form.mode() != Mode::Browse; };
}

/// An account of the supplier, typed and searched only where accounts may be edited here.
Item account(const State& state, const QString& column, const QString& label, const QString& tip = {},
             bool shown = true) {
    // The state is captured by shared pointer, so it stays alive as long as the form holds this
    // condition.
    FieldSpec code = campo(column, label).width(20).enabledIf([state](Form& form) {
        return state->modifica_cuenta && form.mode() != Mode::Browse;
    });
    if (!tip.isEmpty())
        code = code.tip(tip);
    if (!shown)
        code = code.shownIf(always(false));
    // The description sits in a companion field named after the column: for ccuentacon it is
    // ccuentacon_nombre. Text in the code with nothing in that companion means the account was not
    // found, and the code is then cleared. Cost accounts differ: checkCostAccount leaves the text
    // in place and returns the focus to it.
    code = code.onLeave([column](Form& form) {
        if (!form[column].text().trimmed().isEmpty() && form[column + "_nombre"].isEmpty()) {
            form[column].set("");
            form.session.user.tell("No existe la cuenta seleccionada");
        }
    });
    return accountField(code, {.unknown = UnknownAccount::Accepted, .describe = busca_cuenta});
}

/// A cost account that is not a posting account keeps its text and the user; a known one is kept as stored.
void checkCostAccount(Form& form, const QString& column) {
    // Trimming serves only the emptiness test, so a field of blanks passes without a message. The
    // conversion at the end is given the text as it stands in the field.
    const QString account = form[column].text().trimmed();
    if (account.isEmpty())
        return;
    if (form[column + "_nombre"].isEmpty()) {
        form.session.user.tell("No existe la cuenta seleccionada");
        form.focus(column);
        return;
    }
    form[column].set(costAccountAsStored(form[column].text()));
}

/// The search of a cost account: a filled field is replaced only when the user says so, and is emptied first.
Action costAccountSearch(const QString& column) {
    // Selects the wording of the question: ccuentcmen and ccuentcmei ask about exempt goods, while
    // ccuentcmgn and ccuentcmgi ask about taxed goods.
    const bool exempt = column == "ccuentcmen" || column == "ccuentcmei";
    const Lookup lookup{
        .title = "Buscar Cuentas Contables",
        .source = "cocatalogo",
        .columns = {{"ccuentacon", column == "ccuentcmen" ? "Cuenta contable" : "Código de la cuenta", 120},
                    {"cdescripci", "Descripción de la cuenta", 350}},
        .filter = Sql("cauxiliarc = 'S'")};
    // The lookup action is made once here and copied into the returned lambda, which outlives this
    // call and its reference parameter.
    const Action pick = lookUpInto(column, lookup);
    return [=](Form& form) {
        const QString shown = form[column].text();
        // Text that begins with a space counts as unfilled, so the search then opens without a
        // question and without clearing anything first.
        if (!shown.isEmpty() && !shown.startsWith(' ')) {
            const QString question =
                exempt ? "Ya existe una cuenta asignada para el costo de mercadería exenta. Desea asignar una nueva?"
                       : "Ya existe una cuenta asignada para el costo de mercadería gravada. Desea asignar una nueva?";
            // Any answer but Yes ends here, with the code and its description both untouched.
            if (form.session.user.ask({{question, Icon::Warning, "Mensaje del sistema"}}) != Answer::Yes)
                return;
            // Code and description are cleared together, so the old name cannot stay beside a new
            // code and make checkCostAccount take it as known. The old account is already gone
            // from the screen when the search opens.
            form[column].set("");
            form[column + "_nombre"].set("");
        }
        // The check that runs on leaving the field is repeated after the search, so a picked
        // account is also put into its stored form, and one without a description is told.
        pick(form);
        checkCostAccount(form, column);
    };
}

/// A cost account: no mask; typed only in a new supplier, and otherwise changed through its search button.
Item costAccount(const State& state, const QString& column, const QString& label, const QString& button) {
    // One action serves both the field's own search and the button beside it, so the question
    // before replacing an account is the same by either way.
    const Action search = costAccountSearch(column);
    const FieldSpec code = campo(column, label).width(20).newOnly().search(search).onLeave([column](Form& form) {
        checkCostAccount(form, column);
    });
    return Across{
        accountField(code,
                     {.unknown = UnknownAccount::Accepted, .masked = false, .nameWidth = 24, .describe = busca_cuenta}),
        comando(button, "", search)
            .icon("search")
            .tip("Buscar la cuenta de costo")
            .skipsValidation()
            .enabledIf([state](Form& form) { return state->modifica_cuenta && form.mode() != Mode::Browse; })};
}

/// The transfer bank follows each change that the program makes to the supplier code.
void followTransferBank(Form& form, const State& state) {
    // The combo is created by generalPage under this same switch. Without this test the function
    // would address a field that the form does not have.
    if (!state->on.prp_codbanco)
        return;
    // The bank is looked up from the code now on the screen, so the code must be set before this
    // is called. A failure in the lookup is kept from interrupting the caller's remaining steps.
    tolerate(form.session, [&] {
        form["cmb_ccodbancas"].set(transferBankOf(form.session, form["ccodprovee"].text(), state->lists.transferBanks));
    });
}

// The key and name fields that stand above the tabs, with the observations beside them.
Item identity(const State& state) {
    const SupplierSwitches& on = state->on;
    return Across{Fields{campo("ccodprovee", "Código del proveedor").key().digits(4).onLeave([state](Form& form) {
                             // The failed query is recognised by its exact message text. If that
                             // wording changes where the refusal is raised, this comparison must
                             // change too, or a failed query would clear the typed code.
                             try {
                                 form["ccodprovee"].set(checkedSupplierCode(form.session, form["ccodprovee"].text()));
                             } catch (const Refusal& refusal) {
                                 // An empty or taken code is cleared and the focus moves on; a failed query keeps it.
                                 if (refusal.message.text != "Error al consultar el código del Proveedor")
                                     form["ccodprovee"].set("");
                                 form.session.user.tell(refusal.message);
                             }
                             // Runs whether the code was accepted, cleared or kept, so the
                             // transfer bank matches what the field holds at the end rather than
                             // what was typed.
                             followTransferBank(form, state);
                         }),
                         campo("ccompania", "Compañía").width(50),
                         campo("ccodprovea", "Código Asignado").width(10).shownIf(always(on.assignedCode))},
                  // Installation 0226 edits the observations in a box of its own, kept in the same column.
                  Fields{descripcion("cdescripci", "Observaciones")
                             .named(on.assignedCode ? "cdescripca" : "cdescripci")
                             .lines(3)
                             .width(50)}};
}

TabPage generalPage(const State& state) {
    // These references serve only while the page is being built. A callback that needs the
    // switches or lists later should capture the shared state instead, as the callbacks of the
    // other pages do.
    const SupplierSwitches& on = state->on;
    const SupplierLists& lists = state->lists;
    const auto regimeShown = [state](Form& form) { return form["cesprovcon"].yes(); };
    Items consignment;
    // With the switch off the list stays empty and the conditions group simply has two items
    // fewer. The new-supplier defaults test the same switch before they set these two fields.
    if (on.prp_newfields)
        consignment = {check_si_no("cesprovcon", "Proveedor en consignación"),
                       optgroup("ctiporegim", "Tipo de régimen:", {{"Simplificado", "S"}, {"Tradicional", "T"}})
                           .shownIf(regimeShown)};
    // The items are collected first because the transfer bank is optional and has to be appended
    // before the group is made.
    Items bank{
        campo("cdescbanco", "Banco").width(40),
        combos("ccodibanca", "Banco Sistema", choicesOf(lists.banks)).tip("Banco relacionado en el sistema"),
        campo("cctabancar", "No. de Cuenta Bancaria").mask(QString(22, 'X')).maxLength(22).onLeave([](Form& form) {
            // Trims what is on the screen; the complete step trims the same column again in the
            // row, which also covers a value whose field was never left.
            form["cctabancar"].set(form["cctabancar"].text().trimmed());
        }),
        combos("ctipoctaba", "Tipo de Cuenta", choicesOf(lists.accountTypes)),
        campo("ccedulafor", "Cédula transferencia")
            .tip("Ingrese la cédula jurídica para transferencias")
            .shownIf(always(on.transferId))};
    // The control has a name of its own, so code must address it as cmb_ccodbancas although its
    // column is ccodbancas.
    if (on.prp_codbanco)
        bank.push_back(
            combos("ccodbancas", "Institución Bancaria", choicesOf(lists.transferBanks)).named("cmb_ccodbancas"));
    // Some labels depend on ownCaptions while the columns stay the same: ctitulo reads
    // "Representante" or "Puesto", and ccalidad reads "Cédula" or "Calidad". The meaning of the
    // stored text therefore depends on the switch. The maximum term and the due date check share
    // dueDateFromTerm, so they appear together.
    return {
        "Datos generales",
        Across{Group("Contacto",
                     Fields{campo("cnumcedula", "Cédula").width(24), campo("cdireccion", "Dirección").width(30),
                            campo("cciudad", "Ciudad").width(24), campo("cpais", "País").width(24),
                            campo("ctelefono", "Teléfono").mask("9999999999"), campo("cfax", "Fax").mask("9999999999"),
                            campo("cemail", "Email").width(30), campo("ccontacto", "Contacto").width(30),
                            campo("ctitulo", on.ownCaptions ? "Representante" : "Puesto").width(30),
                            descripcion("capartado", on.ownCaptions ? "Observaciones" : "Apartado").lines(2).width(30),
                            campo("ccalidad", on.ownCaptions ? "Cédula" : "Calidad").maxLength(20).width(20),
                            campo("cnomatenci", "Atención:").width(30).shownIf(always(on.attention))}),
               Down{Group("Clasificación y pago",
                          Fields{combos("ctipoprove", "Clasificación", choicesOf(lists.types)),
                                 numero("nlimitcred", "Límite de créditos", "999,999,999,999.99"),
                                 numero("npriorpago", "Prioridad pago", "999"),
                                 campo("cterminosp", "Términos de pago:").width(24),
                                 combos("ctipoplani", "Frecuencia de pago", choicesOf(lists.frequencies)),
                                 combos("cdiasemana", "Día de la semana para pagar", paymentWeekdays()),
                                 numero("ndiasmeses", "Día del mes para pagar", "99").onLeave([](Form& form) {
                                     // Both ends are accepted: 1 and 31 stay as typed, while 0 or
                                     // 45 becomes 31 and the user is told. The month's real length
                                     // is not considered here.
                                     const Decimal day = form["ndiasmeses"].number();
                                     if (day < 1 || day > 31) {
                                         form["ndiasmeses"].set(31);
                                         form.session.user.tell("El día del mes es incorrecto");
                                     }
                                 }),
                                 numero("ccremaxdia", "Crédito plazo máximo en días", "99")
                                     .shownIf(always(on.dueDateFromTerm))}),
                    Group("Banco", Fields{bank})},
               Group("Condiciones",
                     Down{joined(
                         {check_si_no("cactivopro", "Estado Activo"), check_si_no("cligacredi", "Ligado a créditos"),
                          check_si_no("cformaespe", "Calcula Fecha de Vencimiento (Plazo max en días).")
                              .tip("Calcula La Fecha De Vencimiento  Basado en Crédito Plazo Máximo en Días ")
                              .shownIf(always(on.dueDateFromTerm)),
                          check_si_no("cimpuestos", "Preguntar si desea comprar exonerado")
                              .tip("Al comprar, se pregunta si se desea usar impuestos en la compra"),
                          check_si_no("cnocobrimp", "No cobrar Impuesto de Venta(Compras en Consignación)")
                              .tip("Esto se valida solo en compras en consignacion, y al facturar si se crea o no "
                                   "la CXP."),
                          check_si_no("cchkextran", "Extranjero").shownIf(always(on.foreign))},
                         joined(consignment, {stretch()}))})}};
}

/// A number outside its range is told as an error and becomes 0.
Action zeroUnless(const QString& column, Decimal least, std::optional<Decimal> most, const QString& message) {
    // Everything is captured by copy because the action runs long after the arguments are gone.
    // Both limits are inclusive, and an empty upper limit means none: with 0 and 100, a typed 100
    // stays and 100.01 becomes 0; for the overdraft, -5 becomes 0 but a large amount passes.
    return [=](Form& form) {
        const Decimal typed = form[column].number();
        if (typed < least || (most && typed > *most)) {
            form[column].set(0);
            form.session.user.tell({message, Icon::Stop, "Error"});
        }
    };
}

// The accounting tab: the accounts in one group, and below them the entry type, percentages,
// benefit and currency.
TabPage accountsPage(const State& state) {
    const SupplierSwitches& on = state->on;
    const SupplierLists& lists = state->lists;
    // The consignment tax account is always created and only hidden by its switch, whereas the
    // debit note account below is not created at all when its switch is off. The foreign switch
    // changes the label of cctaconsig, not its column.
    Items accounts{account(state, "ccuentacon", "Cuenta por pagar"),
                   account(state, "ccuentaint", "Interés Corriente"),
                   account(state, "ccuentamor", "Interés Mora"),
                   account(state, "ccuentapol", "Póliza"),
                   account(state, "cctaconsig", on.foreign ? "Adelantos" : "Consignaciones",
                           "Cuenta contable para la compra en consignacion."),
                   account(state, "cctaimpues", "Imp. Consignación",
                           "Cuenta contable para  el impuesto sobre compras en consignación.", on.consignmentTax)};
    if (on.prp_ccuentnota)
        accounts.push_back(account(state, "ccuentnota", "Nota de débito en sobregiro",
                                   "Cuenta contable para  para las devoluciones de productos de proveedores que "
                                   "están sobregirados"));
    // The entry type follows the same rule as the accounts: it can be changed only with the
    // account permission and outside browsing.
    Items other{combos("ctipasient", "Tipo asiento", choicesOf(lists.entryTypes)).enabledIf([state](Form& form) {
                    return state->modifica_cuenta && form.mode() != Mode::Browse;
                }),
                numero("nretencion", "Porcentaje de retenciones", "999.99")
                    .onLeave(zeroUnless("nretencion", 0, 100,
                                        "El porcentaje de retenciones debe estar entre 0 y 100 porciento.")),
                numero("nsobregiro", "Monto máximo de sobregiro permitido", "999,999,999,999.99")
                    .tip("Monto maximo en que se puede sobregirar un proveedor en todas sus facturas.")
                    .onLeave(zeroUnless("nsobregiro", 0, {}, "El monto de sobregiro debe ser mayor a cero.")),
                numero("nporcbenef", "Porcentaje de beneficios sobre compras", "999.99")
                    .onLeave(zeroUnless("nporcbenef", 0, 100,
                                        "El porcentaje de beneficios debe estar entre 0 y 100 porciento.")),
                combos("ccodibenef", "Tipo de Beneficio", choicesOf(lists.benefits)),
                combos("ccodmoneda", "Tipo de moneda", choicesOf(lists.currencies))};
    // The same switch shows the "Atención" field on the general page.
    if (on.attention)
        other.push_back(combos("ccodicargo", "Tipo Cargo:", choicesOf(lists.charges))
                            .tip("Cargo a aplicar en la compra a proveedores"));
    if (on.prp_kolvimera)
        other.push_back(
            check_si_no("cmodcuenta", "Permite modificar la cuenta contable al proveedor(Compra a proveedores)"));
    return {"Contables y Retenciones", Down{Group("Cuentas", Fields{accounts}), Fields{other}}};
}

// The operation types tab. Its grid is empty when built; the opened callback puts in the rows, and
// tickOperationTypes sets the ticks for the supplier shown.
TabPage operationTypesPage(const State& state) {
    // Copies the state of the box to each row, so clearing the box also clears the whole grid,
    // including ticks made by hand. Nothing works the other way: ticking rows one by one does not
    // change the box.
    const Action all = [](Form& form) {
        auto& grid = form.control<Grid>("grdTipoOperac");
        for (qsizetype row = 0; row < grid.rows().size(); ++row)
            grid.setCell(row, "nseleccion", form["chkSelecTodos"].yes());
    };
    Items alert;
    // The three alert fields exist only under this switch, so code elsewhere in the form must test
    // it before it names them.
    if (state->on.prp_cgenalertf)
        alert = {numero("ndiasaviso", "Días de aviso:", "999")
                     .tip("Cantidad de días a emitir la alerta al usuario antes de la fecha límite de emisión de "
                          "factura a proveedor.")
                     .onLeave([](Form& form) {
                         // The rule works on a plain structure instead of the form: the values go
                         // in, the rule may correct them, and they are copied back. The conversion
                         // to int drops decimals, so 7.9 would be checked as 7.
                         AlertFields alert{.ndiasaviso = int(form["ndiasaviso"].number().toDouble()),
                                           .dfechlimit = form["dfechlimit"].value().date()};
                         const auto message = leaveNoticeDays(alert);
                         // The corrected value is on the screen before the message appears.
                         form["ndiasaviso"].set(alert.ndiasaviso);
                         if (message)
                             form.session.user.tell(*message);
                     }),
                 fecha("dfechlimit", "Fecha límite de emisión:")
                     .tip("Fecha límite de emisión de factura para proveedor. ")
                     .onLeave([state](Form& form) {
                         // The notice days are left out, so this rule decides only from the date
                         // and the alert mark.
                         AlertFields alert{.dfechlimit = form["dfechlimit"].value().date(),
                                           .cgenalertf = form["cgenalertf"].text().trimmed()};
                         // The date the supplier had when shown is passed beside the typed one,
                         // with the session's work date as today's date rather than the computer's
                         // clock.
                         const auto message = leaveLimitDate(alert, state->prp_dfechlimit, form.session.workDate());
                         // An invalid date is written back as an empty value, which leaves the
                         // field blank.
                         form["dfechlimit"].set(alert.dfechlimit.isValid() ? Value(alert.dfechlimit) : Value());
                         form["cgenalertf"].set(alert.cgenalertf);
                         if (message)
                             form.session.user.tell(*message);
                     }),
                 campo("cgenalertf")
                     .tip("Indica si se emite la alerta al usuario cuando la fecha límite de emisión cumple los "
                          "días de aviso.")
                     .shownIf(always(false))};
    // The box is not bound to a column: it starts at "N" and serves only as a command over the
    // grid.
    return {"Tipos de operación", Down{etiqueta("Seleccione los tipos de operación a los que corresponde la compra."),
                                       cuadricula("grdTipoOperac",
                                                  {{"nseleccion", "Selecciona", 90, {}, true, true},
                                                   {"ccodoperac", "Código", 80},
                                                   {"cdesoperac", "Detalle", 400}},
                                                  8),
                                       check_si_no("chkSelecTodos", "Selecciona todos")
                                           .unbound()
                                           .initially("N")
                                           .onChange(all)
                                           .enabledIf(editing()),
                                       Fields{alert}}};
}

// The cost accounts tab, domestic purchases beside international ones. The whole page is shown
// only under dueDateFromTerm, the switch that also governs the maximum term fields.
TabPage costsPage(const State& state) {
    return {"Cuentas de Costos",
            Down{etiqueta("Parametrización de Cuentas de Costos:"),
                 Across{Group("Compras Nacionales:",
                              Fields{costAccount(state, "ccuentcmen", "Costo mercadería exenta:", "cmdBuscaCta5"),
                                     costAccount(state, "ccuentcmgn", "Costo mercadería gravada:", "cmdBuscaCta6")}),
                        Group("Compras Internacionales:",
                              Fields{costAccount(state, "ccuentcmei", "Costo mercadería exenta:", "cmdBuscaCta7"),
                                     costAccount(state, "ccuentcmgi", "Costo mercadería gravada:", "cmdBuscaCta8")})}},
            {},
            [state](Form&) { return state->on.dueDateFromTerm; }};
}

// Gives the codes in the grid's row order, and an empty list when nothing is ticked.
QStringList ticked(Form& form) {
    QStringList codes;
    for (const Row& row : form.control<Grid>("grdTipoOperac").rows()) {
        if (row.yes("nseleccion"))
            codes += row.text("ccodoperac");
    }
    return codes;
}

/// Ticks the shown supplier's operation types; a new supplier keeps the ticks on the screen.
void tickOperationTypes(Form& form, const QString& ccodprovee) {
    auto& grid = form.control<Grid>("grdTipoOperac");
    // Set before the query, so the grid is locked or unlocked correctly even if reading the types
    // fails.
    grid.setEditable(form.mode() != Mode::Browse);
    tolerate(form.session, [&] {
        // All codes are read before any row is touched, so a failed query leaves the ticks as they
        // were. Each row is then set or cleared: with rows 01, 02 and 03 and a supplier that has
        // only 02, the ticks on 01 and 03 are removed. A code without a row in the grid is not
        // shown.
        const QStringList codes = operationTypesOfSupplier(form.session, ccodprovee);
        for (qsizetype row = 0; row < grid.rows().size(); ++row)
            grid.setCell(row, "nseleccion", codes.contains(grid.rows()[row].text("ccodoperac")));
    });
}

/// The operation types, in the save's transaction after the supplier row and its right, under a savepoint of their
/// own: a failure is told and leaves the row saved and the supplier's old types in place, which the screen then shows.
void saveTypesWithSupplier(Form& form, const QString& code, const QStringList& types) {
    tolerate(form.session, [&] { saveSupplierOperationTypes(form.session, code, types); });
}

/// The alert log, after the save's commit; a failure is told and leaves the supplier saved.
void afterSupplierSaved(Form& form, const QString& code) {
    // The log has its own tolerate, so a failure there does not prevent the ticks from being read
    // again. That second reading shows what was really stored if writing the types had failed.
    tolerate(form.session, [&] { logSupplierAlert(form.session, code); });
    tickOperationTypes(form, code);
}

} // namespace

// Assembles the form's description. Each call makes its own state, which the callbacks share, so
// two open supplier forms do not mix their switches, dates or pending ticks.
Maintenance suppliersForm(Session& session) {
    auto state = std::make_shared<SupplierFormState>();
    // The switches come first because reading the lists depends on them, and the pages built below
    // need both.
    state->on = supplierSwitches(session);
    state->lists = supplierLists(session, state->on);
    state->modifica_cuenta = habilita_cuenta(session);
    // Read now but put into the grid by the opened callback, because the grid control does not
    // exist until the form is built.
    const Table operationTypes = supplierOperationTypes(session);
    return {
        .caption = "Proveedores",
        .tabla = "cpprovedor",
        .body =
            Down{
                Across{
                    identity(state),
                    Buttons{
                        {comando("cmdSolicitud", "&Reporte Proveedores",
                                 [](Form& form) {
                                     // A yes passes the code of the supplier on the screen to the
                                     // report; a no passes an empty code.
                                     const bool one = form.session.user.confirm(
                                         "¿Desea imprimir solo la información del proveedor: " +
                                         form["ccompania"].text().trimmed() + "?");
                                     supplierWorkbook(form.session, one ? form["ccodprovee"].text() : "");
                                 }),
                         comando("CmdImprime", "Alertas", [](Form& form) { printSupplierAlerts(form.session); })
                             .tip(
                                 "Imprimir reporte de proveedores configurados con alerta por fecha límite de emisión de factura")
                             .shownIf(always(state->on.prp_cgenalertf))}}},
                Tabs{generalPage(state), accountsPage(state), operationTypesPage(state), costsPage(state)}},
        .mensaje_dups = "Ya existe un producto con el códgio seleccionado",
        .ofocnuevo = "ccodprovee",
        .ofocmodif = "ccompania",
        .lookup = supplierLookup(),
        .imprimir = [](MaintenanceForm& form) { printSuppliers(form.session); },
        .opened =
            [operationTypes](MaintenanceForm& form) { form.control<Grid>("grdTipoOperac").setRows(operationTypes); },
        .shown =
            [state](MaintenanceForm& form) {
                // Keeps the stored limit date before the user can change the field, for
                // leaveLimitDate to use later. With no row shown the date is null, so the previous
                // supplier's date is not carried over.
                if (state->on.prp_cgenalertf)
                    state->prp_dfechlimit = form.row() ? form["dfechlimit"].value().date() : QDate();
                tickOperationTypes(form, form["ccodprovee"].text());
            },
        .enable_nuevo =
            [state](MaintenanceForm& form) {
                // When a supplier was on the screen, these boxes are not reset here; the defaults
                // after this block apply to each new supplier.
                if (!form.row()) {
                    // With no supplier shown before, the checks start unticked but for the consignment one.
                    for (const char* box : {"cactivopro", "cligacredi", "cimpuestos", "cnocobrimp"})
                        form[box].set("N");
                    // These two are searched for rather than indexed because the form may not have
                    // them; when one is absent it is skipped.
                    for (const char* box : {"cformaespe", "cchkextran"}) {
                        if (Field* field = form.findField(box))
                            field->set("N");
                    }
                    // The regime value "S" is "Simplificado" in its option group, not a yes as in
                    // the check box above it.
                    if (state->on.prp_newfields) {
                        form["cesprovcon"].set("S");
                        form["ctiporegim"].set("S");
                    }
                }
                // Friday in the list of weekdays; the day of the month starts at 30, inside the 1
                // to 31 that the field accepts.
                form["cdiasemana"].set("5");
                form["ndiasmeses"].set(30);
                // Needed because tickOperationTypes locks the grid while browsing.
                form.control<Grid>("grdTipoOperac").setEditable(true);
                // The program has just changed the supplier code without the user leaving the
                // field, so the bank must be brought up to date by hand.
                followTransferBank(form, state);
                if (state->on.prp_cgenalertf) {
                    // A new supplier has no stored limit date; without this, its typed date would
                    // be judged beside that of the supplier shown before.
                    state->prp_dfechlimit = QDate();
                    form["cgenalertf"].set("N");
                }
            },
        .enable_modif = [](MaintenanceForm& form) { form.control<Grid>("grdTipoOperac").setEditable(true); },
        .complete = [](MaintenanceForm&,
                       Row& supplier) { supplier.set("cctabancar", supplier.text("cctabancar").trimmed()); },
        .valid_salvar =
            [state](MaintenanceForm& form, Row& supplier) {
                // The check also learns whether the supplier is new, whether accounts may be
                // edited and whether the transfer bank is in use, since none of these can be read
                // from the row itself.
                checkSupplier(supplier, {.isNew = form.isNew(),
                                         .modificaCuenta = state->modifica_cuenta,
                                         .prp_codbanco = state->on.prp_codbanco});
            },
        .presalvar =
            [state](MaintenanceForm& form, Row& supplier) {
                // Taken from the row about to be saved, not from the screen, and trimmed. The
                // writing of the types, the alert log and the final refresh all use this one code.
                state->savedCode = supplier.text("ccodprovee").trimmed();
                state->savedTypes = ticked(form);
            },
        .postsalvar = [state](MaintenanceForm& form,
                              Row&) { saveTypesWithSupplier(form, state->savedCode, state->savedTypes); },
        .saved = [state](MaintenanceForm& form) { afterSupplierSaved(form, state->savedCode); },
    };
}

} // namespace nivar
