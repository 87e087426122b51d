/*
 * Turns one costed sale line into its movement and the product's last-issue columns, both handed
 * to the caller's StockPosting.
 */
#include "stock/sale_issue.h"

namespace nivar {

void recordSaleIssue(StockPosting& stock, const SaleIssue& issue) {
    // The quantity must not be zero. A total of 10.00 over 3 units gives 3.33, while the movement
    // keeps 10.00 as its total. The same unit cost serves as cost before and after.
    const Decimal unitCost = (issue.totalCost / issue.quantity).rounded(2);
    stock.record({.place = issue.place,
                  .unit = issue.unit,
                  .movementType = issue.movementType,
                  .kind = QStringLiteral("VE"),
                  .documentKey = saleMovementKey(issue.nconsdocum),
                  .date = issue.moment,
                  .quantity = issue.quantity,
                  .unitCost = unitCost,
                  .totalCost = issue.totalCost,
                  .stockBefore = issue.stockBefore,
                  .stockAfter = issue.stockBefore - issue.quantity,
                  .costBefore = unitCost,
                  .costAfter = unitCost,
                  .entry = issue.entry,
                  .description = issue.description,
                  .user = issue.user});
    stock.setProduct(
        issue.place.product,
        {{"cdocusalid", issue.cnumdocume}, {"dfecultsal", issue.moment}, {"ncantsalid", issue.quantity.rounded(4)}});
}

} // namespace nivar
