#include "reports/other_movements.h"

#include "voiding/invoice_void.h"

namespace nivar {
namespace {

Sql voidMovement(const QString& movements, const Sql& when) {
    return "d.cstatdocum = 'A' and exists (select 1 from " + movements +
           " m where m.ctipodocum = 'AF' and m.cnumproduc = l.cnumproduc and m.ccodbodega = l.ccodbodega and " +
           voidKeyNames("m.cllavedocu", "d.cnumdocume") + " and " + when + ")";
}

/// A return of the line's product from the line's warehouse under the invoice's number: numbers repeat between
/// registers, and the warehouse tells another register's return apart, as it does a void.
Sql returnMovement(const MovementWindow& window) {
    return "m.ctipodocum = 'DE' and substring(m.cllavedocu from 3 for 15) = l.cnumdocume and m.cnumproduc = "
           "l.cnumproduc and m.ccodbodega = l.ccodbodega and " +
           window.holds("m.dfechamovi");
}

} // namespace

Sql MovementWindow::holds(const QString& column) const {
    return Sql(column + " >= :desde and " + column + " < :hasta", {{"desde", from}, {"hasta", until}});
}

Sql voidWithin(const QString& movements, const MovementWindow& window) {
    return voidMovement(movements, window.holds("m.dfechamovi"));
}

Sql voidAfter(const QString& movements, const MovementWindow& window) {
    return voidMovement(movements, Sql("m.dfechamovi >= :despues", {{"despues", window.until}}));
}

Sql returnWithin(const QString& movements, const MovementWindow& window) {
    return "exists (select 1 from " + movements + " m where " + returnMovement(window) + ")";
}

Sql returnedWithin(const MovementWindow& window) {
    std::vector<Sql> sums;
    for (const QString& movements : movementTables)
        sums.push_back("coalesce((select sum(m.ncantidad) from " + movements + " m where " + returnMovement(window) +
                       "), 0)");
    return "(" + joined(sums, " + ") + ")";
}

} // namespace nivar
