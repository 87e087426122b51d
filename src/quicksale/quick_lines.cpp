/*
 * Fills, totals, checks and stores the line being typed on a quick sale, held in a QuickLineEntry
 * that the caller owns. enterCode loads the product with its lot, stock, cost and price; the other
 * enter methods change one value and total the line again. validar_item then refuses what cannot
 * be sold and finds the stored line that the entry repeats. Its answer is an index, so salvar_item
 * must get it with the same unchanged lines. recalcular_precios works apart from the entry, on
 * lines already stored.
 */
#include "quicksale/quick_lines.h"

#include "base/texts.h"
#include "catalog/sale_price.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "db/dialect.h"
#include "sales/entry/code_reading.h"
#include "sales/line_amounts.h"
#include "stock/costing.h"

namespace nivar {
namespace {

constexpr int descriptionWidth = 200;

QString unquoted(const QString& text) {
    return withoutQuotes(text).left(descriptionWidth);
}

/// Refuses the line's product or quantity: the keys typed behind the refusal are the next item's.
void refuseTheLineIf(bool condition, const Message& message, const QString& field) {
    if (condition)
        throw Refusal(message).at(field).ofALine();
}

} // namespace

// Both values are copied before the reset, which wipes the whole entry. enterCode empties the code
// first and then passes keep, so after a refusal only the typed quantity survives.
void QuickLineEntry::clear(bool keep) {
    const Decimal quantity = ncantidad;
    const QString code = cnumproduc;
    *this = {};
    ncantidad = keep ? quantity : Decimal(1);
    if (keep)
        cnumproduc = code;
}

// Compares in the form that salvar_item stores: lot trimmed, price at two decimals, description
// without quotes and cut to width. A loaded price of 12.3456 is stored as 12.35 and would never
// match unrounded. No match gives nullopt.
std::optional<std::size_t> repeatedLine(const std::vector<InvoiceLine>& lines, const QuickLineEntry& line,
                                        const QString& warehouse) {
    const QString description = unquoted(line.cdescprodu);
    for (std::size_t place = 0; place < lines.size(); ++place) {
        const InvoiceLine& stored = lines[place];
        if (stored.ccodbodega == warehouse && same(stored.cnumproduc, line.cnumproduc) &&
            same(stored.clote, line.clote.trimmed()) && stored.npreciouni == line.npreciouni.rounded(2) &&
            stored.ndescuento == line.ndescuento && stored.cdescprodu == description)
            return place;
    }
    return std::nullopt;
}

Lookup productLookup(const QuickSale& sale) {
    // Without a warehouse stockOf gives zero and validar_item refuses a product that keeps stock,
    // so only the others are offered.
    if (sale.signOn.ccodbodega.isEmpty()) {
        return {.title = "Buscar producto",
                .source = "inproducto p",
                .columns = {{"p.cnumproduc", "Código del producto", 120},
                            {"p.cnomproduc", "Descripción del producto", 350}},
                .filter = "p.cpermventa = 'S' and p.cmaneexist = 'N'"};
    }
    // A lot without a date counts as expiring tomorrow.
    return {.title = "Buscar producto",
            .source = "inexistenc e join inproducto p on p.cnumproduc = e.cnumproduc",
            .columns = {{"e.cnumproduc", "Código del producto", 120},
                        {"p.cnomproduc", "Descripción del producto", 290},
                        {"e.nexistenci", "Existencia", 75, "99,999,999.9999"},
                        {"e.clote"},
                        {"coalesce(e.dfechavenc, " + dialect::plusDays(dialect::dayOf(dialect::now()), "1") +
                         ") as dfechavenc"}},
            .filter = Sql("e.ccodbodega = :warehouse and p.cpermventa = 'S' and p.cmaneexist = 'S' and "
                          "e.nexistenci > 0",
                          {{"warehouse", sale.signOn.ccodbodega}})};
}

void QuickLines::enterCode(QuickLineEntry& line, const QString& typed) const {
    if (typed.trimmed().isEmpty()) {
        line.cnumproduc.clear();
        line.clear(true);
        return;
    }
    // Padded before loading, because cargar_producto searches for the code exactly as it stands in
    // the line.
    line.cnumproduc = paddedProductCode(typed.trimmed());
    try {
        cargar_producto(line);
    } catch (const Refusal&) {
        // The entry may be half loaded when the refusal comes, so it is wiped before the message
        // travels on.
        line.cnumproduc.clear();
        line.clear(true);
        throw;
    }
}

// Expects a padded code and a quantity other than zero, since the cost is divided by it; clear()
// starts a new entry at 1.
void QuickLines::cargar_producto(QuickLineEntry& line) const {
    const std::optional<Row> product =
        session_.db.orSay(stop("{error}"))
            .row("select cnomproduc, cunimedida, npreciouni, cmaneexist, nimpuestos, ctipvaluac, cnumserie, "
                 "cmodipreci, cexistlote from inproducto where cnumproduc = :code and cpermventa = 'S'",
                 {{"code", line.cnumproduc}});
    refuseTheLineIf(!product, stop("El producto seleccionado no existe, no admite ventas ó "), "cnumproduc");

    // For a product without stock, its own npreciouni serves as the cost from which precioventa
    // works.
    Decimal cost = product->number("npreciouni");
    const bool keepsStock = product->yes("cmaneexist");
    if (keepsStock) {
        const Decimal total = getcosto(session_, {.product = line.cnumproduc,
                                                  .quantity = line.ncantidad,
                                                  .warehouse = sale_.signOn.ccodbodega,
                                                  .lot = line.clote.trimmed(),
                                                  .valuation = product->text("ctipvaluac")});
        refuseTheLineIf(total <= 0, stop("No fue posible obtener el precio de costo del producto seleccionado"),
                        "cnumproduc");
        // getcosto answers for the whole quantity: a total of 30 for 4 units is a unit cost of
        // 7.5.
        cost = total / line.ncantidad;
    }
    line.cdescprodu = product->text("cnomproduc").trimmed();
    line.cunimedida = product->text("cunimedida");
    // Four decimals are kept while the line is typed; salvar_item rounds the stored price to two.
    line.npreciouni =
        precioventa(session_, line.cnumproduc, sale_.signOn.ccodtipcli, cost, sale_.ccodmoneda).rounded(4);
    line.cexistlote = product->yes("cexistlote");
    if (line.cexistlote)
        cargar_lote(line);
    // Read after cargar_lote, which may just have chosen the lot that the stock is counted by.
    line.nexistenci = stockOf(line);
    line.nimpuestos = product->number("nimpuestos");
    line.cmaneexist = keepsStock;
    line.npreciocos = cost;
    line.askserial = product->yes("cnumserie");
    line.priceEditable = product->yes("cmodipreci");
    total_linea(line);
}

// Picks by lot code, not by expiry: of lots A2 and B1 with stock, A2 is proposed even if B1
// expires first. A lot already given keeps the expiry that the entry holds.
void QuickLines::cargar_lote(QuickLineEntry& line) const {
    if (line.clote.trimmed().isEmpty()) {
        session_.db.attempt([&] {
            const std::optional<Row> lot =
                session_.db.row("select clote, dfechavenc from inexistenc where ccodbodega = :warehouse and "
                                "cnumproduc = :code and nexistenci > 0 order by clote",
                                {{"warehouse", sale_.signOn.ccodbodega}, {"code", line.cnumproduc}});
            // Leaves only the lambda: the lot stays empty and the stock is still read below.
            if (!lot)
                return;
            line.clote = lot->text("clote");
            // A lot without a date counts as expiring tomorrow.
            line.dfechavenc =
                (*lot)["dfechavenc"].isNull() ? serverNow(session_).date().addDays(1) : lot->date("dfechavenc");
        });
    }
    line.nexistenci = stockOf(line);
}

Decimal QuickLines::stockOf(const QuickLineEntry& line) const {
    if (sale_.signOn.ccodbodega.isEmpty())
        return {};
    return existencia(session_, sale_.signOn.ccodbodega, line.cnumproduc, line.clote.trimmed());
}

void QuickLines::total_linea(QuickLineEntry& line, QuickDiscount leads) const {
    // The namespace is needed, or the name would find this method and not the free function. The
    // amount is handed over only when it leads. Both discount fields are written back afterwards,
    // so they agree with each other and with the tax and total.
    const LineAmounts amounts = nivar::total_linea(
        {.quantity = line.ncantidad,
         .price = line.npreciouni,
         .discountPercent = line.ndescuento,
         .discountAmount = leads == QuickDiscount::Amount ? std::optional(line.nmontodes) : std::nullopt,
         .taxPercent = line.nimpuestos},
        {.mode = sale_.credondeo, .installation = session_.installation(), .percentDecimals = 2});
    line.ndescuento = amounts.discountPercent;
    line.nmontodes = amounts.discount;
    line.nmtoimpues = amounts.tax;
    line.npreciotot = amounts.total;
}

// The caller judges the value and this method acts on the verdict. The typed value stands in the
// field while the notice is shown; the replacement goes in before the line is totalled.
void QuickLines::enterValue(QuickLineEntry& line, Decimal QuickLineEntry::*field, Decimal value, bool possible,
                            const QString& notice, Decimal replacement, QuickDiscount leads) const {
    line.*field = value;
    if (!possible) {
        session_.user.notice(notice);
        line.*field = replacement;
    }
    total_linea(line, leads);
}

// A quantity of -2 becomes 1. Only the totals follow: the unit cost and the price stay as
// cargar_producto set them.
void QuickLines::enterQuantity(QuickLineEntry& line, Decimal quantity) const {
    enterValue(line, &QuickLineEntry::ncantidad, quantity, quantity > 0, "Cantidad incorrecta", 1);
}

void QuickLines::enterPrice(QuickLineEntry& line, Decimal price) const {
    enterValue(line, &QuickLineEntry::npreciouni, price, price > 0, "Precio incorrecto,", 1);
}

void QuickLines::enterPercent(QuickLineEntry& line, Decimal percent) const {
    enterValue(line, &QuickLineEntry::ndescuento, percent, percent >= 0 && percent < 100, "Descuento incorrecto", 0);
}

void QuickLines::enterAmount(QuickLineEntry& line, Decimal amount) const {
    enterValue(line, &QuickLineEntry::nmontodes, amount, amount >= 0, "Descuento incorrecto", 0, QuickDiscount::Amount);
    // The amount alone does not show whether it is too large, so the percentage worked out from it
    // is checked. Outside the range, the second total runs with a percentage of 0 leading, which
    // replaces the amount as well.
    if (line.ndescuento < 0 || line.ndescuento >= 100) {
        line.ndescuento = 0;
        total_linea(line);
    }
}

// The repeated line is sought before the checks but answered only once all have passed. The order
// of the refusals decides which field is named when several are wrong.
std::optional<std::size_t> QuickLines::validar_item(QuickLineEntry& line, const std::vector<InvoiceLine>& lines) const {
    const QString& warehouse = sale_.signOn.ccodbodega;
    const std::optional<std::size_t> repeats = repeatedLine(lines, line, warehouse);
    // Stock is held per lot, so a lot is checked against what this sale already takes of that lot.
    Decimal inSale = line.ncantidad;
    // The price plays no part here, unlike in repeatedLine: with 10 in stock and stored lines of 4
    // and 3 at different prices, an entry of 5 makes 12 and is refused.
    for (const InvoiceLine& stored : lines) {
        if (stored.ccodbodega == warehouse && same(stored.cnumproduc, line.cnumproduc) &&
            same(stored.clote, line.clote.trimmed()))
            inSale += stored.ncantidad;
    }
    // The lot may have changed since the product was loaded, so its stock is read again.
    if (!line.clote.trimmed().isEmpty())
        line.nexistenci = stockOf(line);

    refuseTheLineIf(line.cnumproduc.isEmpty(), stop("Debe seleccionar un producto"), "cnumproduc");
    refuseTheLineIf(line.ncantidad <= 0, stop("La cantidad de producto es incorrecta"), "ncantidad");
    refuseTheLineIf(line.cmaneexist && inSale > line.nexistenci,
                    stop("La cantidad de producto excede la existencia en la bodega respectiva"), "ncantidad");
    refuseTheLineIf(line.npreciouni <= 0, stop("El precio del producto debe ser mayor que cero"), "cnumproduc");
    // A lot that expires on the work date itself is sold without a question.
    if (!line.clote.trimmed().isEmpty() && line.dfechavenc.isValid() && line.dfechavenc < session_.workDate()) {
        refuseIf(!session_.user.confirm("El producto se encuentra vencido , desea continuar ?.",
                                        "Control de Vencimiento.", Answer::No),
                 Message());
    }
    // The product is asked about decimals only for a quantity such as 2.5; 2.00 passes without a
    // query.
    if (line.ncantidad != line.ncantidad.truncated()) {
        const Value whole =
            session_.db.orSay(stop("{error}", "Error"))
                .value("select cdecimales from inproducto where cnumproduc = :code", {{"code", line.cnumproduc}});
        refuseTheLineIf(whole.text() == u"N",
                        stop("El producto seleccionado no admite decimales en la cantidad a facturar.", "Error"),
                        "ncantidad");
    }
    return repeats;
}

void QuickLines::salvar_item(QuickLineEntry& line, std::vector<InvoiceLine>& lines,
                             std::optional<std::size_t> repeats) const {
    // The caller's entry is changed: the number joins its description, and askserial is cleared so
    // that storing the same entry again does not ask twice. A cancelled question still adds the
    // mark, with nothing after it.
    if (line.askserial) {
        const std::optional<QString> serial =
            session_.user.input({.label = "Digite el número de serie del producto:", .title = "Número de serie"});
        line.cdescprodu += " #" + serial.value_or(QString()).trimmed();
        line.askserial = false;
        // A numbered unit stands on a line of its own.
        repeats.reset();
    }
    // Two units for 20.00 added to three for 30.00 leave one line of five for 50.00. The unit
    // price, percentage and unit cost stay those of the stored line.
    if (repeats) {
        InvoiceLine& stored = lines[*repeats];
        stored.ncantidad += line.ncantidad;
        stored.npreciotot += line.npreciotot;
        stored.nmtoimpues += line.nmtoimpues;
        stored.nmontodesc += line.nmontodes;
        return;
    }
    lines.push_back({.cnumproduc = line.cnumproduc,
                     .cdescprodu = unquoted(line.cdescprodu),
                     .cunimedida = line.cunimedida,
                     .ncantidad = line.ncantidad,
                     .npreciouni = line.npreciouni.rounded(2),
                     .ndescuento = line.ndescuento.rounded(2),
                     .nmontodesc = line.nmontodes.rounded(2),
                     .nmtoimpues = line.nmtoimpues.rounded(2),
                     .npreciotot = line.npreciotot.rounded(2),
                     .nmontocost = line.npreciocos.rounded(2),
                     .ccodbodega = sale_.signOn.ccodbodega,
                     .cdesbodega = sale_.signOn.cdesbodega,
                     .clote = line.clote.trimmed(),
                     .ccodcentro = sale_.prp_centrocosto,
                     .cmaneexist = line.cmaneexist,
                     .cexistlote = line.cexistlote});
}

// Keeps each line's discount percentage and works out the amount anew. The query does not ask for
// cpermventa, so a line whose product has since been closed to sales is still priced.
void QuickLines::recalcular_precios(std::vector<InvoiceLine>& lines) const {
    for (InvoiceLine& line : lines) {
        const std::optional<Row> product =
            session_.db.orSay(stop("{error}"))
                .row("select cunimedida, cmaneexist, nimpuestos, ctipvaluac from inproducto where cnumproduc = :code",
                     {{"code", line.cnumproduc}});
        refuseIf(!product, stop("El producto seleccionado no existe"));
        const Decimal total = getcosto(session_, {.product = line.cnumproduc,
                                                  .quantity = line.ncantidad,
                                                  .warehouse = line.ccodbodega,
                                                  .lot = line.clote,
                                                  .valuation = product->text("ctipvaluac")});
        refuseIf(total <= 0, stop("No fue posible obtener el precio de costo del producto seleccionado"));
        const Decimal cost = total / line.ncantidad;
        line.npreciouni =
            precioventa(session_, line.cnumproduc, sale_.signOn.ccodtipcli, cost, sale_.ccodmoneda).rounded(2);
        line.cunimedida = product->text("cunimedida");
        line.cmaneexist = product->yes("cmaneexist");
        line.nmontocost = cost.rounded(2);
        // With 3 units at 10.00, a 10 percent discount and 13 percent tax, net is 30.00, the
        // discount 3.00, the tax 27.00 x 13 / 100 = 3.51 and the total 30.51.
        const Decimal net = line.ncantidad * line.npreciouni;
        line.nmontodesc = (net * line.ndescuento / 100).rounded(2);
        line.nmtoimpues = ((net - line.nmontodesc) * product->number("nimpuestos") / 100).rounded(2);
        line.npreciotot = (net - line.nmontodesc + line.nmtoimpues).rounded(2);
    }
}

} // namespace nivar
