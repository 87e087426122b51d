#include "reports/credit/credit_workbooks.h"
#include "support/scenario.h"

namespace nivar {
namespace {

using CreditWorkbooks = Scenario;

TEST_F(CreditWorkbooks, TheChargesAtMidnightWithTheirCountAndTotal) {
    std::vector<std::vector<Value>> charges;
    for (int charge = 0; charge < 25; ++charge)
        charges.push_back({"OP-" + QString::number(charge), QDateTime(QDate(2026, 12, 3), QTime(14, 30)), "R1", "C01",
                           "Timbres", "1001", "Ana Arias", "S", "S", "+", "M", "N", "N", "N", Decimal(10 + charge)});
    Table rows({"cnumoperac", "dfetransac", "cnumrecibo", "ccodigocar", "cdetacargo", "cidasociad", "cnombreaso",
                "caplisobre", "ccuotsobre", "ctipoperad", "caplicable", "cmodicargo", "ccalsobpri", "ccapitaliz",
                "nmontocarg"},
               charges);
    const SpreadsheetLayout layout = chargesLayout(rows);
    EXPECT_EQ(rows.front()["dfetransac"].dateTime(), QDateTime(QDate(2026, 12, 3), QTime(0, 0)));
    const Workbook workbook = spreadsheetReport(session, rows, layout);
    const Worksheet& sheet = workbook.sheet();
    EXPECT_EQ(sheet.value(3, 2).text(), "Reporte de Cargos Aplicados por Operación. ");
    EXPECT_EQ(sheet.value(10, 7).text(), "Asociado");
    EXPECT_EQ(sheet.value(11, 7).text(), "1001 Ana Arias");
    EXPECT_EQ(sheet.value(35, 2).text(), "OP-24");
    EXPECT_EQ(sheet.value(37, 2).text(), "Registros: ");
    EXPECT_EQ(sheet.value(37, 3).text(), QString("25").rightJustified(10));
    EXPECT_EQ(sheet.value(38, 2).text(), "Total Cargos: ");
    EXPECT_EQ(sheet.value(38, 3).number(), Decimal(25 * 10 + 300));
    EXPECT_EQ(sheet.styleAt(38, 3).numberFormat, amountFormat);
    EXPECT_EQ(sheet.styleAt(10, 2).fill, paletteColour(8));
}

TEST_F(CreditWorkbooks, TheIndicatorsAverageTheirFirstTwoPeriodsAndTheSummaryKeepsItsOrientation) {
    const Table rows({"relacion", "p_01_2026", "p_02_2026", "p_03_2026", "p_04_2026"},
                     {{"Liquidez", Decimal(10), Decimal(20), Decimal(30), Decimal(40)}});
    const Workbook workbook = spreadsheetReport(session, rows, indicatorsLayout(rows, "Indicadores"));
    const Worksheet& sheet = workbook.sheet();
    EXPECT_EQ(sheet.value(3, 3).text(), QString(10, ' ') + "Indicadores");
    EXPECT_EQ(sheet.value(10, 3).text(), " Enero 2026");
    EXPECT_EQ(sheet.value(10, 5).text(), "Promedio");
    EXPECT_EQ(sheet.value(10, 6).text(), " Marzo 2026");
    EXPECT_EQ(sheet.value(11, 5).number(), Decimal(15));
    EXPECT_EQ(sheet.value(11, 7).number(), Decimal(40));
    EXPECT_EQ(sheet.styleAt(11, 6).numberFormat, amountFormat);

    const Table credits({"cnombrecom", "nmontoapro"}, {{"Ana Arias", Decimal(500000)}});
    const Workbook summary = spreadsheetReport(session, credits, creditSummaryLayout());
    EXPECT_FALSE(summary.sheet().landscape);
    EXPECT_EQ(summary.sheet().value(7, 19).text(), "Tipo");
    EXPECT_EQ(summary.sheet().value(8, 3).number(), Decimal(500000));
}

} // namespace
} // namespace nivar
