/*
 * Drives the profitability screen as a user would, by entering fields and clicking, and checks
 * what reaches the options, the printer, the workbook output and the user's messages. The fixture
 * loads December's sales and registers the forms and layouts, after which each test opens
 * "farerentab". The `options` helper exposes the state behind the open form, so tests can compare
 * fields with the values the report will be given.
 */
#include "forms/report_form.h"
#include "reports/layouts/report_layouts.h"
#include "reports/profitability/profitability_report.h"
#include "reports/ui/report_forms.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

class ProfitabilityReportForm : public FormScenario {
protected:
    ProfitabilityReportForm() {
        givenScript("tests/reports/sales_month.sql");
        workspace.add(reportForms());
        session.devices->layouts.add(reportLayouts());
    }
    // The cast is to a reference, so a form that is not a `ReportForm` throws `std::bad_cast`.
    // What comes back is the form's own options, not a copy, so later entries on the screen show
    // through it.
    ProfitabilityOptions& options(Form& form) {
        return dynamic_cast<ReportForm&>(form).options<ProfitabilityOptions>();
    }
};

TEST_F(ProfitabilityReportForm, TheProductRangeTheDatesAndEachGroupingsLayoutOrWorkbook) {
    Form& form = open("farerentab");
    photograph(form);
    EXPECT_EQ(options(form).states, InvoiceStates::Both);
    EXPECT_EQ(options(form).others, OtherMovements::None);
    // The lists start on the entries that filter nothing, where they once showed none.
    EXPECT_EQ(form["tipoproducto"].caption(), "Todos");
    EXPECT_EQ(form["ccodprovee"].caption(), "No definido");
    EXPECT_EQ(form["ccodvendor"].caption(), "No definido");
    EXPECT_FALSE(form["cnumproduc1"].isEditable());
    // Ticking the box fills in the widest range, from all zeros to all nines; unticking it empties
    // the field again, so the prints below run without a product range.
    click("chkProducto");
    EXPECT_EQ(form["cnumproduc1"].text(), "000000000000000");
    EXPECT_EQ(form["cnumproduc2"].text(), "999999999999999");
    click("chkProducto");
    EXPECT_EQ(form["cnumproduc1"].text(), "");

    form["dfechainic"].enter(QDate(2026, 12, 1));
    // One day before the start is enough for the refusal: 1 December to 30 November.
    form["dfechafina"].enter(QDate(2026, 11, 30));
    click("cmdImprimir");
    EXPECT_EQ(user.told().last(), "La fecha final debe ser mayor o igual a la inicial");

    form["dfechafina"].enter(QDate(2026, 12, 31));
    // Grouping 3 is the one that prints with the product layout.
    form["opgTipo"].enter(3);
    click("cmdImprimir");
    // This has to be an `ASSERT`, because `back()` on an empty list is undefined. The messages
    // told to the user are added to the failure, to show why nothing was printed.
    ASSERT_EQ(output.reports.size(), 1u) << user.told().join(" / ").toStdString();
    EXPECT_EQ(output.reports.back().document.report().layout, "inrerenpro");

    // With this box ticked the same button makes a workbook, and grouping 2 then has the product
    // type as its second heading in row 4.
    click("chkEmiteExcel");
    form["opgTipo"].enter(2);
    click("cmdImprimir");
    ASSERT_EQ(output.workbooks.size(), 1u);
    EXPECT_EQ(output.workbooks.back().sheet().value(4, 2).text(), "Tipo de Producto");
}

TEST_F(ProfitabilityReportForm, TheReportsCurrencyIsAnOptionFromTheFirstAndNeedsItsDate) {
    Form& form = open("farerentab");
    // A reference into the form's options, so each check below sees the entry made just before it
    // without fetching the options again.
    const ReportCurrency& currency = options(form).currency;
    EXPECT_EQ(currency.code, "001");
    EXPECT_EQ(currency.heading(), "Montos Expresados en COLONES. ");
    EXPECT_EQ(currency.day, session.workDate());
    EXPECT_EQ(currency.side, RateSide::Buy);
    form["ccodmoneda"].enter("002");
    // A day of the sample's rates other than the work date, whatever day the sample was made on.
    const QDate rateDay = sampleDay().addDays(-17);
    form["dfecha"].enter(rateDay);
    // The value 2 selects the selling rate; the form opens on the buying one.
    form["nTipo"].enter(2);
    EXPECT_EQ(currency.heading(), "Montos Expresados en DÓLARES. ");
    EXPECT_EQ(currency.day, rateDay);
    EXPECT_EQ(currency.side, RateSide::Sell);
    form["dfechainic"].enter(QDate(2026, 12, 1));
    form["dfechafina"].enter(QDate(2026, 12, 31));
    click("cmdImprimir");
    ASSERT_EQ(output.reports.size(), 1u) << user.told().join(" / ").toStdString();
    // A report without the day of its rate is not read.
    form.focus("dfecha");
    // Emptying the date and leaving the field makes the next print do nothing: the count stays at
    // the one report already made and the focus ends on the empty date.
    type("{Del}{Tab}");
    click("cmdImprimir");
    EXPECT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(focused(), "dfecha");
}

// The print right is read again at each print: taken after the form opened, it stops the print and the workbook alike.
TEST_F(ProfitabilityReportForm, APrintRightTakenAfterTheFormOpenedStopsThePrintAndTheWorkbook) {
    Form& form = open("farerentab");
    form["dfechainic"].enter(QDate(2026, 12, 1));
    form["dfechafina"].enter(QDate(2026, 12, 31));
    // `gesistemas` ties the form to the menu entry FAC0901, and `gederechos` holds the user's
    // rights under that entry. Only `cimpredato` is 'N', so nothing but the print right can cause
    // the refusals. The dates were filled in beforehand for the same reason.
    given("insert into gesistemas (cformasist, menugener) values ('FARERENTAB', 'FAC0901')");
    given("insert into gederechos (maestro, cidusuario, cingredato, cborrdatos, cmodidatos, cconsdatos, cimpredato,"
          " cprocdatos) values ('FAC0901', :user, 'S', 'S', 'S', 'S', 'N', 'S')",
          {{"user", session.vpbc_codusuario}});
    click("cmdImprimir");
    click("chkEmiteExcel");
    click("cmdImprimir");
    EXPECT_THAT(output.reports, IsEmpty());
    EXPECT_THAT(output.workbooks, IsEmpty());
    EXPECT_THAT(user.told(), ElementsAre("No posee derechos de imprimir Reporte de Rentabilidad",
                                         "No posee derechos de imprimir Reporte de Rentabilidad"));
    // The right is given back while the form is still open. The workbook box is still ticked, so
    // this print adds a workbook.
    given("update gederechos set cimpredato = 'S' where maestro = 'FAC0901'");
    click("cmdImprimir");
    EXPECT_EQ(output.workbooks.size(), 1u);
}

TEST_F(ProfitabilityReportForm, TheClientListIsClosedWhereItIsNotUsed) {
    // The quirk is set before the form opens, and the list is closed from the start with no action
    // on the form.
    withQuirk("profitWithoutClients");
    Form& form = open("farerentab");
    EXPECT_FALSE(form["cmbClienteFil"].isEditable());
}

} // namespace
} // namespace nivar
