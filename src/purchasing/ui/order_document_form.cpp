#include "core/session.h"
#include "forms/lookup_dialog.h"
#include "purchasing/order_document_reads.h"
#include "purchasing/order_printing.h"
#include "purchasing/request_loading.h"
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
Item stockKeepingOnly(const Choices& warehouses) {
    const QString first = warehouses.empty() ? QString() : warehouses.front().value.text();
    return check_si_no("cmasoexist", "Mostrar solo productos que manejan existencia ")
        .named("chkmanejaexist")
        .optional()
        .onChange([first](Form& form) { form["cmbbodegas"].set(form["chkmanejaexist"].yes() ? first : QString()); });
}

/// The line's operation-type list for the order's supplier: the tax form's types that it is assigned and those
/// offered to every supplier.
void showSuppliersOperationTypes(Form& form, const QString& supplier) {
    form["ccodoperac"].setChoices(choicesOf(suppliersOperationTypes(form.session, supplier)));
}

/// The supplier and the warehouse of a consignment request.
Item consignmentFields(Session& session) {
    return Fields{combos("ccodprovee", "Proveedor",
                         choicesOf(session.db.query("select ccompania, ccodprovee from cpprovedor order by 1"))),
                  combos("ccodbodega", "Bodega",
                         choicesOf(session.db.query("select cdesbodega, ccodbodega from inbodegas order by 2"))),
                  campo("ctiposolic").readOnly().shownIf([](Form&) { return false; })};
}

Item requestHeader(Session& session, bool consignment) {
    return Across{Fields{campo("cnumsolici", "Número").key().readOnly().width(12),
                         campo("cnomusuari", "Usuario").unbound().readOnly().width(36),
                         fecha("dfechasoli", "Fecha solicitada").onLeave([](Form& form) {
                             if (!form["dfechasoli"].value().date().isValid()) {
                                 form["dfechasoli"].set(form.session.workDate());
                                 form.session.user.tell("La fecha es incorrecta");
                             }
                         })},
                  Fields{fecha("dfechacrea", "Creado").readOnly(), fecha("dfechaapro", "Aprobado/Rechazado").readOnly(),
                         combos("cstatusord", "Estado",
                                {{"Pendiente", "P"}, {"Aprobada", "A"}, {"Rechazada", "R"}, {"Cargada Orden", "C"}})
                             .readOnly()},
                  consignment ? consignmentFields(session) : Item(),
                  Fields{descripcion("cnotaorden", "Notas").lines(3).width(40).runsTogether()}};
}

/// The supplier of an order: padded, looked up, and its name, terms and currency shown.
void enterSupplier(Form& form) {
    const QString typed = form["ccodprovee"].text().trimmed();
    if (typed.isEmpty())
        return;
    const QString code = typed.rightJustified(4, '0');
    const std::optional<Row> supplier = form.session.db.row(
        "select ccompania, ccodmoneda, cterminosp from cpprovedor where ccodprovee = :code", {{"code", code}});
    if (!supplier) {
        for (const char* field : {"ccodprovee", "ccompania", "cterminosp"})
            form[field].set("");
        form.session.user.tell("El proveedor no esta definido");
        return;
    }
    form["ccodprovee"].set(code);
    form["ccompania"].set(supplier->text("ccompania"));
    form["cterminosp"].set(supplier->text("cterminosp"));
    form["ccodmoneda"].set(
        !supplier->text("ccodmoneda").trimmed().isEmpty()
            ? supplier->text("ccodmoneda")
            : form.session.db.value("select ccodmoneda from comoneda order by cdescmoned limit 1").text());
    // The order's lines must carry types that the new supplier allows.
    const QStringList allowed = allowedOperationTypes(form.session, code);
    const QString number = form["cnumeorden"].text();
    if (!number.isEmpty()) {
        for (const Row& line : documentLines(form.session, orderKind(), number))
            refuseIf(!allowed.contains(line.text("ccodoperac").trimmed()), operationTypesNotAllowed());
    }
    showSuppliersOperationTypes(form, code);
}

Item orderHeader(Session& session, const State& state) {
    const Choices currencies = choicesOf(session.db.query("select cdescmoned, ccodmoneda from comoneda order by 1"));
    refuseIf(currencies.empty(), "No existen monedas definidas");
    const Choices warehouses =
        state->byOrderWarehouse()
            ? choicesOf(session.db.query("select cdesbodega, ccodbodega from inbodegas order by ccodbodega"))
            : Choices();
    Choices forwarders{{"", ""}};
    for (const Choice& choice : choicesOf(session.db.query("select cnombre, cidreenvia from cpreenviad order by 1")))
        forwarders.push_back(choice);
    return Down{
        Across{Fields{campo("cnumeorden", "Número de orden").key().readOnly().width(12),
                      Across{campo("ccodprovee", "Proveedor")
                                 .width(6)
                                 .search(lookUpInto("ccodprovee",
                                                    {.title = "Buscar proveedor",
                                                     .source = "cpprovedor",
                                                     .columns = {{"ccodprovee", "Código del proveedor", 120},
                                                                 {"ccompania", "Descripción del proveedor", 350}}}))
                                 .onLeave(enterSupplier),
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
                      state->byOrderWarehouse() ? stockKeepingOnly(warehouses) : Item()}},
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
    const QString number = numberOf(form, state);
    refuseIf(!form.row() || number.isEmpty() || form["ccodprovee"].text().trimmed().isEmpty(),
             stop("Para cargar la solicitud debe ingresar el encabezado de la orden de compra.\n\n"
                  "Por favor, verifique los datos e intente nuevamente."));
    refuseIf(!state->lines().empty(), stop("La orden posee productos asignados"));
    requireMayChange(form.session, orderKind(), number);
    // The picking screen is not modal: the order screen waits, disabled, until it hands over or is left.
    QPointer<MaintenanceForm> order(&form);
    const auto handOver = [order, state, number](const QStringList& picked) {
        if (!order)
            return;
        order->setEnabled(true);
        order->act([&] {
            if (picked.isEmpty()) {
                order->session.user.notice("NO HAY DATOS QUE IMPORTAR");
                return;
            }
            loadRequests(order->session, number, picked, state->settings().defaultDestination);
            order->goTo({{"cnumeorden", number}});
        });
    };
    Form* picking = requestApprovalForm(form.workspace, handOver).release();
    picking->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(picking, &QDialog::finished, &form, [order] {
        if (order)
            order->setEnabled(true);
    });
    form.setEnabled(false);
    picking->show();
}

/// "Guardar Histórico": a copy of the order's lines, after asking.
void backUp(MaintenanceForm& form, const State& state) {
    const QString number = numberOf(form, state);
    const QString question = hasOrderBackup(form.session, number)
                                 ? "Ya existe un respaldo de esta orden.\n¿Desea sobreescribirlo?"
                                 : "¿Desea realizar un respaldo de esta orden de compra?";
    if (!form.session.user.confirm(question, "CONTROL"))
        return;
    backUpOrder(form.session, number);
    form.session.user.tell({"Respaldo realizado correctamente.", Icon::Information, "CONTROL"});
}

Maintenance documentForm(Session& session, const DocumentScreen& screen) {
    auto state = std::make_shared<OrderDocumentEntry>(session, screen);
    const DocumentKind& kind = *screen.kind;
    Item commands;
    if (screen.priced) {
        const auto browsing = [state](Form& form) {
            return !dynamic_cast<MaintenanceForm&>(form).isEditing() && !state->lines().editing() &&
                   dynamic_cast<MaintenanceForm&>(form).row().has_value();
        };
        commands =
            Down{comando("cmdSolicitud", "&Cargar Solicitud",
                         [state](Form& form) { loadPickedRequests(dynamic_cast<MaintenanceForm&>(form), state); })
                     .tip("Busca las solicitudes aprobadas y genera una nueva orden de compra")
                     .enabledIf([state, browsing](Form& form) { return browsing(form) && state->lines().empty(); }),
                 comando("cmdHisto", "&Guardar Histórico",
                         [state](Form& form) { backUp(dynamic_cast<MaintenanceForm&>(form), state); })
                     .tip("Permite guardar un respaldo histórico de la orden de compra.")
                     .enabledIf([state, browsing](Form& form) { return browsing(form) && !state->lines().empty(); })};
    }
    const Items body{screen.priced ? orderHeader(session, state) : requestHeader(session, screen.consignment),
                     lineArea(state, commands)};
    return {
        .caption = screen.caption,
        .tabla = kind.header,
        .body = Down{body},
        .verifica_dups = false,
        .lookup = screen.search,
        .imprimir =
            [state, priced = screen.priced](MaintenanceForm& form) {
                refuseIf(!form.row(), "No existen datos para imprimir");
                priced ? printOrder(form.session, numberOf(form, state), form["cidreenvia"].text())
                       : printRequest(form.session, numberOf(form, state));
            },
        .shown =
            [state](MaintenanceForm& form) {
                const QString user = form.row() ? form.row()->text("ccodigousu") : QString();
                const QString name =
                    form.session.db
                        .value("select cnomusuari from geadminusu where ccodigousu = :code", {{"code", user}})
                        .text();
                form["cnomusuari"].set(name.isEmpty() ? QString() : name.trimmed() + " (" + user.trimmed() + ")");
                if (state->screen().priced) {
                    const std::optional<Row> supplier =
                        form.session.db.row("select ccompania, cterminosp from cpprovedor where ccodprovee = :code",
                                            {{"code", form["ccodprovee"].text()}});
                    form["ccompania"].set(supplier ? supplier->text("ccompania") : QString());
                    form["cterminosp"].set(supplier ? supplier->text("cterminosp") : QString());
                }
                if (state->screen().priced && form.row()) {
                    showSuppliersOperationTypes(form, form["ccodprovee"].text());
                }
                loadLines(form, state);
            },
        .enable_nuevo =
            [state](MaintenanceForm& form) {
                const DocumentKind& kind = *state->screen().kind;
                applyEntry(form, state, [&](Row& values) { state->clear(values); });
                form[kind.number].set(proposedNumber(form.session, kind));
                form["cstatusord"].set("P");
                form["dfechaapro"].set(Value());
                if (state->screen().consignment)
                    form["ctiposolic"].set("C");
                if (state->byOrderWarehouse()) {
                    form["chkmanejaexist"].set("N");
                    form["cmbbodegas"].set("");
                }
                form["cnomusuari"].set(form.session.vpbc_nomusuario);
            },
        .enable_modif =
            [state](MaintenanceForm& form) {
                requireMayChange(form.session, *state->screen().kind, numberOf(form, state));
                refuseIf(form["cstatusord"].text() != "P",
                         Message("No se pueden modificar las solicitudes que son aprobadas o rechazadas"));
            },
        .valid_salvar = [state](MaintenanceForm& form,
                                Row& header) { state->screen().kind->checkHeader(form.session, header.values()); },
        .presalvar =
            [state](MaintenanceForm& form, Row& header) {
                if (form.isNew()) {
                    prepareNewDocument(form.session, *state->screen().kind, header);
                    state->newDocumentSaved();
                } else
                    lockForChange(form.session, *state->screen().kind, header.text(state->screen().kind->number));
            },
        // Only a pending document is changed or deleted.
        .modifiable = [state](MaintenanceForm& form) { return pendingShown(form, state); },
        .deletable = [state](MaintenanceForm& form) { return pendingShown(form, state); },
        // While a line is entered the bar is out of the way, and the keys are the line's.
        .hidesBar = [state](MaintenanceForm&) { return state->lines().editing(); },
        .validborrar =
            [state](MaintenanceForm& form, const Row& header) {
                const DocumentKind& kind = *state->screen().kind;
                requireMayChange(form.session, kind, header.text(kind.number));
                refuseIf(header.text("cstatusord") != "P",
                         Message("Solo se pueden eliminar las solicitudes pendientes"));
                if (hasLines(form.session, kind, header.text(kind.number)))
                    refuseIf(!form.session.user.confirm(
                                 "La solicitud posee líneas de productos, realmente desea eliminarla?"),
                             Message());
            },
        .deleting =
            [state](MaintenanceForm& form, Row& header) {
                removeDocumentLines(form.session, *state->screen().kind, header.text(state->screen().kind->number));
            },
    };
}

} // namespace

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
