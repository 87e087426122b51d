/*
 * Checks that rows can be moved or copied from a live table to its history table, first with
 * stamps and a condition, then with neither and a history table that has fewer columns.
 */
#include "core/history.h"
#include "support/scenario.h"

namespace nivar {
namespace {

using History = Scenario;

TEST_F(History, RowsMoveWithEveryColumnAndTheirStamps) {
    given("insert into fadocument (cnumdocume, ccodigocaj, cclavenume, nsubsidio) "
          "values ('1', '0001', 'KEY', 5), ('2', '0002', '', 0)");
    // The first stamp is a value and the second an SQL expression evaluated on the source row, so
    // document 1 is stored with 'was 1'.
    const HistoryStamps stamps{{"nconscierr", Sql::of(9)}, {"cnombrecli", "'was ' || cnumdocume"}};
    EXPECT_EQ(moveToHistory(session, {"fadocument", "fahdocumen"}, equal({{"ccodigocaj", "0001"}}), stamps), 1);
    EXPECT_THAT(rows("select nconscierr, cclavenume, nsubsidio, cnombrecli from fahdocumen"),
                ElementsAre("9|KEY|5|was 1"));
    EXPECT_THAT(rows("select cnumdocume from fadocument"), ElementsAre("2"));
}

TEST_F(History, ACopyKeepsItsSourceAndSuitsAnOlderHistoryTable) {
    // With this column gone from the history table, the copy passes only if it names just the
    // columns that table still has.
    given("alter table fahdetadoc drop column nporcexone");
    given("insert into fadetadocu (cnumdocume) values ('1')");
    EXPECT_EQ(copyToHistory(session, {"fadetadocu", "fahdetadoc"}, {}), 1);
    EXPECT_THAT(rows("select cnumdocume from fadetadocu union all select cnumdocume from fahdetadoc"),
                ElementsAre("1", "1"));
    EXPECT_THAT(refusalOf([&] {
                    copyToHistory(session, {"fadetadocu", "missing"}, {});
                }),
                Mentions("consultar los campos de la tabla"));
}

} // namespace
} // namespace nivar
