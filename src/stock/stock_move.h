#pragma once

#include "stock/stock_levels.h"

namespace nivar {

enum class StockDirection { Exit, Entry };

/// Whether the installations that have them use their stored procedures for lots.
enum class LotProcedures { Used, Ignored };

/// A quantity of a product that leaves or enters, or whose cost is asked.
struct StockMove {
    QString product;
    /// Above zero.
    Decimal quantity;
    QString warehouse;
    QString lot;
    StockDirection direction = StockDirection::Exit;
    /// "P" weighted average, "C" last cost, "F" first in first out, "L" last in first out; empty for the product's.
    QString valuation;
    /// The number of the document being posted, for the procedure that keeps stock by lot.
    QString document;

    StockPlace place() const { return {warehouse, product, lot}; }
    bool isEntry() const { return direction == StockDirection::Entry; }
    Decimal signedQuantity() const { return isEntry() ? quantity : -quantity; }
};

/// A quantity that enters a stock row at a cost of its own, with a layer keyed by its document.
struct StockEntry {
    StockPlace place;
    /// Above zero.
    Decimal quantity;
    Decimal unitCost;
    QString documentKey;
    QDateTime moment;
};

} // namespace nivar
