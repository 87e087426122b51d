/*
 * Checks which sales the consignment report lists for a single day, first by calling the report
 * function and then through its form. The fixture sells and closes a day, then adds open sales
 * around midnight, so that one report has to draw on archived and live rows together. Both tests
 * start from that helper and narrow the result by filters or by a supplier typed into the form.
 */
#include "reports/consignment/consignment_report.h"
#include "reports/layouts/report_layouts.h"
#include "reports/ui/report_forms.h"
#include "treasury/closing.h"
#include "treasury/layouts/treasury_layouts.h"
#include "treasury/ui/treasury_forms.h"
#include "treasury_scenario.h"

namespace nivar {
namespace {

class ConsignmentReport : public TreasuryScenario {
protected:
    ConsignmentReport() {
        workspace.add(treasuryForms());
        workspace.add(reportForms());
        session.devices->layouts.add(treasuryLayouts());
        session.devices->layouts.add(reportLayouts());
    }
    /// The day's sales are of a consignment product; they are closed, and one more is sold late that night.
    void sellOnConsignment() {
        sellTheDay();
        depositTheDocuments();
        closeRegister(session, shop, closingSettings(session), "0001");
        // Inserted after the closing, so these two sales stay in the live tables. They stand on
        // either side of midnight: 9101 at 23:59:30 belongs to the 28th, 9102 at 00:00 to the
        // 29th.
        given("insert into fadocument (nconsdocum, cnumdocume, ccodigocaj, ccodbodega, ccodmoneda, dfechacrea) "
              "values (9101, '000000000000201', '0001', '', '001', '2026-12-28 23:59:30'), "
              "(9102, '000000000000202', '0001', '0001', '001', '2026-12-29 00:00')");
        given("insert into fadetadocu (nconsdocum, cnumdocume, ccodigocaj, ccodbodega, cnumproduc, ncantidad, "
              "npreciotot) values (9101, '000000000000201', '0001', '0002', '000000000000001', 2, 50), "
              "(9102, '000000000000202', '0001', '0001', '000000000000001', 1, 25)");
        for (const char* table : {"fadetadocu", "fahdetadoc"})
            given(QString("update %1 set cunimedida = (select cunimedida from inproducto where cnumproduc = "
                          "'000000000000001')")
                      .arg(table));
        // The product gets its mark and its supplier after the sales were written and closed, so
        // nothing stored with their lines at the time carries either.
        given("update inproducto set cgeneracxp = 'S', ccodprovee = '0001' where cnumproduc = '000000000000001'");
    }
    // Both ends are the same date and the last one counts to its end, which is how a sale at
    // 23:59:30 is still found.
    ConsignmentFilter day() { return {.from = QDate(2026, 12, 28), .to = QDate(2026, 12, 28)}; }
};

TEST_F(ConsignmentReport, SalesOfBothPeriodsAreListedUpToMidnight) {
    sellOnConsignment();
    const Report detailed = consignmentSales(session, shop, day());
    EXPECT_EQ(detailed.layout, "farevencon");
    // Four sales closed (the voided one is left out) and the one late at night.
    EXPECT_THAT(detailed.rows.texts("cnumdocume"),
                testing::UnorderedElementsAre("000000000000101", "000000000000102", "000000000000103",
                                              "000000000000104", "000000000000201"));
    ConsignmentFilter byProduct = day();
    byProduct.byProduct = true;
    EXPECT_THAT(consignmentSales(session, shop, byProduct).rows.texts("ncantidad"),
                testing::UnorderedElementsAre("4", "2"));
    // The quick sale's header names no warehouse; its line does.
    ConsignmentFilter warehouse = day();
    warehouse.ccodbodega = "0002";
    EXPECT_THAT(consignmentSales(session, shop, warehouse).rows.texts("cnumdocume"), ElementsAre("000000000000201"));
    ConsignmentFilter range = day();
    // An empty lower end leaves the range open downwards: 101 and 102 pass, and the caption shows
    // nothing before its dash.
    range.numbers = {{"", "000000000000102"}};
    const Report ranged = consignmentSales(session, shop, range);
    EXPECT_EQ(ranged.rows.size(), 2);
    EXPECT_EQ(ranged.values.text("vpbc_detcompra2"), "Rango de Facturas -000000000000102");
}

TEST_F(ConsignmentReport, TheFormRefusesAnEmptySupplierAndPrints) {
    sellOnConsignment();
    Form& form = open("farevencon");
    photograph(form);
    click("chkProveedor");
    click("cmdImprimir");
    EXPECT_THAT(user.told(), ElementsAre("Debe seleccionar el proveedor."));
    // The typed 1 reaches supplier 0001, to whom the helper gave the product, so the same five
    // sales are printed.
    form["ccodprovee"].enter("1");
    form.focus("chkProducto");
    EXPECT_EQ(form["ccompania"].text(), "Distribuidora La Cosecha S.A.");
    click("cmdImprimir");
    // Exactly one report also proves that the refused click printed nothing. The assertion stops
    // the test here, since the next lines index the first report.
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports[0].rows().size(), 5);
    EXPECT_THAT(output.reports[0].text(), Mentions("Ventas por consignación en el periodo desde el 28/12/2026"));
}

} // namespace
} // namespace nivar
