#include "quicksale/ui/quick_sale_form.h"

#include "forms/cash_count_dialog.h"
#include "forms/grid.h"
#include "forms/lookup_buttons.h"
#include "forms/lookup_dialog.h"
#include "quicksale/quick_print.h"
#include "quicksale/ui/quick_sale_dialogs.h"

namespace nivar {
namespace {

const char* const quantityMask = "999,999.9999";
const char* const amountMask = "999,999,999.99";
const char* const totalMask = "99,999,999,999.99";

Table gridRows(const std::vector<InvoiceLine>& lines) {
    Table rows({"ncantidad", "cnumproduc", "cdescprodu", "cunimedida", "npreciouni", "ndescuento", "npreciotot",
                "cdesbodega"});
    for (const InvoiceLine& line : lines) {
        rows.add({line.ncantidad, line.cnumproduc, line.cdescprodu, line.cunimedida, line.npreciouni, line.ndescuento,
                  line.npreciotot, line.cdesbodega});
    }
    return rows;
}

QuickSignOn signedOn(Workspace& workspace) {
    const std::optional<QuickSignOn> chosen = fafpcajrap(workspace);
    if (!chosen)
        throw Refusal();
    return *chosen;
}

} // namespace

QuickSaleForm::QuickSaleForm(Workspace& workspace) : Form(workspace, "fafpfacrap", "Ventas de Contado") {
    const QuickSignOn signOn = signedOn(workspace);
    setWindowTitle("Facturación (Caja -> " + signOn.ccodigocaj + "-" + signOn.cnombrecaj + ")");
    sale_ = std::make_unique<QuickSale>(startQuickSale(session, signOn));
    // Taken only once every setting is read; a register that another workstation took meanwhile is refused.
    claim_.emplace(session, signOn.ccodigocaj);
    period_ = cargar_saldo(session, *sale_);
    lines_ = std::make_unique<QuickLines>(session, *sale_);
    line_.ncantidad = 0;
    draft_.customer.cnombrecli = cashSale;

    onRefresh([this] { showState(); });
    setBody(Down{header(), lineEntry(),
                 cuadricula("grdDetalle",
                            {{"ncantidad", "Cantidad", 90, "999,999,999.9999"},
                             {"cnumproduc", "Producto", 130},
                             {"cdescprodu", "Descripción", 300},
                             {"cunimedida", "Unidad", 60},
                             {"npreciouni", "Precio Unitario", 110, amountMask},
                             {"ndescuento", "% Descuento", 80, "99.99"},
                             {"npreciotot", "Total", 110, amountMask},
                             {"cdesbodega", "Bodega", 140}},
                            8),
                 totals()});
    bindKeys();
    if (auto* search = (*this)["cidasociad"].editor().findChild<QAction*>()) {
        search->setObjectName("Buscasocio1");
        search->setToolTip("Busca el cliente (F2)");
    }
    if (auto* search = (*this)["cnumproduc"].editor().findChild<QAction*>()) {
        search->setObjectName("cmdProducto");
        search->setToolTip("Buscar F4");
    }
    focus("ncantidad");
}

QuickSaleForm::~QuickSaleForm() = default;

void QuickSaleForm::closing() {
    claim_.reset();
}

void QuickSaleForm::moveEvent(QMoveEvent* event) {
    Form::moveEvent(event);
    // The window is kept clear of the very top of the desktop.
    constexpr int topMargin = 4;
    if (isWindow() && y() < topMargin)
        move(x(), topMargin);
}

Action QuickSaleForm::does(std::function<void()> work) {
    return [this, work] {
        changed_ = true;
        work();
    };
}

Item QuickSaleForm::header() {
    return Group("Venta",
                 Strip{fecha("dfechacrea", "Fecha").readOnly().initially(session.workDate()),
                       campo("cidasociad", "Cliente")
                           .width(16)
                           .upperCase()
                           .search(does([this] { searchCustomer(); }), Qt::Key_F2)
                           .onLeave(does([this] { enterCustomer((*this)["cidasociad"].text()); })),
                       campo("cnombrecli", "Nombre")
                           .wide()
                           .upperCase()
                           .maxLength(200)
                           .enabledIf([this] { return draft_.customer.cidasociad.isEmpty(); })
                           .onLeave(does([this] { draft_.customer.cnombrecli = (*this)["cnombrecli"].text(); }))});
}

Item QuickSaleForm::lineEntry() {
    const auto discounts = [this] { return sale_->cpermidesc; };
    const auto typed = [this](const QString& name, std::function<void(const Value&)> rule) {
        return does([this, name, rule] { rule((*this)[name].value()); });
    };
    return Group(
        "Producto",
        Down{Strip{
                 numero("ncantidad", "Cantidad", quantityMask)
                     .width(12)
                     .onLeave(typed("ncantidad", [this](const Value& v) { lines_->enterQuantity(line_, v.number()); })),
                 campo("cnumproduc", "Producto")
                     .width(18)
                     .upperCase()
                     .maxLength(15)
                     .search(does([this] { searchProduct(); }), Qt::Key_F4)
                     .onLeave(typed("cnumproduc", [this](const Value& v) { lines_->enterCode(line_, v.text()); })),
                 campo("cdescprodu", "Nombre del Producto").wide().readOnly()},
             Strip{
                 campo("clote", "Lote:").width(14).readOnly(), fecha("dfechavenc", "Fecha de Vencimiento:").readOnly(),
                 numero("npreciouni", "Precio Unitario", amountMask)
                     .width(13)
                     .enabledIf([this] { return line_.priceEditable; })
                     .onLeave(typed("npreciouni", [this](const Value& v) { lines_->enterPrice(line_, v.number()); })),
                 numero("ndescuento", "% Descuento", "99.99")
                     .width(8)
                     .enabledIf(discounts)
                     .onLeave(typed("ndescuento", [this](const Value& v) { lines_->enterPercent(line_, v.number()); })),
                 numero("nmontodes", "Monto Descuento", amountMask)
                     .width(12)
                     .enabledIf(discounts)
                     .onLeave(typed("nmontodes", [this](const Value& v) { lines_->enterAmount(line_, v.number()); })),
                 numero("npreciotot", "Total", amountMask).width(13).readOnly(), stretch(),
                 Buttons{comando("cmdguardar", "Guardar Item", does([this] { storeLine(); }))
                             .icon("plus-lg")
                             .tip("Guardar Item")}}});
}

Item QuickSaleForm::totals() {
    const auto amount = [](const QString& name, const QString& label) {
        return numero(name, label, totalMask).readOnly().width(14);
    };
    const auto seesBalances = [this] { return sale_->cversaldos; };
    return Across{
        Group("Totales", Down{Fields({amount("nmontoneto", "Monto Neto"), amount("nmontodesc", "Descuento"),
                                      amount("nmontoimpu", "Impuestos")},
                                     3),
                              Fields({numero("nmontotota", "Total", totalMask).readOnly().large(26).wide()})}),
        shownIf(seesBalances,
                Group("Saldo de la caja", Fields({shownIf([this] { return sale_->cmuessalef && sale_->cversaldos; },
                                                          amount("nsaldoefec", "Efectivo")),
                                                  amount("nsaldodocu", "Documentos")}))),
        stretch(),
        Down{hint("F2 Cliente · F4 Producto · F8 Facturar · Supr borra la línea", "lblteclas"), stretch(),
             Buttons{comando("cmdDesglose", "Desglose", [this](Form&) { countCash(); })
                         .icon("calculator")
                         .tip("Desglose de monedas")
                         .skipsValidation()
                         .enabledIf(seesBalances),
                     comando("cmdfacturar", "FACTURAR (F8)", does([this] { facturar(); }))
                         .icon("cash-coin")
                         .tip("FACTURAR (F8)")
                         .primary(),
                     comando("cmdSalir", "Salir", [this](Form&) { close(); })
                         .icon("box-arrow-right")
                         .tip("Salir de la Aplicación")
                         .key(Qt::Key_Escape)
                         .skipsValidation()}}};
}

void QuickSaleForm::bindKeys() {
    bind({Qt::Key_F2, does([this] { searchCustomer(); }), {}, false});
    bind({Qt::Key_F4, does([this] { searchProduct(); }), {}, false});
    bind({Qt::Key_F8, does([this] { facturar(); })});
    bind({Qt::Key_Delete, does([this] { deleteLine(); }),
          [this](Form&) { return focusWidget() == &control<Grid>("grdDetalle"); }});
}

void QuickSaleForm::enterCustomer(const QString& typed) {
    InvoiceCustomer& customer = draft_.customer;
    customer.cidasociad = typed.trimmed();
    if (customer.cidasociad.isEmpty()) {
        if (customer.cnombrecli.trimmed().isEmpty())
            customer.cnombrecli = cashSale;
        return;
    }
    const QString name = associateName(session, customer.cidasociad);
    if (name.isEmpty())
        customer = {};
    else
        customer.cnombrecli = name;
}

void QuickSaleForm::searchCustomer() {
    if (const std::optional<PickedCustomer> picked = buscasocio(workspace)) {
        (*this)["cidasociad"].set(picked->code);
        (*this)["cnombrecli"].set(picked->name);
        draft_.customer.cidasociad = picked->code;
        draft_.customer.cnombrecli = picked->name;
        focus("cidasociad");
    }
}

void QuickSaleForm::searchProduct() {
    const std::optional<Row> row = lookUp(workspace, productLookup(*sale_));
    if (!row)
        return;
    if (line_.ncantidad.isZero())
        line_.ncantidad = 1;
    if (!sale_->signOn.ccodbodega.isEmpty()) {
        line_.clote = row->text("clote");
        line_.dfechavenc = row->date("dfechavenc");
    }
    lines_->enterCode(line_, row->at(0).text());
    foco();
}

void QuickSaleForm::foco() {
    for (const char* name : {"npreciouni", "ndescuento", "nmontodes"}) {
        if ((*this)[name].isEditable()) {
            focus(name);
            return;
        }
    }
    focus("cmdguardar");
}

void QuickSaleForm::storeLine() {
    const std::optional<std::size_t> repeats = lines_->validar_item(line_, draft_.lines);
    lines_->salvar_item(line_, draft_.lines, repeats);
    line_.clear();
    showState();
    control<Grid>("grdDetalle").setCurrentRow(0);
    focus("ncantidad");
}

void QuickSaleForm::deleteLine() {
    const qsizetype row = control<Grid>("grdDetalle").currentRow();
    if (row < 0 || row >= qsizetype(draft_.lines.size()))
        return;
    draft_.lines.erase(draft_.lines.begin() + row);
    line_.clear();
    focus("ncantidad");
}

void QuickSaleForm::facturar() {
    commitField();
    // Always the sum of the lines: a rounded total shown after a failed save is never what is charged.
    const std::optional<CashReceipt> receipt = fafprecdin(workspace, draft_.calcular_totales().nmontotota);
    if (!receipt)
        return;
    PostedQuickSale posted;
    draft_.payments = {
        PaymentLine{.ccodformpa = "01", .nmontoreci = receipt->nmontoreci, .nmontoapli = receipt->nmontoapli}};
    try {
        validar(*sale_, period_, draft_);
        posted = salvar(session, *sale_, draft_);
    } catch (...) {
        draft_.payments.clear();
        throw;
    }
    // A failed print has told the cashier, and the sale stays saved.
    imprimir(session, *sale_, posted, draft_.lines.front().ccodbodega);
    session.user.notice("Factura salvada satisfactoriamente... ");
    limpiar_datos();
    period_ = cargar_saldo(session, *sale_);
    // The dialogs have refreshed the form meanwhile.
    changed_ = true;
}

void QuickSaleForm::limpiar_datos() {
    draft_ = {};
    draft_.customer.cnombrecli = cashSale;
    line_ = {};
    (*this)["cidasociad"].set("");
    focus("ncantidad");
}

void QuickSaleForm::countCash() {
    Table balances({"ccodmoneda", "nsaldoefec"});
    balances.add({sale_->ccodmoneda, period_.balances.cash});
    const CashCountRequest request{
        .ccodigocaj = sale_->ccodigocaj(), .cur_saldos = balances, .prp_mostrarsald = countShowsBalance(session)};
    hide();
    try {
        frmdesgmoneda(workspace, request);
    } catch (...) {
        show();
        throw;
    }
    show();
}

void QuickSaleForm::showState() {
    if (!sale_ || !std::exchange(changed_, false))
        return;
    const auto show = [this](const QString& name, const Value& value) {
        if (Field& field = (*this)[name]; field.value() != value)
            field.set(value);
    };
    const InvoiceTotals totals = draft_.calcular_totales();
    show("cidasociad", draft_.customer.cidasociad);
    show("cnombrecli", draft_.customer.cnombrecli);
    show("ncantidad", line_.ncantidad);
    show("cnumproduc", line_.cnumproduc);
    show("cdescprodu", line_.cdescprodu);
    show("clote", line_.clote);
    show("dfechavenc", line_.dfechavenc);
    show("npreciouni", line_.npreciouni);
    show("ndescuento", line_.ndescuento);
    show("nmontodes", line_.nmontodes);
    show("npreciotot", line_.npreciotot);
    show("nmontoneto", totals.nmontoneto.rounded(2));
    show("nmontodesc", totals.nmontodesc);
    show("nmontoimpu", totals.nmontoimpu);
    show("nmontotota", totals.nmontotota);
    show("nsaldoefec", period_.balances.cash);
    show("nsaldodocu", period_.balances.documents);
    Grid& grid = control<Grid>("grdDetalle");
    if (Table rows = gridRows(draft_.lines); rows != grid.rows())
        grid.setRows(std::move(rows));
}

} // namespace nivar
