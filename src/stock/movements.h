#pragma once

#include "ledger/journal.h"
#include "stock/stock_levels.h"

namespace nivar {

/// One product line of an inventory movement: a row of `inmovinven`.
struct StockMovement {
    StockPlace place;
    QString unit;
    /// A code of `intipmovin`.
    QString movementType;
    /// "VE" sale, "AF" voided sale, "AJ" adjustment, "IN" transfer, and so on.
    QString kind;
    QString documentKey;
    QDateTime date;
    Decimal quantity;
    Decimal unitCost;
    Decimal totalCost;
    Decimal stockBefore;
    Decimal stockAfter;
    Decimal costBefore;
    Decimal costAfter;
    EntryKey entry;
    QString description;
    QString user;
    /// The columns that only some kinds set: {{"ccodcentro", centre}}.
    Values otherColumns;

    /// With amounts rounded to two decimals and quantities to four.
    Values row() const;
};

/// The key of a sale's movement, from the invoice's identity.
QString saleMovementKey(qint64 nconsdocum);
/// The key of an adjustment ("AJ") or a transfer ("IN").
QString numberedMovementKey(const QString& kind, const QString& movementType, qint64 number);

/// The key that a requisition's rows ("RE") or its void's ("AR") share: the kind and the requisition's number.
QString requisitionMovementKey(const QString& kind, qint64 nconsrequi);

/// The key that a consignment's rows ("CO"), its void's ("AO") and its layers share: "CO" and the consignment's
/// identity in twenty digits, or fifteen for a consignment recorded before the keys were widened.
QString consignmentMovementKey(qint64 nconsecuti, int width = 20);

/// A movement type's counter. Adjustments and transfers read it as the last number used, voids as the next.
Counter movementCounter(const QString& movementType, Counter::Holds holds);

/// The unit cost once a quantity has joined the stock, with two decimals; the entry's when no stock results.
Decimal weightedAverage(Decimal stock, Decimal stockCost, Decimal quantity, Decimal entryCost);

} // namespace nivar
