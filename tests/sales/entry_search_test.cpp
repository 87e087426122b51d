#include "core/lookup.h"
#include "core/session.h"
#include "registers/sign_on.h"
#include "sales/entry/product_search.h"
#include "support/scenario.h"

namespace nivar {
namespace {

const QString cheese = "000000000000001";
const QString delivery = "000000000000002";

/// The F4 search of register 0001, over the sample's cheese, which keeps stock, and its delivery, a service.
class ProductSearch : public Scenario {
protected:
    ProductSearch() { given("update faparametr set chabilexis = 'S'"); }

    /// What the search offers of the cheese and the delivery, as "code|stock".
    QStringList offered(const QString& preferred = "0000") {
        const LookupQuery query(session, productLookup(session, "0001", preferred));
        QStringList found;
        for (const Row& row : query.run({.rows = 5000})) {
            if (row.at(0).text() == cheese || row.at(0).text() == delivery)
                found += row.at(0).text().right(1) + "|" + row.at(2).number().toString();
        }
        found.sort();
        return found;
    }
};

TEST_F(ProductSearch, EachInstallationNarrowsTheSearchItsWay) {
    given("delete from inexistenc where cnumproduc = :p and ccodbodega = '0002'", {{"p", cheese}});
    given("update inexistenc set nexistenci = 7 where cnumproduc = :p", {{"p", cheese}});
    EXPECT_THAT(offered(), ElementsAre("1|7", "2|0"));
    // Only what has a stock row in the preferred warehouse.
    EXPECT_THAT(offered("0001"), ElementsAre("1|7"));
    EXPECT_THAT(offered("0002"), IsEmpty());

    // Installation 0509 seeks the stock of the register's warehouses, where a service has none.
    withQuirk("searchesRegisterStock");
    EXPECT_THAT(offered(), ElementsAre("1|7"));
    EXPECT_THAT(offered("0002"), IsEmpty());
    given("delete from fabodexcaj where ccodigocaj = '0001' and ccodbodega = '0001'");
    EXPECT_THAT(offered(), IsEmpty());
}

TEST_F(ProductSearch, AnOfflineCopyGetsAStockViewThatTheSearchCanNarrow) {
    given("drop view vexistencias");
    session.catalogue.forget();
    session.values().isoffline = true;
    ensureOfflineViews(session);
    EXPECT_THAT(offered(), ElementsAre("1|100", "1|50", "2|0"));
    // Installation 0008 keeps the preferred warehouse's rows alone.
    withQuirk("searchesPreferredOnly");
    EXPECT_THAT(offered("0002"), ElementsAre("1|50"));
}

} // namespace
} // namespace nivar
