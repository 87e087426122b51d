/*
 * Builds the rows, keys and counters of inventory movements, plus the average cost after an entry.
 * Nothing here touches the database: callers get values to store or look up. Rounding and padding
 * are settled in these functions, so that rows and keys come out alike whichever document they
 * stem from.
 */
#include "stock/movements.h"

#include "base/texts.h"

namespace nivar {
namespace {

// Keys are built by joining text, so the fixed width keeps the number's digits apart from what
// precedes them: sale 123 becomes "VE000000000000123".
constexpr int numberWidth = 15;
constexpr int descriptionWidth = 250;

} // namespace

/// Its names are literals, which cost no conversion, and it is built in place: the row is built for every line of
/// every sale, and of a count of the whole warehouse. The place's and the entry's columns are those of
/// `StockPlace::key` and `EntryKey::columns`.
Values StockMovement::row() const {
    Values columns;
    // 19 is the number of columns appended below, before the other ones; raise it along with them,
    // or the vector has to grow while it is being filled.
    columns.reserve(19 + otherColumns.size());
    columns.emplace_back(QStringLiteral("cunimedida"), unit);
    columns.emplace_back(QStringLiteral("ccodmovinv"), movementType);
    columns.emplace_back(QStringLiteral("ctipodocum"), kind);
    columns.emplace_back(QStringLiteral("cllavedocu"), documentKey);
    columns.emplace_back(QStringLiteral("dfechamovi"), date);
    columns.emplace_back(QStringLiteral("ncantidad"), quantity.rounded(4));
    columns.emplace_back(QStringLiteral("npreciouni"), unitCost.rounded(2));
    columns.emplace_back(QStringLiteral("npreciotot"), totalCost.rounded(2));
    columns.emplace_back(QStringLiteral("nexistante"), stockBefore.rounded(4));
    columns.emplace_back(QStringLiteral("nexistdesp"), stockAfter.rounded(4));
    columns.emplace_back(QStringLiteral("nprecioant"), costBefore.rounded(2));
    columns.emplace_back(QStringLiteral("npreciodes"), costAfter.rounded(2));
    // Longer descriptions are cut to their first 250 characters instead of being refused.
    columns.emplace_back(QStringLiteral("cdescripci"), description.left(descriptionWidth));
    columns.emplace_back(QStringLiteral("ccodigousu"), user);
    columns.emplace_back(QStringLiteral("ccodbodega"), place.warehouse);
    columns.emplace_back(QStringLiteral("cnumproduc"), place.product);
    columns.emplace_back(QStringLiteral("clote"), place.lot);
    columns.emplace_back(QStringLiteral("ctipasient"), entry.ctipasient);
    columns.emplace_back(QStringLiteral("cnumasient"), entry.cnumasient);
    columns.insert(columns.end(), otherColumns.begin(), otherColumns.end());
    return columns;
}

QString saleMovementKey(qint64 nconsdocum) {
    return QStringLiteral("VE") + zeroPadded(nconsdocum, numberWidth);
}

QString numberedMovementKey(const QString& kind, const QString& movementType, qint64 number) {
    // Trimming keeps the padding of a stored code out of the key: "AJ", "01 " and 42 give
    // "AJ01000000000000042".
    return kind + movementType.trimmed() + zeroPadded(number, numberWidth);
}

QString requisitionMovementKey(const QString& kind, qint64 nconsrequi) {
    return kind + zeroPadded(nconsrequi, numberWidth);
}

QString consignmentMovementKey(qint64 nconsecuti, int width) {
    return "CO" + zeroPadded(nconsecuti, width);
}

Counter movementCounter(const QString& movementType, Counter::Holds holds) {
    return {"intipmovin", "nconmovinv", {{"ccodmovinv", movementType}}, holds};
}

Decimal weightedAverage(Decimal stock, Decimal stockCost, Decimal quantity, Decimal entryCost) {
    const Decimal total = stock + quantity;
    // 10 units at 5.00 joined by 5 at 8.00 give (50 + 40) / 15 = 6.00. A stock of -5 joined by 5
    // totals zero, which cannot divide, so the entry's cost stands.
    return (total.isZero() ? entryCost : (stock * stockCost + quantity * entryCost) / total).rounded(2);
}

} // namespace nivar
