#include "stock/movements.h"

#include "base/texts.h"

namespace nivar {
namespace {

constexpr int numberWidth = 15;
constexpr int descriptionWidth = 250;

} // namespace

/// Its names are literals, which cost no conversion: the row is built for every line of every sale.
Values StockMovement::row() const {
    Values columns{{QStringLiteral("cunimedida"), unit},
                   {QStringLiteral("ccodmovinv"), movementType},
                   {QStringLiteral("ctipodocum"), kind},
                   {QStringLiteral("cllavedocu"), documentKey},
                   {QStringLiteral("dfechamovi"), date},
                   {QStringLiteral("ncantidad"), quantity.rounded(4)},
                   {QStringLiteral("npreciouni"), unitCost.rounded(2)},
                   {QStringLiteral("npreciotot"), totalCost.rounded(2)},
                   {QStringLiteral("nexistante"), stockBefore.rounded(4)},
                   {QStringLiteral("nexistdesp"), stockAfter.rounded(4)},
                   {QStringLiteral("nprecioant"), costBefore.rounded(2)},
                   {QStringLiteral("npreciodes"), costAfter.rounded(2)},
                   {QStringLiteral("cdescripci"), description.left(descriptionWidth)},
                   {QStringLiteral("ccodigousu"), user}};
    for (const Values& more : {place.key(), entry.columns(), otherColumns})
        columns.insert(columns.end(), more.begin(), more.end());
    return columns;
}

QString saleMovementKey(qint64 nconsdocum) {
    return QStringLiteral("VE") + zeroPadded(nconsdocum, numberWidth);
}

QString numberedMovementKey(const QString& kind, const QString& movementType, qint64 number) {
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
    return (total.isZero() ? entryCost : (stock * stockCost + quantity * entryCost) / total).rounded(2);
}

} // namespace nivar
