/*
 * Puts the order screen on top of OrderEntry, which holds the order and decides which controls are
 * enabled or shown. Getters read the entry's header, line and amounts, and setters pass what was
 * typed to its enter and choose methods, so the screen shows what the entry made of it. Searches
 * send the picked key through the entry too. The grid's rows and the choices of the operation list
 * have no getter, so the refresh copies them over. Methods here mostly add what belongs to the
 * screen: committing the field, moving the focus and opening lists.
 */
#include "orders/ui/order_form.h"

#include "core/errors.h"
#include "core/suite_lookups.h"
#include "forms/add_delete.h"
#include "forms/bound.h"
#include "forms/credentials_dialog.h"
#include "forms/document_commands.h"
#include "forms/grid.h"
#include "forms/lookup_dialog.h"
#include "forms/style.h"
#include "forms/workspace.h"
#include "orders/order_print.h"

#include <QComboBox>

namespace nivar {
namespace {

const char* const amountMask = "999,999,999.99";
// Quantities carry four decimals and amounts two. The unit price field uses a four-decimal mask of
// its own, while the grid shows that price with amountMask.
const char* const quantityMask = "999,999.9999";

// Row n is lines[n], which lets the grid's row number serve as the entry's line number in both
// directions. The values of each row must follow the order of the names above them, and the names
// must match the columns of grdDetalle.
Table gridRows(const std::vector<OrderLine>& lines) {
    Table rows({"ncantidad", "cnumproduc", "cdescprodu", "cunimedida", "npreciouni", "ndescuento", "npreciotot",
                "cdesbodega"});
    for (const OrderLine& line : lines) {
        rows.add({line.ncantidad, line.cnumproduc, line.cdescprodu, line.cunimedida, line.npreciouni, line.ndescuento,
                  line.npreciotot, line.cdesbodega});
    }
    return rows;
}

/// Orders of every state, or only the pending ones, as the search offers them.
Lookup orderLookup(bool pendingOnly) {
    // With pendingOnly false the filter is an empty Sql, so no state is left out. buscar() reads
    // cnumpedido from the picked row, so that column has to stay.
    return {.title = "Buscar pedidos",
            .source = "faencapedi",
            .columns = {{"cnumpedido", "No. Pedido", 130},
                        {"cnombrecli", "Nombre del Cliente", 280},
                        {"cidasociad", "ID del Cliente", 110},
                        {"dfechacrea", "Fecha", 100}},
            .filter = pendingOnly ? Sql("cstatdocum = 'P'") : Sql(),
            .initialOrder = 1};
}

// Lists the users whose cstatususu is 'A' and cesungrupo is 'N'. searchSeller() takes ccodigousu
// from the picked row.
Lookup sellerLookup() {
    return {.title = "Buscar vendedor",
            .source = "geadminusu",
            .columns = {{"ccodigousu", "Código Vendedor", 120}, {"cnomusuari", "Nombre del Vendedor", 280}},
            .filter = "cstatususu = 'A' and cesungrupo = 'N'"};
}

/// Products that may be sold; with a warehouse chosen, those with stock rows there.
Lookup productLookup(const QString& warehouse) {
    // The alias p is needed by the warehouse condition below, which ties each stock row to its
    // product. Existencia shows p.ntotal, a figure of the product's own row, also when the list is
    // limited to one warehouse.
    Lookup lookup{.title = "Buscar producto",
                  .source = "inproducto p",
                  .columns = {{"p.cnumproduc", "Código del producto", 130},
                              {"p.cnomproduc", "Descripción del producto", 300},
                              {"p.ntotal as nexistenci", "Existencia", 100, "999,999,999.9999"}},
                  .filter = "p.cpermventa = 'S'"};
    if (!warehouse.isEmpty()) {
        // Replaces the whole filter, which is why the sale condition is repeated. With exists a
        // product is listed once, however many stock rows it has there, where a join would repeat
        // it. The warehouse code travels as a parameter and not inside the text.
        lookup.filter = Sql("p.cpermventa = 'S' and exists (select 1 from inexistenc e where e.cnumproduc = "
                            "p.cnumproduc and e.ccodbodega = :warehouse)",
                            {{"warehouse", warehouse}});
    }
    return lookup;
}

// The letters of cstatdocum. "P" is the same letter that orderLookup() filters by.
Choices states() {
    return {{"Pendiente", "P"}, {"Facturado", "F"}, {"Anulado", "A"}};
}

} // namespace

// entry_ has to be made before setBody, because header(), terms(), lineEntry() and footer() all
// take references into it.
OrderForm::OrderForm(Workspace& workspace) : DocumentForm(workspace, "fafppedido", "Pedidos") {
    // Gives the entry a way to ask for a supervisor's credentials without knowing any dialog. The
    // callback keeps a reference to workspace, which must therefore outlive the entry.
    entry_ = std::make_unique<OrderEntry>(session, OrderServices{.fafpususup = [&workspace](const QString& supervisor) {
                                              return nivar::fafpususup(workspace, supervisor,
                                                                       {.what = "Descuento en pedido"});
                                          }});
    // Brings the grid and the operation list in line with the entry. Both methods compare before
    // they write, so a refresh without changes is cheap.
    onRefresh([this] {
        showLines();
        showOperationTypes();
    });
    setBody(Down{header(), terms(),
                 Group("Productos", Down{cuadricula("grdDetalle",
                                                    {{"ncantidad", "Cantidad", 90, quantityMask},
                                                     {"cnumproduc", "Producto", 130},
                                                     {"cdescprodu", "Descripción", 280},
                                                     {"cunimedida", "Unidad", 60},
                                                     {"npreciouni", "Precio Unitario", 110, amountMask},
                                                     {"ndescuento", "% Descuento", 90, "999.99"},
                                                     {"npreciotot", "Total", 120, amountMask},
                                                     {"cdesbodega", "Bodega", 150}},
                                                    4),
                                         lineEntry()}),
                 footer()});
    (*this)["cidasociad"].nameSearchButton("Buscasocio1", "Buscar el cliente", Qt::Key_F2);
    (*this)["ccodvendor"].nameSearchButton("cmdvendor", "Buscar el vendedor");
    (*this)["cnumproduc"].nameSearchButton("cmdProducto", "Buscar el producto", Qt::Key_F4);
    Grid& grid = control<Grid>("grdDetalle");
    // Tells the entry which line is selected. showLines() works the other way, from the entry to
    // the grid. The local reference may be captured because it refers to the control itself.
    grid.onMove = [this, &grid](Form&) { entry_->selectLine(grid.currentRow()); };
    bindKeys();
    focus("cmdNuevo");
}

// Calls leave() through guarded and not directly: a destructor is noexcept by default, and an
// exception that escaped from it would end the program at once.
OrderForm::~OrderForm() {
    // The window goes with an order under entry only when the program ends, as after a failure that ends it: a
    // modification left so puts its credit request back in force, as Cancel would.
    if (entry_ && entry_->mantenimiento() != 0)
        guarded(session, [this] { entry_->leave(); });
}

// Builds the fields for customer, seller, credit and price list. The lambdas hold references to
// the entry and its header, so header() has to go on returning the same object for as long as the
// form lives.
Item OrderForm::header() {
    OrderEntry& entry = *entry_;
    const OrderHeader& head = entry.header();
    // Turns a control's name into a test that asks the entry again at each call. The name is
    // copied into the lambda because the parameter is gone once this returns, while the entry can
    // be held by reference.
    const auto on = [&entry](const QString& control) { return [&entry, control] { return entry.enabled(control); }; };
    const auto shown = [&entry](const QString& control) { return [&entry, control] { return entry.shown(control); }; };
    // The lists passed to choicesOf here are read once, while the screen is built. The operation
    // types of a line are the ones renewed later, by showOperationTypes().
    return Across{
        Fields(
            {Across{bound(campo("cnumpedido", "Pedido").width(17).readOnly(), [&head] { return head.cnumpedido; }),
                    bound(fecha("dfechacrea", "Fecha").readOnly(), [&head] { return Value(head.dfechacrea); })},
             Across{
                 bound(
                     campo("cidasociad", "Cliente").width(14).maxLength(20).enabledIf(on("cidasociad")).search([this] {
                         // Also bound to F2 in bindKeys(), while an order is under entry and no
                         // line is open.
                         searchClient();
                     }),
                     [&head] { return head.cidasociad; },
                     [&entry](const Value& code) { entry.enterClient(code.text()); }),
                 bound(
                     campo("cnombrecli").wide().maxLength(200).enabledIf(on("cnombrecli")),
                     [&head] { return head.cnombrecli; },
                     [&entry](const Value& name) { entry.enterName(name.text()); })},
             bound(campo("ccodvendor", "Vende:").width(14).readOnly().enabledIf(on("cmdvendor")).search([this] {
                 // The seller cannot be typed, only picked. Its enabled test asks for "cmdvendor",
                 // the name of the search button, and not for the name of the field.
                 searchSeller();
             }),
                   [&head] { return head.ccodvendor; }),
             bound(
                 campo("cnotadocum", "Observ:").maxLength(500).wide().skipTab().enabledIf(on("cnotadocum")),
                 [&head] { return head.cnotadocum; }, [&entry](const Value& text) { entry.enterNotes(text.text()); })}),
        Fields(
            {Across{bound(
                        combos("ccodigolin", "Línea de Crédito", choicesOf(entry.creditLines()))
                            .width(28)
                            .enabledIf(on("ccodigolin"))
                            .onLeave([this](Form&) { chooseCreditLine(); }),
                        [&head] { return head.clineacred; }, [this](const Value&) { chooseCreditLine(); }),
                    comando("cmdDispo", "...", [this] { entry_->computeAvailability(); })
                        .tip("Calcular el disponible")
                        .enabledIf(on("cmdDispo"))},
             Across{bound(numero("nmontodisp", "Disponible", amountMask).width(16).readOnly(),
                          [&entry] { return entry.nmontodisp(); }),
                    bound(numero("ncapacidad", "Capacidad", amountMask).width(16).readOnly(),
                          [&entry] { return entry.ncapacidad(); })},
             // The two availabilities of a promissory note stand beside the state and the price list.
             Across{bound(combos("cstatdocum", "Estado actual del pedido", states()).width(14).readOnly(),
                          [&head] { return head.cstatdocum; }),
                    shownIf(shown("nDisponibleSin"),
                            bound(numero("nDisponibleSin", "Disponible sin pagaré:", amountMask).width(16).readOnly(),
                                  [&entry] { return entry.nDisponibleSin(); }))},
             Across{bound(
                        combos("ccodtipcli", "Lista de precios:", choicesOf(entry.priceLists()))
                            .width(22)
                            .enabledIf(on("ccodtipcli")),
                        [&head] { return head.ccodtipcli; },
                        [&entry](const Value& list) { entry.choosePriceList(list.text()); }),
                    shownIf(shown("nDisponibleCon"),
                            bound(numero("nDisponibleCon", "Disponible con pagaré:", amountMask).width(16).readOnly(),
                                  [&entry] { return entry.nDisponibleCon(); }))}})};
}

// Builds the conditions of the order. Three of the lists, cmbestado, ccodmoneda and ccodigguia,
// are on screen only when the entry says so.
Item OrderForm::terms() {
    OrderEntry& entry = *entry_;
    const OrderHeader& head = entry.header();
    const auto on = [&entry](const QString& control) { return [&entry, control] { return entry.enabled(control); }; };
    const auto shown = [&entry](const QString& control) { return [&entry, control] { return entry.shown(control); }; };
    return Group(
        "Condiciones",
        Across{
            Fields({bound(
                        campo("cAtencion", "Atención:").width(30).maxLength(30).enabledIf(on("cAtencion")),
                        [&head] { return head.catencion; },
                        [&entry](const Value& text) { entry.enterAttention(text.text()); }),
                    bound(
                        campo("cTiemEntre", "Tiempo de entrega").width(30).maxLength(30).enabledIf(on("cTiemEntre")),
                        [&head] { return head.ctiementre; },
                        [&entry](const Value& text) { entry.enterDelivery(text.text()); })}),
            Fields({bound(
                        combos("ccodformpa", "Forma de pago", choicesOf(entry.paymentForms()))
                            .width(24)
                            .enabledIf(on("ccodformpa")),
                        [&head] { return head.ccodformpa; },
                        [&entry](const Value& form) { entry.choosePaymentForm(form.text()); }),
                    bound(
                        campo("cProyecto", "Proyecto:").width(30).maxLength(35).enabledIf(on("cProyecto")),
                        [&head] { return head.cproyecto; },
                        [&entry](const Value& text) { entry.enterProject(text.text()); })}),
            Fields(
                {bound(
                     fecha("dVigencia", "Vigencia").enabledIf(on("dVigencia")),
                     [&head] { return Value(head.dvigencia); },
                     [&entry](const Value& date) { entry.enterValidity(date.date()); }),
                 bound(
                     campo("cPresupues", "Presupuesto").width(20).maxLength(20).enabledIf(on("cPresupues")),
                     [&head] { return head.cpresupues; },
                     [&entry](const Value& text) { entry.enterBudget(text.text()); }),
                 shownIf(shown("cmbestado"), bound(
                                                 combos("cmbestado", "Estado Pedido", choicesOf(entry.kinds()))
                                                     .width(14)
                                                     .enabledIf(on("cmbestado")),
                                                 [&head] { return head.cestadoped; },
                                                 [&entry](const Value& kind) { entry.chooseKind(kind.text()); })),
                 shownIf(shown("ccodmoneda"), bound(
                                                  combos("ccodmoneda", "Moneda:", choicesOf(entry.currencies()))
                                                      .width(16)
                                                      .enabledIf(on("ccodmoneda")),
                                                  [&head] { return head.ccodmoneda; },
                                                  [&entry](const Value& code) { entry.chooseCurrency(code.text()); })),
                 shownIf(shown("ccodigguia"), bound(
                                                  combos("ccodigguia", "Mensaje:", choicesOf(entry.guides()))
                                                      .width(28)
                                                      .enabledIf(on("ccodigguia")),
                                                  [&entry] {
                                                      // The list works with codes, while guide() is
                                                      // matched against the description column. The row
                                                      // found by description gives back its code, and
                                                      // without a match the list stays blank. The setter
                                                      // needs no such step, as it passes on the code.
                                                      const Row* row =
                                                          entry.guides().find("ccdescguias", entry.guide());
                                                      return row ? Value(row->text("ccodiguias")) : Value();
                                                  },
                                                  [&entry](const Value& code) { entry.chooseGuide(code.text()); }))})});
}

// Builds the fields of the line being entered and its buttons. Setters go to the entry and getters
// read its line, so totals and taxes that the entry works out appear in the read-only fields at
// the next refresh.
Item OrderForm::lineEntry() {
    OrderEntry& entry = *entry_;
    const OrderLineFields& line = entry.line();
    const auto on = [&entry](const QString& control) { return [&entry, control] { return entry.enabled(control); }; };
    // True for the whole time an order is new or being modified, also between lines. The state of
    // a single line is lineMode(), which is a separate matter.
    const auto editing = [&entry] { return entry.mantenimiento() != 0; };
    const auto shown = [&entry](const QString& control) { return [&entry, control] { return entry.shown(control); }; };
    // Starting and saving a line both call nuevoItem(), and opening and reverting one both call
    // modificarItem(). Those methods tell the two cases apart by the line mode.
    return Down{
        Strip{bound(
                  combos("ccodbodega", "Bodega", choicesOf(entry.warehouses())).width(18).enabledIf(on("ccodbodega")),
                  [&line] { return line.ccodbodega; },
                  [&entry](const Value& code) { entry.chooseWarehouse(code.text()); }),
              bound(
                  numero("ncantidad", "Cantidad", quantityMask).width(12).enabledIf(on("ncantidad")),
                  [&line] { return line.ncantidad; },
                  [&entry](const Value& quantity) { entry.enterQuantity(quantity.number()); }),
              bound(
                  campo("cnumproduc", "Producto")
                      .width(17)
                      .maxLength(15)
                      .upperCase()
                      .enabledIf(on("cnumproduc"))
                      .search([this] { searchProduct(); }),
                  [&line] { return line.cnumproduc; },
                  [&entry](const Value& code) { entry.enterProduct(code.text()); }),
              bound(
                  campo("cdescprodu", "Descripción").wide().maxLength(200).enabledIf(on("cdescprodu")),
                  [&line] { return line.cdescprodu; },
                  [&entry](const Value& text) { entry.enterDescription(text.text()); }),
              bound(numero("nexistenci", "Existencia", quantityMask).width(12).readOnly(),
                    [&line] { return line.nexistenci; }),
              bound(campo("cunimedida", "Unidad").width(6).readOnly(), [&line] { return line.cunimedida; })},
        Strip{
            bound(
                numero("npreciouni", "Precio Unitario", "999,999,999.9999").width(14).enabledIf(on("npreciouni")),
                [&line] { return line.npreciouni; },
                [&entry](const Value& price) { entry.enterPrice(price.number()); }),
            bound(
                numero("ndescuento", "% Descuento", "999.99").width(8).enabledIf(on("ndescuento")),
                [&line] { return line.ndescuento; },
                [&entry](const Value& percent) { entry.enterDiscountPercent(percent.number()); }),
            bound(
                numero("nmontodes", "Monto Descuento", amountMask).width(13).enabledIf(on("nmontodes")),
                [&line] { return line.nmontodes; },
                [&entry](const Value& amount) { entry.enterDiscountAmount(amount.number()); }),
            bound(numero("nimpuestos", "% Impuestos", "999.99").width(8).readOnly(),
                  [&line] { return line.nimpuestos; }),
            bound(numero("nmtoimpues", "Monto Impuestos", amountMask).width(13).readOnly(),
                  [&line] { return line.nmtoimpues; }),
            bound(numero("npreciotot", "Total", amountMask).width(14).readOnly(), [&line] { return line.npreciotot; }),
            shownIf(shown("npreciocos"), bound(numero("npreciocos", "Costo", amountMask).width(13).readOnly(),
                                               [&line] { return line.npreciocos; })),
            bound(
                combos("ccodoperac", "Tipo de operación").width(22).enabledIf(on("ccodoperac")),
                [&line] { return line.ccodoperac; },
                [&entry](const Value& code) { entry.chooseOperation(code.text()); }),
            bound(check_si_no("cmaneexist", "Maneja existencia").readOnly(),
                  [&line] { return Value(line.cmaneexist ? "S" : "N"); }),
            stretch(),
            line_commands({.mode = [&entry] { return entry.lineMode(); },
                           .nuevo = [this] { nuevoItem(); },
                           .salvar = [this] { nuevoItem(); },
                           .modificar = [this] { modificarItem(); },
                           .revertir = [this] { modificarItem(); },
                           .borrar = [this] { borrarItem(); },
                           .nuevoEnabled = on("cmdNuevoItem"),
                           .modificarEnabled = on("cmdModificaItem"),
                           .borrarEnabled = on("cmdBorraItem"),
                           .nuevoName = "cmdNuevoItem",
                           .modificarName = "cmdModificaItem",
                           .borrarName = "cmdBorraItem",
                           // From the grid Ins adds a line, M opens the selected one and Supr deletes it.
                           .nuevoKeys = {{Qt::Key_F6}, {.key = Qt::Key_Insert, .when = editing, .focus = "grdDetalle"}},
                           .modificarKeys = {{.key = Qt::Key_M, .when = editing, .focus = "grdDetalle"}},
                           .borrarKeys = {{.key = Qt::Key_Delete, .focus = "grdDetalle"}}})}};
}

// Builds the totals, the search option and the document's buttons. Buttons for optional features,
// such as the deposit, take part only when the entry shows them.
Item OrderForm::footer() {
    OrderEntry& entry = *entry_;
    const OrderHeader& head = entry.header();
    // A shorthand for a read-only amount. The getter is taken by value and moved into the field,
    // so it does not depend on anything local to this helper.
    const auto total = [](const char* name, const char* label, std::function<Value()> get) {
        return bound(numero(name, label, amountMask).width(15).readOnly(), std::move(get));
    };
    // The bar gets the entry's enabled test, keyed by control name. That is why no button made
    // through bar adds an enabledIf here, and why renaming one of them also changes the name the
    // entry is asked about.
    const DocumentCommands bar([&entry](const QString& control) { return entry.enabled(control); });
    const auto editing = [&entry] { return entry.mantenimiento() != 0; };
    // Limits the keys F5 and F4 of the document and not its buttons. While a line is open, F5 does
    // not reach nuevo(), so the key cannot save the order with a line half entered.
    const auto noLine = [&entry] { return entry.lineMode() == LineMode::None; };
    return Across{
        // In two columns, so that the buttons of an order that waits for its deposit fit beside them.
        Group("MONTOS TOTALES DEL PEDIDO",
              Fields({total("nmontoneto", "Monto Neto", [&head] { return head.nmontoneto; }),
                      total("nmontodesc", "Descuento", [&head] { return head.nmontodesc; }),
                      total("nmontoimpu", "Impuestos", [&head] { return head.nmontoimpu; }),
                      bound(numero("nmontotota", "Monto Total", amountMask).readOnly().large(16).width(16),
                            [&head] { return head.nmontotota; })},
                     2)),
        stretch(),
        Down{hint("F5 Nuevo o salvar · F4 Modificar o revertir · F6 Nuevo o salvar la línea · F2 Cliente\n"
                  "F4 Producto · Supr borra la línea · F3 Buscar · Ctrl+P Imprimir · F9 Anular · Esc Salir"),
             shownIf([this] { return entry_->shown("chkPendiente"); },
                     bound(
                         check_si_no("chkPendiente", "En la búsqueda mostrar solo pedidos en estado pendiente"),
                         [this] { return Value(entry_->pendingOnly() ? "S" : "N"); },
                         [this](const Value& ticked) { entry_->tickPendingOnly(ticked.yes()); })),
             stretch(),
             Buttons{
                 bar.following(Command::New,
                               {.name = "cmdNuevo", .action = [this] { nuevo(); }, .keys = {{Qt::Key_F5, noLine}}},
                               {.editing = editing, .tip = [this] { return entry_->newTooltip(); }}),
                 // F4 searches the product while a line is entered.
                 bar.following(
                     Command::Modify,
                     {.name = "cmdModificar", .action = [this] { modificar(); }, .keys = {{Qt::Key_F4, noLine}}},
                     {.editing = editing, .tip = [this] { return entry_->modifyTooltip(); }}),
                 shownIf([this] { return entry_->shown("cmddeposito"); },
                         comando("cmddeposito", "Aplicar &Depósito a Pedido", [this] { entry_->applyDeposit(); })),
                 shownIf([this] { return entry_->shown("Comando1"); },
                         comando("Comando1", "Pedidos &repetitivos", [this] { this->workspace.doform("fafppedid4"); })),
                 shownIf([this] { return entry_->shown("Botonprocesa1"); },
                         comando("Botonprocesa1", {}, [this] { this->workspace.doform("fafppediex"); })
                             .icon("file-earmark-spreadsheet")
                             .tip("Carga de pedidos desde Excel")
                             .key(Qt::CTRL | Qt::Key_I)),
                 bar(Command::Search, {"cmdBuscar", [this] { buscar(); }, "Buscar", Qt::Key_F3}),
                 bar(Command::Print, {"cmdImprimir", [this] { imprimirPedido(session, entry_->header()); }, "Imprimir",
                                      Qt::CTRL | Qt::Key_P}),
                 comando("cmdprovee", "&Imprimir proforma de proveedores",
                         [this] { imprimirProformaProveedores(session, entry_->header()); }),
                 bar(Command::Void, {.name = "cmdAnular",
                                     .action = [this] { entry_->anular(); },
                                     .tip = "Anula el pedido seleccionado actualmente",
                                     .key = Qt::Key_F9,
                                     .icon = "x-octagon"}),
                 bar.exit("Salir de la Aplicación")}}};
}

// Adds the search keys that depend on the state of the entry. They open the same searches as the
// buttons beside the fields.
void OrderForm::bindKeys() {
    OrderEntry& entry = *entry_;
    // F2 needs an order under entry and no open line, so the customer is not changed from the
    // keyboard in the middle of a line.
    bind({Qt::Key_F2, [this] { searchClient(); },
          [&entry](Form&) { return entry.mantenimiento() != 0 && entry.lineMode() == LineMode::None; }});
    // Shares F4 with cmdModificar, whose key works only while no line is open. This one follows
    // the product field: it acts when cnumproduc can be typed into.
    bind({Qt::Key_F4, [this] { searchProduct(); }, [&entry](Form&) { return entry.enabled("cnumproduc"); }, false});
}

// The entry's nuevo() both starts an order and saves the one under entry. The state is read before
// the call, since it decides where the focus goes and the call is expected to change it.
void OrderForm::nuevo() {
    // F5 can be pressed with the cursor still in a field, and its text has to reach the entry
    // before the order is saved.
    commitField();
    if (entry_->mantenimiento() == 0) {
        entry_->nuevo();
        focus("cidasociad");
        return;
    }
    // Here the call saves. If it throws, the focus is not moved to the New button.
    entry_->nuevo();
    focus("cmdNuevo");
}

void OrderForm::modificar() {
    entry_->modificar();
    // Tested after the call, unlike in nuevo(): 0 means that the modification was just given up,
    // any other value that one was just opened.
    focus(entry_->mantenimiento() == 0 ? "cmdNuevo" : "cidasociad");
}

// Opens a new line when none is open, and otherwise saves the open one, whether it was new or
// being modified.
void OrderForm::nuevoItem() {
    if (entry_->lineMode() == LineMode::None) {
        entry_->nuevoItem();
        focus("ccodbodega");
        return;
    }
    // Needed only when saving: the value under the cursor, such as a discount just typed, must be
    // in the entry's line before the line is stored.
    commitField();
    entry_->nuevoItem();
    // Done at once and not left to the refresh, so that the saved line is already in the grid when
    // the focus arrives there.
    showLines();
    focus("grdDetalle");
}

void OrderForm::modificarItem() {
    // Remembered before the call, because modificarItem() opens a line or closes the open one. A
    // line that was open sends the focus back to the grid, and one just opened starts at the
    // quantity. No field is committed, as reverting drops what was typed.
    const bool open = entry_->lineMode() != LineMode::None;
    entry_->modificarItem();
    focus(open ? "grdDetalle" : "ncantidad");
}

void OrderForm::borrarItem() {
    // The entry reports whether a line was really removed. If not, grid and focus stay where they
    // are.
    if (entry_->borrarItem()) {
        showLines();
        focus("grdDetalle");
    }
}

// The tick for pending orders counts only while its box is on screen. With the box hidden, orders
// of every state are listed even if pendingOnly() is true.
void OrderForm::buscar() {
    if (const std::optional<Row> row =
            lookUp(workspace, orderLookup(entry_->shown("chkPendiente") && entry_->pendingOnly()))) {
        // Loads by order number. If this throws, the grid and the focus are left alone.
        entry_->cargar_pedido(row->text("cnumpedido"));
        showLines();
        focus("grdDetalle");
    }
}

// The picked code goes through enterClient, as a typed one does. The focus then skips the name and
// lands on the credit line.
void OrderForm::searchClient() {
    if (const std::optional<Row> row = lookUp(workspace, customerLookup(session))) {
        entry_->enterClient(pickedCustomer(*row).code);
        focus("ccodigolin");
    }
}

// Called both by the field's setter and when the cursor leaves the list, so the entry may be told
// the same credit line twice in a row.
void OrderForm::chooseCreditLine() {
    Field& line = (*this)["ccodigolin"];
    // Passes the code and also the caption on display, which only the combo box itself can give.
    // The cast yields null for any other kind of editor, so ccodigolin has to stay a combo box.
    entry_->chooseCreditLine(line.text(), qobject_cast<QComboBox*>(&line.editor())->currentText());
}

// The only way to set the seller from this screen, since its field is read-only. Closing the list
// without a choice changes nothing.
void OrderForm::searchSeller() {
    if (const std::optional<Row> row = lookUp(workspace, sellerLookup()))
        entry_->pickSeller(row->text("ccodigousu"));
}

void OrderForm::searchProduct() {
    // The warehouse of the current line narrows the list. While none is chosen the code is empty,
    // and productLookup() leaves the warehouse condition out.
    if (const std::optional<Row> row = lookUp(workspace, productLookup(entry_->line().ccodbodega))) {
        entry_->enterProduct(row->text("cnumproduc"));
        // A picked product sends the cursor on to the price, past the description.
        focus("npreciouni");
    }
}

// Copies the lines into the grid and then the entry's selection. The rows go first, because a line
// just added has no row to select until then.
void OrderForm::showLines() {
    Grid& grid = control<Grid>("grdDetalle");
    if (Table rows = gridRows(entry_->lines()); rows != grid.rows())
        grid.setRows(std::move(rows));
    // Moves the cursor only when it differs from the entry's selection. Moving it calls selectLine
    // through onMove, so the test keeps grid and entry from answering each other without need.
    if (const std::optional<qsizetype> selected = entry_->selectedLine(); selected && *selected != grid.currentRow())
        grid.setCurrentRow(*selected);
}

// The operation types belong to the current line, so the list has to be renewed when the line
// changes and not just once when the screen is built.
void OrderForm::showOperationTypes() {
    Field& types = (*this)["ccodoperac"];
    const Table& rows = entry_->line().operationTypes;
    // A line without operation types gets the single choice "Ninguno" with code "00", so the list
    // is not left empty.
    const Choices choices = rows.empty() ? Choices{{"Ninguno", "00"}} : choicesOf(rows);
    // Sets the choices only when their codes differ, as this runs at each refresh. The sizes are
    // compared first because std::equal takes just the start of the second list and would read
    // past its end if that were shorter. Captions are not compared: the same codes with new
    // captions count as unchanged.
    if (choices.size() != types.rules().choices.size() ||
        !std::equal(choices.begin(), choices.end(), types.rules().choices.begin(),
                    [](const Choice& a, const Choice& b) { return a.value == b.value; }))
        types.setChoices(choices);
}

} // namespace nivar
