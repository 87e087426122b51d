/*
 * Builds commission workbooks in memory with commissionLayout and spreadsheetReport, then reads
 * cells back by row and column. The fixture's table goes through one workbook without an
 * installation and one for K001-02; the second test brings a grouped table of its own. Headings
 * stand in row 7 and data begins in row 8, so the row of the total depends on how many rows the
 * table has.
 */
#include "reports/commissions/commission_workbooks.h"
#include "support/scenario.h"

namespace nivar {
namespace {

class CommissionWorkbook : public Scenario {
protected:
    /// Three commissions, as the report's form reads them at any installation.
    static Table commissions() {
        // The amounts agree with their percentages: 5 % of 3,000 is 150, 5 % of 1,000 is 50 and
        // 2.5 % of 1,000 is 25, together 225. The second was due on the 5th and paid on the 11th,
        // hence its 6 days.
        return Table({"nidcomisio", "cnumdocume", "ccodprovee", "ccodigousu", "cnumproduc", "dfechapago", "dfechafact",
                      "dfechafina", "ndiasatras", "nmontotalp", "nporcentaj", "cestadocom", "ccodicajer", "npreciotot",
                      "cnombempres", "cidlinea", "ccvendedor", "nabono"},
                     {{1, "000000000000101", "0001", "ANA", "007441000000001", QDate(2026, 12, 10), QDate(2026, 12, 1),
                       QDate(2026, 12, 31), 0, Decimal(150), Decimal(5), "Pagada", "CAJ1", Decimal(3000), "Bruno", "01",
                       "V1", Decimal(3000)},
                      {2, "000000000000102", "0001", "ANA", "007441000000001", QDate(2026, 12, 11), QDate(2026, 12, 2),
                       QDate(2026, 12, 5), 6, Decimal(50), Decimal(5), "Pagada", "CAJ1", Decimal(1000), "Ana", "01",
                       "V1", Decimal(1000)},
                      {3, "000000000000103", "0002", "LUIS", "000000000000001", QDate(2026, 12, 12), QDate(2026, 12, 3),
                       QDate(2026, 12, 20), 0, Decimal(25), Decimal(5) / Decimal(2), "Pendiente", "CAJ2", Decimal(1000),
                       "Ana", "02", "V2", Decimal(1000)}});
    }
};

TEST_F(CommissionWorkbook, ThreeCommissionsTheirTotalAndTheSignaturesWhereTheyAreSigned) {
    const Table rows = commissions();
    const Workbook plain = spreadsheetReport(session, rows, commissionLayout(session, "Del 01/12/2026"));
    const Worksheet& sheet = plain.sheet();
    EXPECT_EQ(sheet.value(3, 3).text(), "Análisis de Pago de Comisiones");
    EXPECT_EQ(sheet.value(5, 3).text(), "Del 01/12/2026");
    EXPECT_EQ(sheet.value(7, 11).text(), "Monto a Pagar");
    EXPECT_EQ(sheet.value(7, 14).text(), "Cajero");
    // The three rows fill 8 to 10, and the total follows three rows below the last one, in row 13.
    EXPECT_EQ(sheet.value(10, 2).number(), Decimal(3));
    EXPECT_EQ(sheet.value(11, 2).text(), "");
    EXPECT_EQ(sheet.value(13, 2).text(), " TOTALES :  ");
    EXPECT_EQ(sheet.value(13, 3).number(), Decimal(225));
    EXPECT_EQ(sheet.styleAt(13, 3).size, 14);
    EXPECT_TRUE(sheet.value(19, 5).isNull());

    // The installation is set before commissionLayout runs again, because that call chooses the
    // headings and the signatures. The amount moves from column 11 to column 12.
    atInstallation("K001-02");
    const Workbook signed_ = spreadsheetReport(session, rows, commissionLayout(session, {}));
    const Worksheet& k = signed_.sheet();
    EXPECT_EQ(k.value(7, 4).text(), "Monto de la Factura");
    EXPECT_EQ(k.value(7, 12).text(), "Comisión");
    EXPECT_EQ(k.value(8, 12).number(), Decimal(150));
    EXPECT_EQ(k.value(19, 5).text(), "________________________ ");
    EXPECT_EQ(k.value(19, 8).text(), "____________________ ");
    EXPECT_EQ(k.value(20, 5).text(), " Gerencia Comercial  ");
    EXPECT_EQ(k.value(20, 8).text(), "      Vendedor  ");
    EXPECT_TRUE(k.styleAt(20, 8).bold);
}

TEST_F(CommissionWorkbook, AGroupedReportWritesEachGroupsSumUnderTheAmount) {
    // Two rows fill 8 and 9, so 200 + 25 = 225 stands in row 12. Columns keep their places even
    // though the table brings just two of them.
    const Table bySeller({"ccodigousu", "nmontotalp"}, {{"ANA", Decimal(200)}, {"LUIS", Decimal(25)}});
    const Workbook workbook = spreadsheetReport(session, bySeller, commissionLayout(session, {}));
    const Worksheet& sheet = workbook.sheet();
    EXPECT_EQ(sheet.value(8, 5).text(), "ANA");
    EXPECT_EQ(sheet.value(8, 11).number(), Decimal(200));
    // A column that the table lacks leaves its cell null.
    EXPECT_TRUE(sheet.value(8, 2).isNull());
    EXPECT_EQ(sheet.value(12, 3).number(), Decimal(225));
}

} // namespace
} // namespace nivar
