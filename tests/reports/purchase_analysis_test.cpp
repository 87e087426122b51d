/*
 * Checks the purchase analysis row by row, mostly on rice, whose monthly units are known. The
 * fixture pins the server's clock to the sample's day and moves the sales to fit it, because the
 * month columns are counted back from that day: `mes_0` is the current month and `mes_1` the one
 * before. The tests then vary the months, the seller, the last purchase and the stock.
 */
#include "reports/purchases/purchase_analysis.h"
#include "support/scenario.h"
#include "support/statements_seen.h"

namespace nivar {
namespace {

/// December's sales (`sales_month.sql`) moved to the server's month, the closed invoice 9103 to the month before,
/// and one of 9104's four units returned on its line.
class PurchaseAnalysisReport : public Scenario {
protected:
    PurchaseAnalysisReport() {
        // The report's months count back from the server's day, which stays on the sample's.
        session.serverClock = [] { return QDateTime(sampleDay(), QTime(12, 0)); };
        givenScript("tests/reports/sales_month.sql");
        // Both invoice tables move by the same interval, the one that takes 1 December 2026 to the
        // first day of the sample day's month.
        for (const QString table : {"fadocument", "fahdocumen"})
            given("update " + table + " set dfechacrea = dfechacrea + (date_trunc('month', " + sampleDaySql() +
                  ") - timestamp '2026-12-01')");
        // Runs after the shift, so 9103 ends up a month before the others and falls in `mes_1`.
        given("update fahdocumen set dfechacrea = dfechacrea - interval '1 month' where nconsdocum = 9103");
        given("update fadetadocu set ncantdevol = 1 where nconsdocum = 9104");
    }
    // Without a row of rice the test is marked as failed but goes on with an empty row.
    // `ADD_FAILURE` is used because GoogleTest's fatal assertions cannot stand in a function that
    // returns a value.
    static Row rice(const Table& rows) {
        for (const Row& row : rows)
            if (row.text("cnumproduc") == u"007441000000001")
                return row;
        ADD_FAILURE() << "no row of rice";
        return Row();
    }
};

TEST_F(PurchaseAnalysisReport, MonthsOfBothPeriodsNetOfReturnsWithoutVoids) {
    const PurchaseAnalysis analysis = purchaseAnalysis(session, {.months = 2});
    const Row row = rice(analysis.rows);
    // 2 + 3 + 2 units this month, 12 closed the month before; the voided invoices count in nothing.
    EXPECT_EQ(row.number("mes_0"), Decimal(7));
    EXPECT_EQ(row.number("mes_1"), Decimal(12));
    EXPECT_FALSE(analysis.rows.has("mes_2"));
    // The average is over the months asked for: (7 + 12) / 2 = 9.5.
    EXPECT_EQ(row.number("unidades_promedio"), Decimal(19) / Decimal(2));
    // 5,050 / 19 has no finite decimal form, so the average is multiplied back by the 19 units and
    // rounded before it is compared.
    EXPECT_EQ((row.number("precio_promedio") * Decimal(19)).rounded(2), Decimal(5050));
    EXPECT_EQ(row.number("margen_promedio"), row.number("precio_promedio") - row.number("npreciouni"));
    EXPECT_EQ(analysis.filter, "  Todos los tipos de producto , Todos los proveedores , Todos los vendedores , Todos "
                               "los códigos. , Todos los clientes. ,Meses solicitados: 2");

    // One month: only the server's.
    EXPECT_EQ(rice(purchaseAnalysis(session, {.months = 1}).rows).number("unidades_promedio"), Decimal(7));
}

TEST_F(PurchaseAnalysisReport, TheLatestPurchaseOfEitherMovementTableAndTheStockRotation) {
    // Dated a day after the sample's day and placed in the history table, so this purchase is the
    // latest and its price of 90 and quantity of 50 are the ones reported.
    given("insert into inhmovinve (cnumproduc, cunimedida, ctipodocum, cllavedocu, dfechamovi, ncantidad, npreciouni, "
          "ccodbodega) values ('007441000000001', '0001', 'FA', 'FA1', " +
          sampleDaySql() + " + interval '1 day', 50, 90, '0001')");
    given("delete from inexistenc where cnumproduc = '007441000000001'");
    const Row row = rice(purchaseAnalysis(session, {.months = 1}).rows);
    EXPECT_EQ(row.number("costo_suplidor"), Decimal(90));
    EXPECT_EQ(row.number("ultima_compra"), Decimal(50));
    // Without stock the rotation is minus twelve times the monthly units.
    EXPECT_EQ(row.number("existencia"), Decimal());
    // One month was asked for, so the monthly units are 7, and 7 × 12 = 84.
    EXPECT_EQ(row.number("rotacion_promedio"), Decimal(-84));
}

TEST_F(PurchaseAnalysisReport, ASellerKeepsOnlyTheProductsHeSoldAndHisOwnSales) {
    // Only 9107 is given to the seller. Its 2 units of rice are then all that `mes_0` holds, and
    // products he did not sell have no row.
    given("update fadocument set ccodvendor = 'V1' where nconsdocum = 9107");
    const PurchaseAnalysis analysis = purchaseAnalysis(session, {.seller = {"V1", "Vendedor uno"}, .months = 1});
    ASSERT_EQ(analysis.rows.size(), 1);
    EXPECT_EQ(rice(analysis.rows).number("mes_0"), Decimal(2));
    EXPECT_TRUE(analysis.filter.contains(",Vendedor :Vendedor uno"));
}

TEST_F(PurchaseAnalysisReport, ARangeThatEndsBeforeItStartsIsRefused) {
    EXPECT_EQ(refusalOf([&] {
                  // The codes have the same length, so comparing them as text agrees with their
                  // order as numbers.
                  purchaseAnalysis(
                      session, {.products = true, .firstProduct = "000000000000009", .lastProduct = "000000000000001"});
              }),
              "El rango de productos es incorrecto.");
}

TEST_F(PurchaseAnalysisReport, OneStatementWhateverTheMonthsAndThePlainCopyNamesItsColumns) {
    StatementsSeen seen(db);
    const PurchaseAnalysis analysis = purchaseAnalysis(session, {.months = 24});
    // Two statements are seen in all for 24 months, so the months are not read one by one.
    EXPECT_EQ(seen.all().size(), 2);
    const Workbook copy = purchaseAnalysisCopy(session, analysis.rows);
    EXPECT_EQ(copy.sheet().value(1, 4).text(), "valores");
    // The first row holds the column names. `mes_0` stands in column 16 and `rotacion_promedio`
    // twelve columns later, in 28, although 24 months were asked for.
    EXPECT_EQ(copy.sheet().value(1, 16).text(), "mes_0");
    EXPECT_EQ(copy.sheet().value(1, 28).text(), "rotacion_promedio");
}

} // namespace
} // namespace nivar
