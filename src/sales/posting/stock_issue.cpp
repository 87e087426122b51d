/*
 * Takes the goods of a sale out of stock and records the movement of a line. issueStock has
 * actualizar_inventarios check and move the lines one after another, keeps each result in
 * sale.issued, and has the stock written once at the end, so a refused line stops the run before
 * writeStock. recordIssue needs such a result, with the balance and cost found there.
 */
#include "base/texts.h"
#include "core/session_core.h"
#include "sales/posting/sale_posting.h"
#include "stock/sale_issue.h"

namespace nivar {
namespace {

/// Installations that sell a product shown on the web only while a stock row holds some of it.
NIVAR_QUIRK(webStockChecked, "0186");

} // namespace

std::optional<StockIssued> actualizar_inventarios(SalePosting& sale, const InvoiceLine& line) {
    StockPosting& stock = *sale.stock;
    // As the product is stored, so that messages line up.
    const auto code = [&] { return leftAligned(line.cnumproduc, 15); };
    const Row* product = stock.product(line.cnumproduc);
    refuseIf(!product, [&] {
        return stop("No se pudo consultar el producto " + code() + ", por favor verifique. (actualizar_inventarios)");
    });

    const bool managesStock = product->yes("cmaneexist");
    // Such a product does not manage stock, so its row is only looked at: with 3 on hand the sale
    // goes on and nothing moves, with zero it is refused.
    const bool webOnly = sale.session.fnc_eselcliente(webStockChecked) && product->yes("cveronline") && !managesStock;
    const StockPlace place{line.ccodbodega, line.cnumproduc, line.clote};
    const std::optional<Decimal> onHand = stock.onHand(place);
    const auto noStock = [&] {
        return stop("No hay existencias del producto " + code() +
                    ", en la bodega seleccionada. Por favor verifique. (actualizar_inventarios)");
    };
    if (managesStock || webOnly) {
        // A managed product needs a row even when the line names no warehouse. Reading the balance
        // further down relies on this.
        refuseIf(!onHand, noStock);
        refuseIf(webOnly && onHand->isZero(), noStock);
    }
    if (!managesStock || line.ccodbodega.isEmpty())
        return std::nullopt;

    // The balance without this line, for the check below and for the recorded stockBefore: selling
    // 4 out of 10 keeps 10.
    const Decimal before = *onHand;
    const std::optional<Decimal> cost = stock.move({.product = line.cnumproduc,
                                                    .quantity = line.ncantidad,
                                                    .warehouse = line.ccodbodega,
                                                    .lot = line.clote,
                                                    .valuation = product->text("ctipvaluac"),
                                                    .document = sale.posted.cnumdocume});
    // A cost of zero passes; a missing or negative one is refused.
    refuseIf(!cost || *cost < 0, [&] {
        return stop("No fue posible obtener el precio de costo del producto " + code() +
                    " con ese tipo de valuación, por favor verifique. (actualizar_inventarios)");
    });
    // Selling exactly what is there passes: 4 on hand cover 4, but not 5.
    refuseIf(before < line.ncantidad, [&] {
        return Message("La cantidad existente en inventarios del producto : " + code() + " no es suficiente ",
                       Icon::Stop);
    });
    return StockIssued{.before = before, .cost = *cost};
}

void issueStock(SalePosting& sale) {
    // Entry i of issued belongs to line i of the draft, so a line that moves nothing still adds an
    // empty entry, and a repeated call must start from an empty list.
    sale.issued.clear();
    for (const InvoiceLine& line : sale.draft.lines)
        sale.issued.push_back(actualizar_inventarios(sale, line));
    explaining(stop("Se produjo una inconsistencia actualizando movimientos de inventarios"),
               [&] { sale.stock->writeStock(); });
}

void recordIssue(SalePosting& sale, const InvoiceLine& line, const StockIssued& issued) {
    // Relies on actualizar_inventarios having refused a product that is not found. The movement of
    // a rental product carries an empty entry key instead of the sale's.
    const bool rental = sale.stock->product(line.cnumproduc)->yes("cutilalqui");
    recordSaleIssue(*sale.stock, {.place = {line.ccodbodega, line.cnumproduc, line.clote},
                                  .unit = line.cunimedida,
                                  .movementType = sale.till.ccodmovinv,
                                  .cnumdocume = sale.posted.cnumdocume,
                                  .nconsdocum = sale.posted.nconsdocum,
                                  .moment = sale.moment,
                                  .quantity = line.ncantidad,
                                  .totalCost = issued.cost,
                                  .stockBefore = issued.before,
                                  .entry = rental ? EntryKey() : sale.posted.entry,
                                  .description = "Venta " + sale.customer(),
                                  .user = sale.session.vpbc_codusuario});
}

} // namespace nivar
