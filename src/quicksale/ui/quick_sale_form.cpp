/*
 * Shows the quick cash sale and passes the cashier's input to a QuickSaleEntry, which holds the
 * sale. The constructor signs on first, builds the entry from the answer and only then the body,
 * because the body's fields are bound to that entry. Bound fields read their value from the entry,
 * and those that can be typed in also write to it. Stored lines reach the grid through showLines,
 * which is also the refresh handler. When the entry throws a refusal, the operation stops before
 * it moves the focus.
 */
#include "quicksale/ui/quick_sale_form.h"

#include "core/session_core.h"
#include "forms/bound.h"
#include "forms/cash_count_dialog.h"
#include "forms/grid.h"
#include "forms/lookup_buttons.h"
#include "forms/lookup_dialog.h"
#include "quicksale/ui/quick_sale_dialogs.h"

namespace nivar {
namespace {

// Quantities are entered with four decimals, prices and discounts with two; the totals have room
// for two more whole digits than a line's amounts.
const char* const quantityMask = "999,999.9999";
const char* const amountMask = "999,999,999.99";
const char* const totalMask = "99,999,999,999.99";

// The column names here must match those given to grdDetalle in the constructor, and the values in
// each row must keep the order of the names. The rows keep the order of the sale's lines, so a
// grid row can serve as the index of a line when one is deleted.
Table gridRows(const std::vector<InvoiceLine>& lines) {
    Table rows({"ncantidad", "cnumproduc", "cdescprodu", "cunimedida", "npreciouni", "ndescuento", "npreciotot",
                "cdesbodega"});
    for (const InvoiceLine& line : lines) {
        rows.add({line.ncantidad, line.cnumproduc, line.cdescprodu, line.cunimedida, line.npreciouni, line.ndescuento,
                  line.npreciotot, line.cdesbodega});
    }
    return rows;
}

// Gives the constructor a sign-on or stops it: when the cashier leaves the dialog, a Refusal
// without a message is thrown, and no form comes into being without a chosen register.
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
    // Must come before setBody, since header, lineEntry and totals all dereference entry_. The
    // callback runs later, when the entry asks for the cash, and goes through this->workspace
    // because the constructor's parameter of the same name is not captured.
    entry_ = std::make_unique<QuickSaleEntry>(session, signOn,
                                              [this](Decimal amount) { return fafprecdin(this->workspace, amount); });

    // The handler looks the grid up by name when it runs, so it can be registered before the body
    // that creates the grid.
    onRefresh([this] { showLines(); });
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
    // The first action found inside the box is taken for its search button; when there is none,
    // the naming is skipped.
    if (auto* search = (*this)["cidasociad"].editor().findChild<QAction*>()) {
        search->setObjectName("Buscasocio1");
        search->setToolTip("Busca el cliente (F2)");
    }
    (*this)["cnumproduc"].nameSearchButton("cmdProducto", "Buscar el producto");
    focus("ncantidad");
}

QuickSaleForm::~QuickSaleForm() = default;

void QuickSaleForm::closing() {
    // Drops only the claim on the register. The entry itself stays with the form, because the
    // bound fields still refer to it.
    entry_->signOff();
}

void QuickSaleForm::moveEvent(QMoveEvent* event) {
    Form::moveEvent(event);
    // The window is kept clear of the very top of the desktop when it is moved there. Not as it is first shown: the
    // move that Qt reports then is none, and a place given now would keep the window from its place in the work area.
    // Nor before the window system has mapped it: what it reports then is a place that the window had on its way to
    // its own (Qt's centring, before the form's), which the window manager is still to take.
    constexpr int topMargin = 4;
    // Moving the window here raises another move event, but that one finds y at topMargin and no
    // longer below it, so a single correction is enough. A window dragged to y = 0 goes to 4 and
    // keeps its x.
    if (isWindow() && isVisible() && testAttribute(Qt::WA_Mapped) && y() < topMargin)
        move(x(), topMargin);
}

Item QuickSaleForm::header() {
    // The lambdas capture the entry object through this reference, so they remain valid after the
    // method returns, as long as entry_ is not replaced while the fields exist.
    QuickSaleEntry& entry = *entry_;
    return Group(
        "Venta",
        Strip{fecha("dfechacrea", "Fecha").readOnly().initially(session.workDate()),
              bound(
                  campo("cidasociad", "Cliente").width(16).upperCase().search([this] { searchCustomer(); }, Qt::Key_F2),
                  [&entry] { return entry.draft().customer.cidasociad; },
                  [&entry](const Value& customer) { entry.enterCustomer(customer.text()); }),
              bound(
                  campo("cnombrecli", "Nombre").wide().upperCase().maxLength(200).enabledIf([&entry] {
                      return entry.nameEditable();
                  }),
                  [&entry] { return entry.draft().customer.cnombrecli; },
                  [&entry](const Value& name) { entry.setCustomerName(name.text()); })});
}

Item QuickSaleForm::lineEntry() {
    QuickSaleEntry& entry = *entry_;
    // Refers to the entry's own line member, so the fields go on reading the current line after
    // one is stored and the next begins.
    const QuickLineEntry& line = entry.line();
    // Percent and discount amount open and close together by the sale's setting, while the unit
    // price follows a flag of the line. A product with a fixed price can therefore still take a
    // discount.
    const auto discounts = [&entry] { return entry.discountsEditable(); };
    return Group(
        "Producto",
        Down{Strip{bound(
                       numero("ncantidad", "Cantidad", quantityMask).width(12), [&line] { return line.ncantidad; },
                       [&entry](const Value& quantity) { entry.enterQuantity(quantity.number()); }),
                   bound(
                       campo("cnumproduc", "Producto")
                           .width(18)
                           .upperCase()
                           .maxLength(15)
                           .emptiedWhenRefused()
                           .staysOnEnterWhileEmpty()
                           .staysOnTabWhileEmpty()
                           .search([this] { searchProduct(); }, Qt::Key_F4),
                       [&line] { return line.cnumproduc; },
                       [&entry](const Value& code) { entry.enterCode(code.text()); }),
                   bound(campo("cdescprodu", "Nombre del Producto").wide().readOnly(),
                         [&line] { return line.cdescprodu; })},
             Strip{bound(campo("clote", "Lote:").width(14).readOnly(), [&line] { return line.clote; }),
                   bound(fecha("dfechavenc", "Fecha de Vencimiento:").readOnly(), [&line] { return line.dfechavenc; }),
                   bound(
                       numero("npreciouni", "Precio Unitario", amountMask).width(13).enabledIf([&line] {
                           return line.priceEditable;
                       }),
                       [&line] { return line.npreciouni; },
                       [&entry](const Value& price) { entry.enterPrice(price.number()); }),
                   bound(
                       numero("ndescuento", "% Descuento", "99.99").width(8).enabledIf(discounts),
                       [&line] { return line.ndescuento; },
                       [&entry](const Value& percent) { entry.enterPercent(percent.number()); }),
                   bound(
                       numero("nmontodes", "Monto Descuento", amountMask).width(12).enabledIf(discounts),
                       [&line] { return line.nmontodes; },
                       [&entry](const Value& amount) { entry.enterAmount(amount.number()); }),
                   bound(numero("npreciotot", "Total", amountMask).width(13).readOnly(),
                         [&line] { return line.npreciotot; }),
                   stretch(),
                   Buttons{comando("cmdguardar", "Guardar Item", [this] { storeLine(); })
                               .icon("plus-lg")
                               .tip("Guardar Item")}}});
}

Item QuickSaleForm::totals() {
    QuickSaleEntry& entry = *entry_;
    const auto amount = [](const QString& name, const QString& label) {
        return numero(name, label, totalMask).readOnly().width(14);
    };
    const QuickSale& sale = entry.sale();
    // Governs both the balance group and the cash count button. Inside the group the cash needs
    // cmuessalef as well, so with cversaldos alone only the documents are shown.
    const auto seesBalances = [&sale] { return sale.cversaldos; };
    // Each total field calls calcular_totales again when it is read, so the figures follow the
    // lines without being stored here. Only the net amount is rounded at this point, to two
    // decimals; the others are shown as the calculation gives them.
    return Across{
        Group("Totales",
              Down{Fields({bound(amount("nmontoneto", "Monto Neto"),
                                 [&entry] { return entry.totals().nmontoneto.rounded(2); }),
                           bound(amount("nmontodesc", "Descuento"), [&entry] { return entry.totals().nmontodesc; }),
                           bound(amount("nmontoimpu", "Impuestos"), [&entry] { return entry.totals().nmontoimpu; })},
                          3),
                   Fields({bound(numero("nmontotota", "Total", totalMask).readOnly().large(26).wide(),
                                 [&entry] { return entry.totals().nmontotota; })})}),
        shownIf(seesBalances,
                Group("Saldo de la caja", Fields({shownIf([&sale] { return sale.cmuessalef && sale.cversaldos; },
                                                          bound(amount("nsaldoefec", "Efectivo"),
                                                                [&entry] { return entry.period().balances.cash; })),
                                                  bound(amount("nsaldodocu", "Documentos"),
                                                        [&entry] { return entry.period().balances.documents; })}))),
        stretch(),
        Down{hint("F2 Cliente · F4 Producto · F8 Facturar · Supr borra la línea", "lblteclas"), stretch(),
             Buttons{comando("cmdDesglose", "Desglose", [this](Form&) { countCash(); })
                         .icon("calculator")
                         .tip("Desglose de monedas")
                         .skipsValidation()
                         .enabledIf(seesBalances),
                     comando("cmdfacturar", "FACTURAR (F8)", [this] { facturar(); })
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
    bind({Qt::Key_F2, [this] { searchCustomer(); }, {}, false});
    bind({Qt::Key_F4, [this] { searchProduct(); }, {}, false});
    bind({Qt::Key_F8, [this] { facturar(); }});
    // Bound to the grid's focus, so that Delete pressed in a text box does not remove a stored
    // line.
    bind({Qt::Key_Delete, [this] { deleteLine(); },
          [this](Form&) { return focusWidget() == &control<Grid>("grdDetalle"); }});
}

void QuickSaleForm::searchCustomer() {
    // Leaving the search without a choice changes neither the boxes nor the sale.
    if (const std::optional<PickedCustomer> picked = buscasocio(workspace)) {
        // The choice takes the place of anything half typed in either box.
        (*this)["cidasociad"].set(picked->code);
        (*this)["cnombrecli"].set(picked->name);
        entry_->pickCustomer(picked->code, picked->name);
        focus("cidasociad");
    }
}

void QuickSaleForm::searchProduct() {
    // The lookup is built from the sale at each call, so it follows the sale's current settings.
    if (const std::optional<Row> row = lookUp(workspace, productLookup(entry_->sale()))) {
        entry_->pickProduct(*row);
        foco();
    }
}

// Tries price, percent and discount amount in that order. With a fixed price and no discounts
// allowed nothing is left to type, and the focus goes straight to the button that stores the line.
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
    // A refused line throws here, so the grid is not refilled and the focus is left to the
    // refusal, which names its own field.
    entry_->storeLine();
    // The grid is filled before a row is selected, because the first item of a sale finds it empty
    // and without a row 0.
    showLines();
    control<Grid>("grdDetalle").setCurrentRow(0);
    focus("ncantidad");
}

void QuickSaleForm::deleteLine() {
    // False means no stored line at the current row, as in an empty grid; the focus then stays
    // where it was.
    if (entry_->deleteLine(control<Grid>("grdDetalle").currentRow()))
        focus("ncantidad");
}

void QuickSaleForm::facturar() {
    // F8 can arrive while a box still holds typed text that the entry has not received. Committing
    // it first lets the sale be posted with what the cashier sees.
    commitField();
    // When the cashier goes back from the cash the sale is kept and the focus does not move; only
    // a posted sale leads on to the next quantity.
    if (entry_->facturar())
        focus("ncantidad");
}

void QuickSaleForm::countCash() {
    Table balances({"ccodmoneda", "nsaldoefec"});
    // One row, in the sale's currency, with the cash balance as the entry last read it; the
    // balance is not read again for the count.
    balances.add({entry_->sale().ccodmoneda, entry_->period().balances.cash});
    const CashCountRequest request{.ccodigocaj = entry_->sale().ccodigocaj(),
                                   .cur_saldos = balances,
                                   .prp_mostrarsald = countShowsBalance(session)};
    // The form is hidden while the count is open and must come back however it ends. Without the
    // catch, an exception would leave the window hidden with its register still held.
    hide();
    try {
        frmdesgmoneda(workspace, request);
    } catch (...) {
        show();
        throw;
    }
    show();
}

void QuickSaleForm::showLines() {
    Grid& grid = control<Grid>("grdDetalle");
    // The rows are built on every call but handed over only when they differ, so a refresh that
    // changed no line leaves the grid untouched.
    if (Table rows = gridRows(entry_->draft().lines); rows != grid.rows())
        grid.setRows(std::move(rows));
}

} // namespace nivar
