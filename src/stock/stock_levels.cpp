/*
 * Reads the quantity of one stock row, found by warehouse, product and lot. The value starts null
 * and stays so when the read fails, which becomes 0 on return.
 */
#include "stock/stock_levels.h"

#include "core/consolidation.h"
#include "core/errors.h"
#include "core/session_core.h"

namespace nivar {

Decimal existencia(Session& session, const QString& warehouse, const QString& product, const QString& lot) {
    const Sql row = where(equal(StockPlace{warehouse, product, lot}.key()));
    Value quantity;
    session.db.attempt([&] { quantity = session.db.value("select nexistenci from inexistenc" + row); });
    return quantity.number();
}

Decimal existencia2(Session& session, const QString& warehouse, const QString& product, const QString& lot) {
    const Sql row = where(equal(StockPlace{warehouse, product, lot}.key()));
    Value quantity;
    // Finding the consolidation table is inside the tolerated step too, so its failure also ends
    // in 0. With 10 on hand and 3 in transit the result is 7.
    tolerate(session, [&] {
        const QString table = SourceDatabase::consolidation(session).table(session, "inexistenc");
        quantity = session.db.value(Sql("select nexistenci - ntransito from " + table) + row);
    });
    return quantity.number();
}

} // namespace nivar
