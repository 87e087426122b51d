#pragma once

#include "stock/stock_posting.h"

namespace nivar {

/// Where the layers of a line of goods from or back to a supplier come from.
enum class SupplierLayers {
    /// The goods enter with a layer of their own, keyed by their document, for products valued "C", "F" or "L".
    OwnLayer,
    /// The goods leave the layers that their document made, for every valuation but "P", whatever the order of the
    /// layers would give.
    FromDocumentLayers,
};

/// How the product's unit cost follows the line.
enum class SupplierCost {
    /// The weighted average of the stock and the goods that enter; a product valued "C" takes the goods' cost.
    WeightedEntry,
    /// The stock's value less the value that leaves, over the stock that stays; 0 when all of it leaves, and never
    /// below 0.
    ValueWithdrawn,
};

/// How the stock postings of purchasing differ: the purchase return ("DE"), the consignment ("CO") and the
/// consignment's void ("AO") are one mechanism over StockPosting, told apart by a row of this table.
struct SupplierStockKind {
    /// `ctipodocum` of the movement rows.
    QString kind;
    StockDirection direction;
    /// The first characters of the movement key; the void's rows carry the consignment's key.
    QString keyPrefix;
    /// The column of `inparametr` that names the movement type.
    QString movementTypeColumn;
    SupplierLayers layers;
    SupplierCost cost;
    /// Whether the movement's unit costs are the product's before and after the line; otherwise both are the line's
    /// own unit cost.
    bool movementShowsCostChange;
    /// The product's column that takes the line's quantity as its last movement.
    QString lastQuantityColumn;
    /// Whether a sale price that follows the cost is worked out again.
    bool salePriceFollows;
    /// Refusals; the product's code follows those that end in a blank.
    QString productMissing;
    QString totalShort;
    QString noStockRow = "No existe el producto en la bodega donde se envió la compra.";
    QString stockRowShort;
    QString layerShort = "Existen salidas del producto ";

    /// The movement key: the prefix, the document's number in `width` digits and, for a return, the line's
    /// consecutive.
    QString key(qint64 number, int width = 20, const QString& consecutive = {}) const;
    /// The same for a document whose number is text of digits, as a supplier's invoice number is.
    QString key(const QString& number, int width = 20, const QString& consecutive = {}) const;
};

/// The rows of the table.
const SupplierStockKind& purchaseReturnStock();
const SupplierStockKind& consignmentStock();
const SupplierStockKind& consignmentVoidStock();

/// One line of goods, in local currency.
struct SupplierStockLine {
    StockPlace place;
    QString unit;
    /// Above zero.
    Decimal quantity;
    /// The local unit cost at which the goods enter, or at which they entered.
    Decimal unitCost;
    /// The local value that leaves the stock's value, for an exit; the quantity at the unit cost when not given.
    std::optional<Decimal> valueOut;
    /// For a return of a product valued "C": the cost that the product takes back.
    std::optional<Decimal> lastCost;
    /// Where the whole stock leaves, the cost that stays, for an installation that keeps it; otherwise 0.
    std::optional<Decimal> costWhenAllLeave;
    /// The product keeps its unit cost, for an installation where a routine of the database keeps it.
    bool keepsCost = false;
    QString movementType;
    QString documentKey;
    /// The key of the layers that an exit leaves; the movement's key when empty.
    QString layerKey;
    /// The document's number, as the product's last movement.
    QString document;
    QDateTime moment;
    EntryKey entry;
    QString description;
    QString user;
    Values otherColumns;
};

/// What a line did to its product.
struct PostedStockLine {
    QString valuation;
    Decimal stockBefore;
    Decimal costBefore;
    Decimal newCost;
    /// The line's movement row, for the caller to record once it carries the entry's number.
    StockMovement movement;
};

/// Posts one line on the locked products: checks the stock of an exit, moves the stock row (an entry creates it), the
/// product's total, unit cost, last movement and sale price, and the layers by the kind's rule, and answers the
/// movement row.
/// Throws the kind's refusal, after which the caller's transaction rolls the whole posting back.
PostedStockLine postSupplierStock(StockPosting& stock, const SupplierStockKind& kind, const SupplierStockLine& line);

} // namespace nivar
