/*
 * Posts one line of goods from or back to a supplier, for purchase returns, consignments and their
 * voids. The three constant kinds hold what differs, and postSupplierStock reads them instead of
 * asking which document it serves. It checks and costs the line against the product as it stands,
 * moves the stock and its layers, writes the product's columns, and answers the movement row
 * without recording it. A refusal may come after the stock row has moved, so the caller must run
 * it in a transaction that is rolled back.
 */
#include "purchasing/supplier_stock.h"

#include "base/texts.h"

namespace nivar {
namespace {

Message stopWith(const QString& text) {
    return {text, Icon::Stop};
}

/// The text, followed by the product's code where it ends in a blank.
QString naming(const QString& text, const QString& product) {
    // The return's "No existe el producto " gains the code, while the void's "No se encontró el
    // producto seleccionado" is shown as it is.
    return text.endsWith(' ') ? text + product.trimmed() : text;
}

// Takes the stock and cost from before the line. An entry averages them with the goods; an exit
// takes the leaving value out of the stock's value.
Decimal newCost(const SupplierStockKind& kind, const SupplierStockLine& line, const QString& valuation, Decimal stock,
                Decimal cost) {
    if (kind.cost == SupplierCost::WeightedEntry) {
        if (valuation == u"C")
            return line.unitCost.rounded(2);
        return weightedAverage(stock, cost, line.quantity, line.unitCost);
    }
    if (valuation == u"C" && line.lastCost)
        return std::max(line.lastCost->rounded(2), Decimal());
    // Also keeps the division below from having zero or less as its divisor.
    if (stock <= line.quantity)
        return line.costWhenAllLeave.value_or(Decimal()).rounded(2);
    // With 10 in stock at 5.00, and 4 leaving with a value of 24, 26 remains over 6 units, a cost
    // of 4.33. If the value leaving were 60, the result would be negative and becomes 0.
    const Decimal value = line.valueOut.value_or(line.quantity * line.unitCost);
    const Decimal remaining = ((cost * stock - value) / (stock - line.quantity)).rounded(2);
    // A stock valued at less than what leaves keeps no negative cost.
    return std::max(remaining, Decimal());
}

} // namespace

QString SupplierStockKind::key(qint64 number, int width, const QString& consecutive) const {
    // With the prefix "DE", number 123, width 8 and consecutive "001" the key is "DE00000123001".
    return keyPrefix + zeroPadded(number, width) + consecutive;
}

QString SupplierStockKind::key(const QString& number, int width, const QString& consecutive) const {
    // Trimmed first, since blanks would otherwise take up places of the width.
    return keyPrefix + zeroPadded(number.trimmed(), width) + consecutive;
}

const SupplierStockKind& purchaseReturnStock() {
    // Built at the first call and shared from then on, so the reference answered stays valid.
    static const SupplierStockKind kind{
        .kind = "DC",
        .direction = StockDirection::Exit,
        .keyPrefix = "DE",
        .movementTypeColumn = "ccodmovanu",
        .layers = SupplierLayers::FromDocumentLayers,
        .cost = SupplierCost::ValueWithdrawn,
        .movementShowsCostChange = true,
        .lastQuantityColumn = "ncantsalid",
        .salePriceFollows = false,
        .productMissing = "No existe el producto ",
        .totalShort = "La existencia del producto {product} es menor a la compra realizada, no se puede devolver.",
        .stockRowShort = "La existencia del producto en la bodega donde se envió la compra es menor a la compra."};
    return kind;
}

const SupplierStockKind& consignmentStock() {
    // The texts for short stock stay empty because only an exit checks for it.
    static const SupplierStockKind kind{.kind = "CO",
                                        .direction = StockDirection::Entry,
                                        .keyPrefix = "CO",
                                        .movementTypeColumn = "ccodmovinv",
                                        .layers = SupplierLayers::OwnLayer,
                                        .cost = SupplierCost::WeightedEntry,
                                        .movementShowsCostChange = false,
                                        .lastQuantityColumn = "ncantentra",
                                        .salePriceFollows = true,
                                        .productMissing = "No existe el producto "};
    return kind;
}

const SupplierStockKind& consignmentVoidStock() {
    // Shares the prefix "CO" with the consignment, so the same number and width give the key under
    // which the goods entered.
    static const SupplierStockKind kind{
        .kind = "AO",
        .direction = StockDirection::Exit,
        .keyPrefix = "CO",
        .movementTypeColumn = "ccodmovanu",
        .layers = SupplierLayers::FromDocumentLayers,
        .cost = SupplierCost::ValueWithdrawn,
        .movementShowsCostChange = true,
        .lastQuantityColumn = "ncantentra",
        .salePriceFollows = false,
        .productMissing = "No se encontró el producto seleccionado",
        .totalShort = "La existencia es menor a la compra realizada, no se puede anular la compra.",
        .stockRowShort = "La existe del producto en la bodega donde se envió la compra es menor a la compra."};
    return kind;
}

PostedStockLine postSupplierStock(StockPosting& stock, const SupplierStockKind& kind, const SupplierStockLine& line) {
    const QString& code = line.place.product;
    const Row* product = stock.product(code);
    refuseIf(!product, stopWith(naming(kind.productMissing, code)));
    // Read before anything moves: the new cost and the movement's before and after figures all
    // start from these values.
    PostedStockLine posted{.valuation = product->text("ctipvaluac").left(1).toUpper(),
                           .stockBefore = product->number("nexistenci"),
                           .costBefore = product->number("npreciouni")};
    const Decimal quantity = line.quantity.rounded(4);
    const bool exit = kind.direction == StockDirection::Exit;
    if (exit) {
        // The product's total is checked here and the stock row of the place further down, as the
        // total may suffice while that place has too little.
        refuseIf(posted.stockBefore < quantity,
                 stopWith(QString(kind.totalShort).replace("{product}", code.trimmed())));
    }
    posted.newCost = newCost(kind, line, posted.valuation, posted.stockBefore, posted.costBefore);

    if (exit) {
        const std::optional<Decimal> onHand = stock.onHand(line.place);
        refuseIf(!onHand, stopWith(kind.noStockRow));
        refuseIf(*onHand < quantity, stopWith(kind.stockRowShort));
        stock.add(line.place, -quantity);
        // An exit whose layers were made under another key names it in layerKey; otherwise its own
        // document key is used. Products valued "P" skip this step.
        if (kind.layers == SupplierLayers::FromDocumentLayers && posted.valuation != u"P") {
            const QString key = line.layerKey.isEmpty() ? line.documentKey : line.layerKey;
            refuseIf(!stock.takeFromLayersOf(code, key, quantity), stopWith(naming(kind.layerShort, code)));
        }
    } else {
        // Created first, so that the entry has a stock row to go into.
        stock.createStockRow(line.place, line.unit);
        stock.enterAtCost({.place = line.place,
                           .quantity = quantity,
                           .unitCost = line.unitCost,
                           .documentKey = line.documentKey,
                           .moment = line.moment});
    }

    // lastQuantityColumn is set by the kind, so the same statement serves entries and exits.
    Values columns{{"cdocuentra", line.document}, {"dfecultent", line.moment}, {kind.lastQuantityColumn, quantity}};
    if (!line.keepsCost)
        columns.push_back({"npreciouni", posted.newCost});
    // The margin is a percentage over the new cost: 4.33 with 30 gives 5.63. All three settings of
    // the product must allow it, or the sale price stays as it is.
    if (kind.salePriceFollows && product->yes("ccalcpreci") && product->optional("cvariaprec").text() == u"N" &&
        product->optional("cpreciorea").text() == u"N")
        columns.push_back({"nprecioven", (posted.newCost * (1 + product->number("nmtoutilid") / 100)).rounded(2)});
    stock.setProduct(code, columns);

    // Rounded before it is multiplied, so that the total agrees with the unit cost in the row: 3
    // at 2.346 gives 2.35 and 7.05, not 7.04.
    const Decimal unitCost = line.unitCost.rounded(2);
    posted.movement = StockMovement{.place = line.place,
                                    .unit = line.unit,
                                    .movementType = line.movementType,
                                    .kind = kind.kind,
                                    .documentKey = line.documentKey,
                                    .date = line.moment,
                                    .quantity = quantity,
                                    .unitCost = unitCost,
                                    .totalCost = (unitCost * quantity).rounded(2),
                                    .stockBefore = posted.stockBefore,
                                    .stockAfter = exit ? posted.stockBefore - quantity : posted.stockBefore + quantity,
                                    .costBefore = kind.movementShowsCostChange ? posted.costBefore : unitCost,
                                    .costAfter = kind.movementShowsCostChange ? posted.newCost : unitCost,
                                    .entry = line.entry,
                                    .description = line.description,
                                    .user = line.user,
                                    .otherColumns = line.otherColumns};
    return posted;
}

} // namespace nivar
