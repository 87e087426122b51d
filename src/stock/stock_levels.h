#pragma once

#include "db/connection.h"

namespace nivar {

class Session;

/// Names a stock row.
struct StockPlace {
    QString warehouse;
    QString product;
    /// Empty for none.
    QString lot;

    Values key() const { return {{"ccodbodega", warehouse}, {"cnumproduc", product}, {"clote", lot}}; }
};

/// The quantity on hand; 0 when there is no such row or the read fails.
Decimal existencia(Session& session, const QString& warehouse, const QString& product, const QString& lot = {});
/// The quantity on hand less that in transit, from the consolidation database where that is in use. 0 when there is
/// no such row, or after a failed read, which is reported.
Decimal existencia2(Session& session, const QString& warehouse, const QString& product, const QString& lot = {});

} // namespace nivar
