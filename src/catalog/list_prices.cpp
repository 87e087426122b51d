/*
 * Sets the profits and works out the sale prices that `inutilprod` holds per product and price
 * list. A profit given by `setListProfit` reaches the prices when `updateListPrices` runs without
 * `productProfit`; with it, the product's own profit overwrites the list's.
 */
#include "catalog/list_prices.h"

#include "core/session_core.h"
#include "db/connection.h"

namespace nivar {

int updateListPrices(Session& session, const ListPriceScope& scope, const std::optional<PostingRight>& right) {
    const QString profit = scope.productProfit ? "p.nmtoutilid" : "u.nmtoutilid";
    // The price repeats the profit expression because the right-hand side of an SQL update reads
    // the row's old values. A cost of 200 with a profit of 25 gives 250.
    Sql statement("update inutilprod u set nmtoutilid = " + profit +
                  ", nprecioven = case when p.cpreciorea = 'S' then p.npreciorea else p.npreciouni end * (1 + " +
                  profit + " / 100) from inproducto p where p.cnumproduc = u.cnumproduc and p.cvariaprec = 'S'");
    if (scope.category)
        statement += Sql(" and p.ccateprodu = :category", {{"category", *scope.category}});
    if (scope.product)
        statement += Sql(" and p.cnumproduc = :product", {{"product", *scope.product}});
    Transaction transaction(session.db);
    requirePostingRight(session, right);
    const int changed = session.db.run(statement);
    transaction.commit();
    return changed;
}

PostingRight listPricesUpdateRight() {
    return {"infpactli", RightKind::Process};
}

void setListProfit(Session& session, const QString& ccodtipcli, Decimal nmtoutilid) {
    session.db.run("update inutilprod set nmtoutilid = :profit, nporcutili = :profit where ccodtipcli = :list",
                   {{"profit", nmtoutilid.rounded(2)}, {"list", ccodtipcli}});
}

QString listPriceKey(const QString& cnumproduc, const QString& ccodtipcli) {
    return cnumproduc + ccodtipcli;
}

} // namespace nivar
