#pragma once

#include "stock/stock_posting.h"

namespace nivar {

/// What one line of a sale takes out of a warehouse, once the costing has answered its cost.
struct SaleIssue {
    StockPlace place;
    QString unit;
    /// The register's movement type, a code of `intipmovin`.
    QString movementType;
    /// The invoice's number and identity.
    QString cnumdocume;
    qint64 nconsdocum = 0;
    QDateTime moment;
    Decimal quantity;
    /// The cost that the costing answered for the whole quantity.
    Decimal totalCost;
    /// The stock that the movement records as there before the issue.
    Decimal stockBefore;
    /// The sale's entry; none where the movement goes without one.
    EntryKey entry;
    QString description;
    QString user;
};

/// Records a sale's issue: its "VE" movement at the unit cost, and the product's last issue.
void recordSaleIssue(StockPosting& stock, const SaleIssue& issue);

} // namespace nivar
