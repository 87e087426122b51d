/*
 * Checks the figures of the profitability report against December's sales, which are known in
 * units, sales and cost. Each test starts from `december()`, changes the states, the other
 * movements or the grouping, and lets `summed` reduce the rows to one line per currency or
 * product. Where the report asks the user something, the answers are queued before the call, in
 * the order of the questions. The remaining tests watch the statements sent, the date check and
 * the layout of the workbook.
 */
#include "reports/profitability/profitability_report.h"
#include "support/scenario.h"
#include "support/statements_seen.h"

namespace nivar {
namespace {

using testing::UnorderedElementsAre;

/// December's sales (`sales_month.sql`): 8,900 sold at a cost of 3,600 over both periods, voids counted.
class Profitability : public Scenario {
protected:
    Profitability() {
        givenScript("tests/reports/sales_month.sql");
        // The day's rates are removed first, so the pair 500 and 520 is the only one on 28
        // December, the day `december()` gives as its rate date.
        given("delete from cotipocambio where dfechatipo = '2026-12-28'");
        given("insert into cotipocambio (ccodmoneda, dfechatipo, ntipocamco, ntipocamve) "
              "values ('002', '2026-12-28', 500, 520)");
    }
    // The side of the rate is left at its default; the conversion test below shows 500 being used,
    // not 520.
    ProfitabilityOptions december(ProfitGrouping grouping = ProfitGrouping::Total) {
        return {.from = QDate(2026, 12, 1),
                .to = QDate(2026, 12, 31),
                .grouping = grouping,
                .currency = {.code = "001", .description = "Colones", .day = QDate(2026, 12, 28)}};
    }
    /// The rows of each currency or code added up: "code|quantity|sales|cost".
    static QStringList summed(const Table& rows, const QString& key) {
        std::map<QString, std::array<Decimal, 3>> sums;
        for (const Row& row : rows) {
            // A key seen for the first time starts with three zero sums. The code is trimmed so
            // that padding from the database neither splits a key nor shows in the expected text.
            auto& sum = sums[row.text(key).trimmed()];
            sum[0] += row.number("cantidad");
            sum[1] += row.number("total");
            sum[2] += row.number("costo");
        }
        QStringList texts;
        for (const auto& [code, sum] : sums)
            texts += code + "|" + sum[0].toString() + "|" + sum[1].toString() + "|" + sum[2].toString();
        return texts;
    }
};

TEST_F(Profitability, BothPeriodsByStateWithTheirVoidsAndTheReturnedPartAgainstThem) {
    ProfitabilityOptions options = december();
    const Report both = profitabilityReport(session, options);
    EXPECT_EQ(both.layout, "inrerentot");
    // The open period and the history are rows of their own; sales are net of tax.
    EXPECT_EQ(both.rows.size(), 2);
    EXPECT_THAT(summed(both.rows, "ccodmoneda"), UnorderedElementsAre("001|31|8900|3600"));

    options.states = InvoiceStates::Normal;
    // Leaving out the voided invoices takes away 10 units, 2,600 in sales and 1,000 in cost.
    EXPECT_THAT(summed(profitabilityReport(session, options).rows, "ccodmoneda"),
                UnorderedElementsAre("001|21|6300|2600"));

    // The void of the month, one of 9104's four units returned and, asked for, November's invoice voided in December:
    // each only for what it undoes, the quantity too.
    options = december();
    options.others = OtherMovements::Both;
    // Answers the question about invoices from before the period; Yes brings in November's.
    user.willAnswer(Answer::Yes);
    const Report undone = profitabilityReport(session, options);
    // The month's void takes 8 units, 2,000 and 800, as the next test shows by itself. The return
    // and November's invoice take the other 5 units, 1,450 and 500: 31 - 13 = 18, 8,900 - 3,450 =
    // 5,450 and 3,600 - 1,300 = 2,300.
    EXPECT_THAT(summed(undone.rows, "ccodmoneda"), UnorderedElementsAre("001|18|5450|2300"));
    EXPECT_EQ(undone.values.text("vpvc_detcompra1"),
              "Rentabilidad en el período desde el 01/12/2026 hasta el 31/12/2026");
    EXPECT_EQ(undone.values.text("vpvc_detalle5"), " Anulaciones y devoluciones");
    EXPECT_EQ(undone.rows.sum("rentabilidad"), Decimal(5450 - 2300));
}

TEST_F(Profitability, AVoidOfThePeriodThatAClosingArchivedStillCounts) {
    // Moves the void's movement from the open table to the history. The copy selects from the row
    // that the next statement deletes, so the two cannot change places.
    given("insert into inhmovinve (cnumproduc, cunimedida, ctipodocum, cllavedocu, dfechamovi, ncantidad, ccodbodega, "
          "ctipasient, cnumasient) select cnumproduc, cunimedida, ctipodocum, cllavedocu, dfechamovi, ncantidad, "
          "ccodbodega, ctipasient, cnumasient from inmovinven where cllavedocu = 'AF00000000000010231'");
    given("delete from inmovinven where cllavedocu = 'AF00000000000010231'");
    ProfitabilityOptions options = december();
    options.others = OtherMovements::Voids;
    // No leaves the earlier invoices out, so only the month's own void is taken off: 31 - 8 = 23
    // units, 8,900 - 2,000 = 6,900 and 3,600 - 800 = 2,800.
    user.willAnswer(Answer::No);
    EXPECT_THAT(summed(profitabilityReport(session, options).rows, "ccodmoneda"),
                UnorderedElementsAre("001|23|6900|2800"));
}

TEST_F(Profitability, NormalInvoicesWithThoseVoidedAfterThePeriodWhenAsked) {
    ProfitabilityOptions options = december();
    options.states = InvoiceStates::Normal;
    options.others = OtherMovements::Voids;
    // No earlier invoices; yes to 9106, voided in January, as a sale.
    user.willAnswer(Answer::No);
    user.willAnswer(Answer::Yes);
    // The normal invoices give 21 units, 6,300 and 2,600; counting 9106 as a sale adds 2 units,
    // 600 and 200.
    EXPECT_THAT(summed(profitabilityReport(session, options).rows, "ccodmoneda"),
                UnorderedElementsAre("001|23|6900|2800"));
}

TEST_F(Profitability, EachInvoiceCurrencyConvertedIntoTheReportsByCategoryAndProduct) {
    given("update fadocument set ccodmoneda = '002' where nconsdocum = 9104");
    ProfitabilityOptions options = december();
    // Invoice 9104 holds 4 units sold for 1,000, which at the rate of 500 become 500,000. Its cost
    // stays at 400, because only the sales are converted.
    EXPECT_THAT(summed(profitabilityReport(session, options).rows, "ccodmoneda"),
                UnorderedElementsAre("001|27|7900|3200", "002|4|500000|400"));

    options = december(ProfitGrouping::ByProduct);
    options.products = true;
    options.firstProduct = "007441000000001";
    options.lastProduct = "007441000000001";
    const Report products = profitabilityReport(session, options);
    EXPECT_EQ(products.layout, "inrerenpro");
    // Rice adds up over both currencies: 6,900 in colones and the 500,000 converted make 506,900.
    // The cost is 2,600 + 400.
    EXPECT_THAT(summed(products.rows, "cnumproduc"), UnorderedElementsAre("007441000000001|30|506900|3000"));
    EXPECT_EQ(products.values.text("vpvc_detcompra3"), "Id producto 007441000000001-007441000000001");
}

TEST_F(Profitability, OneStatementWhateverTheRows) {
    StatementsSeen seen(db);
    profitabilityReport(session, december(ProfitGrouping::ByCategory));
    const qsizetype statements = seen.all().size();
    // Doubles the detail lines by inserting a copy of each, so a report that sent a statement per
    // line would now send more.
    given("insert into fadetadocu (nconsdocum, cnumdocume, ccodigocaj, ccodbodega, cnumproduc, cunimedida, ncantidad, "
          "npreciouni, npreciotot, nmtoimpues, nmontodesc, nmontocost) select nconsdocum, cnumdocume, ccodigocaj, "
          "ccodbodega, cnumproduc, cunimedida, 1, 10, 10, 0, 0, 5 from fadetadocu");
    // Counted again after the insert, so that the insert itself is not taken for one of the
    // report's statements.
    const qsizetype before = seen.all().size();
    profitabilityReport(session, december(ProfitGrouping::ByCategory));
    EXPECT_EQ(seen.all().size() - before, statements);
}

TEST_F(Profitability, RefusesWrongDates) {
    ProfitabilityOptions options = december();
    // Only the start moves, to the day after the period's end.
    options.from = QDate(2027, 1, 1);
    EXPECT_EQ(refusalOf([&] { profitabilityReport(session, options); }),
              "La fecha final debe ser mayor o igual a la inicial");
}

TEST_F(Profitability, TheWorkbookBlocksEachCategoryAndTotalsTheColumns) {
    const Report report = profitabilityReport(session, december(ProfitGrouping::ByProduct));
    const Workbook workbook = profitabilityWorkbook(session, report.rows, ProfitGrouping::ByProduct);
    const Worksheet& sheet = workbook.sheet();
    EXPECT_EQ(sheet.value(2, 1).text(), "Reporte de Rentabilidad");
    EXPECT_EQ(sheet.value(4, 1).text(), "Código");
    EXPECT_EQ(sheet.value(4, 7).text(), "Porcentaje de Utilidad");
    // Zero stands for "not found". The number of rows depends on the data, so the totals line is
    // searched for from row 5, the first below the headings, and the `ASSERT_GT` stops the test
    // before rows are counted back from it.
    int totals = 0;
    for (int row = 5; row < 40; ++row)
        if (sheet.value(row, 1).text() == "TOTALES:")
            totals = row;
    ASSERT_GT(totals, 0);
    // The sheet ends with the last category's "Rentabilidad: " line, a blank row and then the
    // totals.
    EXPECT_EQ(sheet.value(totals - 1, 1).text(), "");
    EXPECT_EQ(sheet.value(totals - 2, 1).text(), "Rentabilidad: ");
    EXPECT_EQ(sheet.value(totals, 4).number(), Decimal(8900));
    EXPECT_EQ(sheet.value(totals, 5).number(), Decimal(3600));
    // The profit column totals 8,900 - 3,600 = 5,300.
    EXPECT_EQ(sheet.value(totals, 6).number(), Decimal(5300));
    // The percentage column has no total; a null cell and an empty text are both accepted.
    EXPECT_TRUE(sheet.value(totals, 7).isNull() || sheet.value(totals, 7).text().isEmpty());
}

} // namespace
} // namespace nivar
