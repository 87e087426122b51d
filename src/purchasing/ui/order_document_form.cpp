/*
 * Describes three purchasing screens through one routine, documentForm, which is fed a
 * DocumentScreen record for each. The callbacks of a description share one OrderDocumentEntry that
 * holds the rules; the code here lays out fields and hands form values to it, through applyEntry
 * where a rule rewrites what is shown. The priced flag selects the order header and its two
 * commands, and the consignment flag adds a supplier and a warehouse to the request header.
 * Loading requests into an order leaves this screen for a while: a second form opens and calls
 * back with the picks.
 */
#include "core/session_core.h"
#include "forms/lookup_dialog.h"
#include "purchasing/ui/order_document_lines.h"
#include "purchasing/ui/purchasing_forms.h"

#include <QPointer>

/// The screens of purchase requests and orders: the three screens told apart, their headers, the order's commands and
/// the maintenance description over them.
namespace nivar {
namespace {

using namespace order_screens;

DocumentScreen requestScreen() {
    return {.kind = &requestKind(),
            .caption = "Solicitudes de compra",
            .search = {.title = "Buscar solicitud",
                       .source = Sql("cpsolicitu s left join geadminusu u on u.ccodigousu = s.ccodigousu"),
                       .columns = {{"s.cnumsolici as cnumsolici", "Solicitud", 100},
                                   {"u.cnomusuari as cnomusuari", "Persona que solicita", 200},
                                   {"s.dfechacrea as dfechacrea", "Fecha Creación", 200},
                                   {"s.dfechasoli as dfechasoli", "Fecha Solicitada", 100}},
                       .filter = Sql("s.ctiposolic = ''")}};
}

// Starts from a copy of the request screen, so a change to the search columns or source there
// reaches this screen too. The filter is replaced, not extended, because the two screens list
// different values of ctiposolic.
DocumentScreen consignmentScreen() {
    DocumentScreen screen = requestScreen();
    screen.kind = &consignmentRequestKind();
    screen.caption = "Solicitudes de Compra en Consignación";
    screen.search.filter = Sql("s.ctiposolic = 'C'");
    screen.consignment = true;
    return screen;
}

DocumentScreen orderScreen() {
    return {.kind = &orderKind(),
            .caption = "Ordenes de Compra",
            .search = {.title = "Buscar ordenes",
                       .source = Sql("cpordenes o left join cpprovedor p on p.ccodprovee = o.ccodprovee"),
                       .columns = {{"o.cnumeorden as cnumeorden", "# Orden", 100},
                                   {"o.ccodprovee as ccodprovee", "Cod. Proveedor", 100},
                                   {"p.ccompania as ccompania", "Proveedor", 200},
                                   {"o.cnumsolici as cnumsolici", "# Solicitud", 80},
                                   {"o.dfechacrea as dfechacrea", "Fecha Creación", 100},
                                   {"o.dfechasoli as dfechasoli", "Fecha Solicitada", 100}}},
            .priced = true};
}

/// Installation 0114: whether the order takes only stock-keeping products.
Item stockKeepingOnly(const State& state) {
    // The control answers to chkmanejaexist, not to its column name. The warehouse field of the
    // line area reads it under that name to decide whether it is enabled, so the two names must
    // change together.
    return check_si_no("cmasoexist", "Mostrar solo productos que manejan existencia ")
        .named("chkmanejaexist")
        .optional()
        .onChange(
            [state](Form& form) { applyEntry(form, state, [&](Row& values) { state->tickStockKeeping(values); }); });
}

/// The supplier and the warehouse of a consignment request.
Item consignmentFields(const State& state) {
    // Both lists are read once, when the description is built. ctiposolic stays on the form under
    // a condition that is constantly false, so the user does not see it.
    return Fields{combos("ccodprovee", "Proveedor", choicesOf(state->suppliers())),
                  combos("ccodbodega", "Bodega", choicesOf(state->consignmentWarehouses())),
                  campo("ctiposolic").readOnly().shownIf([](Form&) { return false; })};
}

// On the plain request screen the third column is an empty Item, which lets one header serve both
// kinds of request. The status letters match those of the order header, but C reads differently:
// here it means loaded into an order, there loaded into an invoice.
Item requestHeader(const State& state) {
    return Across{Fields{campo("cnumsolici", "Número").key().readOnly().width(12),
                         campo("cnomusuari", "Usuario").unbound().readOnly().width(36),
                         fecha("dfechasoli", "Fecha solicitada").onLeave([state](Form& form) {
                             applyEntry(form, state, [&](Row& values) { state->leaveRequestedDate(values); });
                         })},
                  Fields{fecha("dfechacrea", "Creado").readOnly(), fecha("dfechaapro", "Aprobado/Rechazado").readOnly(),
                         combos("cstatusord", "Estado",
                                {{"Pendiente", "P"}, {"Aprobada", "A"}, {"Rechazada", "R"}, {"Cargada Orden", "C"}})
                             .readOnly()},
                  state->screen().consignment ? consignmentFields(state) : Item(),
                  Fields{descripcion("cnotaorden", "Notas").lines(3).width(40).runsTogether()}};
}

Item orderHeader(const State& state) {
    const Choices currencies = choicesOf(state->currencies());
    const Choices warehouses = choicesOf(state->orderWarehouses());
    const Choices forwarders = choicesOf(state->forwarders());
    return Down{
        Across{Fields{campo("cnumeorden", "Número de orden").key().readOnly().width(12),
                      Across{campo("ccodprovee", "Proveedor")
                                 .width(6)
                                 .search(lookUpInto("ccodprovee",
                                                    {.title = "Buscar proveedor",
                                                     .source = "cpprovedor",
                                                     .columns = {{"ccodprovee", "Código del proveedor", 120},
                                                                 {"ccompania", "Descripción del proveedor", 350}}}))
                                 .onLeave([state](Form& form) {
                                     applyEntry(form, state, [&](Row& values) { state->enterSupplier(values); });
                                 }),
                             campo("ccompania").unbound().readOnly().width(30)},
                      campo("cterminosp", "Terminos de pago").unbound().readOnly().width(24),
                      combos("ccodmoneda", "Moneda", currencies)},
               Fields{fecha("dfechacrea", "Fecha Digitado").readOnly(), fecha("dfechasoli", "Fecha de entrega"),
                      fecha("dfechaapro", "Aprobado/Rechazado").readOnly(),
                      campo("cususolici", "Solicitó").readOnly().width(16)},
               Fields{combos("cstatusord", "Estado",
                             {{"Pendiente", "P"}, {"Aprobada", "A"}, {"Rechazada", "R"}, {"Cargada Factura", "C"}})
                          .readOnly(),
                      combos("cidreenvia", "Envío:", forwarders).newOnly(),
                      campo("cnomusuari", "Usuario").unbound().readOnly().width(30),
                      state->byOrderWarehouse() ? stockKeepingOnly(state) : Item()}},
        Across{Fields{campo("cdespachot", "Términos de despacho:").width(30),
                      campo("cpuertosal", "Puerto de Salida:").width(30),
                      campo("cpuertoarr", "Puerto de llegada:").width(30)},
               Fields{descripcion("cnotaorden", "Notas").lines(2).width(36).runsTogether(),
                      campo("cinstrucci", "Instrucciones especiales:").width(36)},
               Fields{numero("nmontoneto", "Precio neto", amountMask).readOnly(),
                      numero("nmontoimpu", "Monto Impuestos", amountMask).readOnly(),
                      numero("nmontotota", "Precio Total", amountMask).readOnly()}}};
}

/// "Cargar Solicitud": the approved requests that the user picks go into the order shown, which stays shown.
void loadPickedRequests(MaintenanceForm& form, const State& state) {
    // Asked before the picking screen is created or this form is disabled. The second argument
    // tells whether a stored order is shown at all, which the values alone do not say.
    state->requireRequestsLoadable(form.values(), form.row().has_value());
    // Copied now because the hand-over runs later: the requests go into, and the screen returns
    // to, the order from which the command was given.
    const QString number = numberOf(form, state);
    // The picking screen is not modal: the order screen waits, disabled, until it hands over or is left.
    QPointer<MaintenanceForm> order(&form);
    // The QPointer turns null when the order form is destroyed, so a hand-over that comes after
    // that does nothing.
    const auto handOver = [order, state, number](const QStringList& picked) {
        if (!order)
            return;
        // Enabled before the work starts, so the order can be used again even when nothing was
        // picked or the loading fails.
        order->setEnabled(true);
        order->act([&] {
            if (picked.isEmpty()) {
                order->session.user.notice("NO HAY DATOS QUE IMPORTAR");
                return;
            }
            // goTo has to follow the load, so that the order is shown with the lines it has just
            // received.
            state->loadRequests(number, picked, changeRight(*order));
            order->goTo({{"cnumeorden", number}});
        });
    };
    // release gives up the smart pointer's ownership, and WA_DeleteOnClose makes Qt delete the
    // dialog when it closes. Without that attribute a closed picking screen would stay in memory.
    Form* picking = requestApprovalForm(form.workspace, handOver).release();
    picking->setAttribute(Qt::WA_DeleteOnClose);
    // finished also comes when the user leaves without handing anything over, and then this is
    // what enables the order again. After a hand-over the second setEnabled(true) changes nothing.
    // The order form is the context of the connection, so Qt drops the connection if that form is
    // destroyed first.
    QObject::connect(picking, &QDialog::finished, &form, [order] {
        if (order)
            order->setEnabled(true);
    });
    form.setEnabled(false);
    picking->show();
}

Maintenance documentForm(Session& session, const DocumentScreen& screen) {
    // The lambdas below capture this shared pointer by value, so the controller lives as long as
    // the callbacks that use it.
    auto state = std::make_shared<OrderDocumentEntry>(session, screen);
    Item commands;
    if (screen.priced) {
        const auto browsing = [state](Form& form) {
            // The casts are to references, so a form of another type would throw std::bad_cast.
            // All three tests must hold: the header is not in edit, no line is in edit, and a
            // stored order is shown.
            return !dynamic_cast<MaintenanceForm&>(form).isEditing() && !state->lines().editing() &&
                   dynamic_cast<MaintenanceForm&>(form).row().has_value();
        };
        // The two commands ask for opposite states of the lines, so they are not enabled together.
        // With a stored order shown and 0 lines only the loading of requests is open; with 1 line
        // or more only the historical copy is.
        commands =
            Down{comando("cmdSolicitud", "&Cargar Solicitud",
                         [state](Form& form) { loadPickedRequests(dynamic_cast<MaintenanceForm&>(form), state); })
                     .tip("Busca las solicitudes aprobadas y genera una nueva orden de compra")
                     .enabledIf([state, browsing](Form& form) { return browsing(form) && state->lines().empty(); }),
                 comando("cmdHisto", "&Guardar Histórico", [state](Form& form) { state->backUp(form.values()); })
                     .tip("Permite guardar un respaldo histórico de la orden de compra.")
                     .enabledIf([state, browsing](Form& form) { return browsing(form) && !state->lines().empty(); })};
    }
    const Items body{screen.priced ? orderHeader(state) : requestHeader(state), lineArea(state, commands)};
    // Rules that rewrite the values on screen go through applyEntry. The save and delete hooks
    // instead receive the header row and pass it straight to the controller, so a change made
    // there lands in the row being saved or deleted and not in the form's fields.
    return {
        .caption = screen.caption,
        .tabla = screen.kind->header,
        .body = Down{body},
        .verifica_dups = false,
        .lookup = screen.search,
        .imprimir = [state](MaintenanceForm& form) { state->print(form.values(), form.row().has_value()); },
        .shown =
            [state](MaintenanceForm& form) {
                // The stored row is passed beside the form's values because it is optional: show
                // is also called when it is empty.
                applyEntry(form, state, [&](Row& values) { state->show(values, form.row()); });
            },
        .enable_nuevo =
            [state](MaintenanceForm& form) { applyEntry(form, state, [&](Row& values) { state->startNew(values); }); },
        .enable_modif = [state](MaintenanceForm& form) { state->startModify(form.values()); },
        .valid_salvar = [state](MaintenanceForm&, Row& header) { state->check(header); },
        .presalvar = [state](MaintenanceForm& form, Row& header) { state->beforeSave(header, form.isNew()); },
        // Only a pending document is changed or deleted.
        .modifiable = [state](MaintenanceForm& form) { return pendingShown(form, state); },
        .deletable = [state](MaintenanceForm& form) { return pendingShown(form, state); },
        // While a line is entered the bar is out of the way, and the keys are the line's.
        .hidesBar = [state](MaintenanceForm&) { return state->lines().editing(); },
        .validborrar = [state](MaintenanceForm&, const Row& header) { state->checkDelete(header); },
        .deleting = [state](MaintenanceForm&, Row& header) { state->deleting(header); },
    };
}

} // namespace

// Each call builds its own controller, so two screens open at once share no line in progress.
Maintenance purchaseRequestsForm(Session& session) {
    return documentForm(session, requestScreen());
}

Maintenance consignmentRequestsForm(Session& session) {
    return documentForm(session, consignmentScreen());
}

Maintenance purchaseOrdersForm(Session& session) {
    return documentForm(session, orderScreen());
}

} // namespace nivar
