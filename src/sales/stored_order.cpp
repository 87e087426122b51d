/*
 * Reads one order in two queries, the header and then its lines, which are queried only when the
 * header exists.
 */
#include "sales/stored_order.h"

#include "db/statements.h"

namespace nivar {

std::optional<StoredOrder> readStoredOrder(const Statements& db, const QString& cnumpedido) {
    std::optional<Row> header = db.row("select * from faencapedi where cnumpedido = :n", {{"n", cnumpedido}});
    if (!header)
        return std::nullopt;
    // The left joins keep lines whose warehouse or product has no row; coalesce then gives empty
    // texts and a tax of 0 instead of NULL. Lines with equal nidlinea follow nsecuencia.
    Table lines = db.query("select d.*, coalesce(b.cdesbodega, '') as cdesbodega, "
                           "coalesce(p.cmarcaprod, '') as cmarcaprod, coalesce(p.cmodelopro, '') as cmodelopro, "
                           "coalesce(p.cnomproduc, '') as cnomproduc, coalesce(p.nimpuestos, 0) as nimpuestosprod "
                           "from fadetapedi d left join inbodegas b on b.ccodbodega = d.ccodbodega "
                           "left join inproducto p on p.cnumproduc = d.cnumproduc "
                           "where d.cnumpedido = :n order by d.nidlinea, d.nsecuencia",
                           {{"n", cnumpedido}});
    return StoredOrder{std::move(*header), std::move(lines)};
}

} // namespace nivar
