/*
 * Runs the discounts report against a scripted month of sales, first by calling discountsReport
 * with options and then through the form that prints it. The grouping decides both the rows and
 * the layout's name, and the headings come back in the report's values. December's single valid
 * invoice gives the figures expected throughout, so a test that finds no rows has filtered out
 * that invoice.
 */
#include "forms/report_form.h"
#include "reports/discounts/discounts_report.h"
#include "reports/layouts/report_layouts.h"
#include "reports/ui/report_forms.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

/// December's sales (`sales_month.sql`): only 9103, of twelve units, is closed and in force; it had 150 of discount
/// and was made in the last half minute of the month.
class DiscountsReport : public FormScenario {
protected:
    // The script runs first, because the two updates change an invoice that it inserts. The forms
    // and layouts are registered here so that open and the print button can find them.
    DiscountsReport() {
        givenScript("tests/reports/sales_month.sql");
        given("update fahdetadoc set nmontodesc = 150 where nconsdocum = 9103");
        // A limit compared with midnight at the start of the 31st would lose this invoice.
        // Counting it shows that the period takes in the whole last day.
        given("update fahdocumen set dfechacrea = '2026-12-31 23:59:30' where nconsdocum = 9103");
        workspace.add(reportForms());
        session.devices->layouts.add(reportLayouts());
    }
    DiscountsOptions december(DiscountGrouping grouping = DiscountGrouping::Total) {
        return {.from = QDate(2026, 12, 1), .to = QDate(2026, 12, 31), .grouping = grouping};
    }
};

TEST_F(DiscountsReport, OnlyClosedInvoicesInForceToTheEndOfTheLastDay) {
    const Report total = discountsReport(session, december());
    EXPECT_EQ(total.layout, "inredestot");
    ASSERT_EQ(total.rows.size(), 1);
    EXPECT_EQ(total.rows.front().number("cantidad"), Decimal(12));
    EXPECT_EQ(total.rows.front().number("total"), Decimal(3000));
    EXPECT_EQ(total.rows.front().number("costo"), Decimal(1200));
    EXPECT_EQ(total.rows.front().number("descuento"), Decimal(150));
    EXPECT_EQ(total.values.text("vpbc_detcompra1"), "Descuentos en el periodo desde el 01.12.2026 hasta el 31.12.2026");

    // A period without invoices still gives its one row of empty sums.
    DiscountsOptions empty = december();
    empty.from = empty.to = QDate(2026, 12, 1);
    const Report none = discountsReport(session, empty);
    ASSERT_EQ(none.rows.size(), 1);
    // The sums of nothing are null, not zero, so whoever reads this row must allow for null.
    EXPECT_TRUE(none.rows.front()["descuento"].isNull());
}

TEST_F(DiscountsReport, ByCategoryAndProductWithTheirFiltersAndHeadings) {
    DiscountsOptions options = december(DiscountGrouping::ByProduct);
    options.products = true;
    // Codes have fifteen characters, so this range runs from the lowest to the highest numeric
    // code and lets the invoice's product through.
    options.firstProduct = QString(15, '0');
    options.lastProduct = QString(15, '9');
    const Report products = discountsReport(session, options);
    EXPECT_EQ(products.layout, "inredespro");
    ASSERT_EQ(products.rows.size(), 1);
    EXPECT_EQ(products.rows.front().text("cnumproduc"), "007441000000001");
    EXPECT_EQ(products.values.text("vpbc_detcompra3"), "Id producto " + QString(15, '0') + "-" + QString(15, '9'));

    // The category filters by category, not the period's total, which names none.
    options = december();
    options.category = {"9999", "Ninguna"};
    // The same options give the invoice's twelve units under the total grouping and no rows by
    // category, where 9999 matches none.
    EXPECT_EQ(discountsReport(session, options).rows.front().number("cantidad"), Decimal(12));
    EXPECT_EQ(discountsReport(session, options).values.text("vpbc_detcompra2"), "");
    options.grouping = DiscountGrouping::ByCategory;
    EXPECT_TRUE(discountsReport(session, options).rows.empty());

    // An invoice range left empty lets nothing through.
    options = december(DiscountGrouping::ByCategory);
    options.numbers = {{"", ""}};
    EXPECT_TRUE(discountsReport(session, options).rows.empty());
}

TEST_F(DiscountsReport, TheFormPrintsTheGroupingsLayout) {
    Form& form = open("faredescue");
    photograph(form);
    form["dfechainic"].enter(QDate(2026, 12, 1));
    form["dfechafina"].enter(QDate(2026, 12, 31));
    // Option 2 of the form is the grouping by category, as the printed layout's name confirms.
    form["opgTipo"].enter(2);
    click("cmdImprimir");
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports.back().document.report().layout, "inredescat");
}

} // namespace
} // namespace nivar
