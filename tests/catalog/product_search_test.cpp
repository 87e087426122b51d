#include "catalog/products.h"
#include "core/lookup.h"
#include "db/dialect.h"
#include "support/scenario.h"

namespace nivar {
namespace {

using ProductSearch = Scenario;

TEST_F(ProductSearch, FindsAPartOfTheNameWhateverItsCaseAndKeepsItsAccents) {
    const LookupQuery query(session, productLookup(session));
    Search search = query.firstSearch();
    search.column = 1;
    search.symbol = "$";
    search.rows = 50;
    const auto names = [&](const QString& sought) {
        search.sought = sought;
        return query.run(search).texts("cnomproduc");
    };
    EXPECT_EQ(names("afé mol").size(), 5);
    EXPECT_EQ(names("CAFÉ"), names("café"));
    EXPECT_EQ(names("piña 300"), names("PIÑA 300"));
    EXPECT_EQ(names("piña 300").size(), 5);
    // An accent is a letter of its own: "cafe" is the coffee maker, not the coffee.
    EXPECT_THAT(names("cafe"), testing::Each(Mentions("CAFETERA")));
    EXPECT_EQ(names("cafe").size(), 5);
    // Two letters make no trigram; the search still finds them.
    EXPECT_EQ(names("ñ").size(), names("Ñ").size());
    EXPECT_GT(names("ñ").size(), 5);
}

TEST_F(ProductSearch, TheNamesTrigramsServeEveryProductSearch) {
    // On tables this small the server would rather read them whole or in key order; forbidding both shows whether the
    // trigrams can serve.
    given("set enable_seqscan = off");
    given("set enable_indexscan = off");
    for (const char* source : {"inproducto p", "vexistencias p"}) {
        SCOPED_TRACE(source);
        const Table plan = db.query(QString("explain select p.cnumproduc from %1 where ").arg(source) +
                                    dialect::contains("p.cnomproduc", "café"));
        EXPECT_THAT(plan.texts("QUERY PLAN").join('\n').toStdString(),
                    testing::HasSubstr("inproducto_cnomproduc_trigrams"));
    }
}

} // namespace
} // namespace nivar
