/*
 * Checks the sales payments report from its figures to its workbook, its printed listing and the
 * form that starts it. sellAndClose() leaves payments in both the history and the open period,
 * day() builds the filter for 28 December, and most tests pass the resulting Report on to the
 * workbook or to the layout it names. The totals 22100 received, 2000 in change and 20100 applied
 * recur in several tests, so altering the sample payments means altering those expectations
 * together.
 */
#include "reports/layouts/report_layouts.h"
#include "reports/payments/sales_payments_report.h"
#include "reports/ui/report_forms.h"
#include "treasury/closing.h"
#include "treasury/layouts/treasury_layouts.h"
#include "treasury/ui/treasury_forms.h"
#include "treasury_scenario.h"

namespace nivar {
namespace {

class SalesPayments : public TreasuryScenario {
protected:
    SalesPayments() {
        workspace.add(treasuryForms());
        workspace.add(reportForms());
        session.devices->layouts.add(treasuryLayouts());
        session.devices->layouts.add(reportLayouts());
    }
    /// The day's sales are closed, and one more cash sale of 100 is made late that night.
    void sellAndClose() {
        sellTheDay();
        depositTheDocuments();
        // Closing before the inserts below is what splits the data: the day's sales go to the
        // history and the late ones stay in the open period.
        closeRegister(session, shop, closingSettings(session), "0001");
        // Two sales on either side of midnight. The one at 23:59:30 on the 28th must count
        // although the filter's end is a date with no time; the one at 00:00 on the 29th must not.
        // Its payment of 1 would show up as 12101 in place of 12100 for form 01.
        given("insert into fadocument (nconsdocum, cnumdocume, ccodigocaj, ccodmoneda, cnombrecli, dfechacrea) "
              "values (9101, '000000000000201', '0001', '001', 'Bruno Brenes', '2026-12-28 23:59:30'), "
              "(9102, '000000000000202', '0001', '001', 'Bruno Brenes', '2026-12-29 00:00')");
        given("insert into fapagodocu (nconsdocum, cnumdocume, ccodigocaj, ccodmoneda, ccodformpa, nmontoreci, "
              "nmontoapli) values (9101, '000000000000201', '0001', '001', '01', 100, 100), "
              "(9102, '000000000000202', '0001', '001', '01', 1, 1)");
    }
    PaymentsFilter day(PaymentsView view = PaymentsView::Detailed) {
        return {.from = QDate(2026, 12, 28),
                .to = QDate(2026, 12, 28),
                .view = view,
                .currency = {.code = "001", .description = "Colones", .day = QDate(2026, 12, 28)}};
    }
};

TEST_F(SalesPayments, PaymentsOfBothPeriodsWithTheTotalsOfEachForm) {
    sellAndClose();
    const Report detailed = salesPayments(session, shop, day());
    EXPECT_EQ(detailed.layout, "farepagos1");
    // Four closed payments and the late one; the voided sale is left out, and so is the next day.
    QStringList lines;
    // Joins register, payment form, nmontoreci and tonmontoreci. Payment rows hold 999999999999.99
    // in the last one, while summary rows have a 9 added to the register code, 0 received and the
    // form's total: 12000 + 100 = 12100 for form 01.
    for (const Row& row : detailed.rows)
        lines += row.text("ccodigocaj") + " " + row.text("ccodformpa") + " " + row.number("nmontoreci").toString() +
                 " " + row.number("tonmontoreci").toString();
    EXPECT_THAT(lines, testing::UnorderedElementsAre("0001 01 12000 999999999999.99", "0001 01 100 999999999999.99",
                                                     "0001 02 5000 999999999999.99", "0001 03 3000 999999999999.99",
                                                     "0001 99 2000 999999999999.99", "00019 01 0 12100",
                                                     "00019 02 0 5000", "00019 03 0 3000", "00019 99 0 2000"));
    EXPECT_EQ(detailed.rows.back().text("ccodigocaj"), "00019");
    EXPECT_EQ(detailed.values.text("vlcc_detfiltro"),
              "Pagos recibidos en el periodo desde el 28/12/2026 hasta el 28/12/2026. ");

    // The open period and the history give rows of their own.
    EXPECT_THAT(salesPayments(session, shop, day(PaymentsView::ByForm)).rows.texts("cdetacorto"),
                ElementsAre("Cheque", "Crédito", "Efectivo", "Efectivo", "T. débito"));
    PaymentsFilter filtered = day(PaymentsView::ByRegisterAndForm);
    filtered.customerText = "bruno";
    filtered.ccodigocaj = "0001";
    filtered.cnombrecaj = "Caja principal";
    const Report byRegister = salesPayments(session, shop, filtered);
    EXPECT_EQ(byRegister.rows.size(), 1);
    EXPECT_EQ(byRegister.filter, "Pagos recibidos en el periodo desde el 28/12/2026 hasta el 28/12/2026. Solo facturas "
                                 "que el nombre de cliente contenga bruno. Pagos recibidos en la caja 0001-Caja "
                                 "principal. ");
}

TEST_F(SalesPayments, AmountsGoIntoTheReportCurrency) {
    sellAndClose();
    // The base scenario has already stored a dollar rate of 500 and 510 for this day, so that goes
    // before the test's own rate comes in.
    given("delete from cotipocambio where dfechatipo = '2026-12-28'");
    given("insert into cotipocambio (ccodmoneda, dfechatipo, ntipocamco, ntipocamve) "
          "values ('002', '2026-12-28', 500, 520)");
    PaymentsFilter dollars = day(PaymentsView::ByForm);
    dollars.currency.code = "002";
    // The side picks the divisor: 5000 / 520 is 9.62 after rounding, whereas the buying rate of
    // 500 would give 10.00.
    dollars.currency.side = RateSide::Sell;
    const Table rows = salesPayments(session, shop, dollars).rows;
    EXPECT_EQ(rows.find("cdetacorto", "Cheque")->number("nmontoreci"), *Decimal::parse(u"9.62"));
}

TEST_F(SalesPayments, TheWorkbookOfEachLayoutHoldsItsTotals) {
    sellAndClose();
    PaymentsFilter grouped = day();
    grouped.groupByForm = true;
    const Workbook workbook = salesPaymentsWorkbook(session, salesPayments(session, shop, grouped));
    EXPECT_TRUE(workbook.sheet().value(5, 1).isNull());
    EXPECT_EQ(workbook.sheet().value(6, 8), "Vuelto");
    const QStringList first = workbook.sheet().lines();
    EXPECT_THAT(first, Contains("|||||Total de la caja|22100|2000"));
    EXPECT_THAT(first, Contains("||||Totales por tipo de pago"));
    EXPECT_EQ(first.back(), "|||||TOTAL DEL PERIODO|22100|2000");
    EXPECT_EQ(std::ranges::count(first, "||||Totales por tipo de pago"), 1);

    const QStringList byRegister =
        salesPaymentsWorkbook(session, salesPayments(session, shop, day(PaymentsView::ByRegisterAndForm)))
            .sheet()
            .lines();
    EXPECT_THAT(byRegister, Contains("Forma Pago|Recibido|Vuelto"));
    EXPECT_EQ(byRegister.back(), "TOTAL PERCIBIDO|22100|2000");
    const QStringList byForm =
        salesPaymentsWorkbook(session, salesPayments(session, shop, day(PaymentsView::ByForm))).sheet().lines();
    EXPECT_EQ(byForm.back(), "Total del periodo|22100|2000");

    // Comes last because the installation holds for the rest of the test and turns the detailed
    // view from farepagos1 into farepagos4. That layout ends in one amount, 20100, which is the
    // 22100 received less 2000 in change.
    atInstallation("0008");
    const Report of0008 = salesPayments(session, shop, day());
    EXPECT_EQ(of0008.layout, "farepagos4");
    const QStringList fourth = salesPaymentsWorkbook(session, of0008).sheet().lines();
    EXPECT_THAT(fourth, Contains(Mentions("VENTA DE CONTADO")));
    EXPECT_EQ(fourth.back(), "||||TOTAL|20100");
}

TEST_F(SalesPayments, EveryListingSaysItsFilterOnce) {
    sellAndClose();
    // farepagos1 and farepagos4 share a view and differ by installation, so farepagos4 stays last:
    // once atInstallation() has run, a detailed report no longer takes farepagos1.
    const std::pair<const char*, PaymentsView> layouts[]{{"farepagos1", PaymentsView::Detailed},
                                                         {"farepagos2", PaymentsView::ByRegisterAndForm},
                                                         {"farepagos3", PaymentsView::ByForm},
                                                         {"farepagos4", PaymentsView::Detailed}};
    for (const auto& [name, view] : layouts) {
        SCOPED_TRACE(name);
        if (QString(name) == u"farepagos4")
            atInstallation("0008");
        const Report report = salesPayments(session, shop, day(view));
        ASSERT_EQ(report.layout, name);
        // simplified() turns runs of spaces and line breaks into single blanks, so the count does
        // not depend on how the text is spaced.
        const QString text = photographLayout(session.devices->layouts[name], report).simplified();
        EXPECT_EQ(text.count("Pagos recibidos en el periodo desde el 28/12/2026"), 1) << text.toStdString();
    }
}

TEST_F(SalesPayments, TheDetailedListingNamesThePeriodsTotals) {
    sellAndClose();
    // Moved once the sales are stored, so that a 30th in the listing would point to the session's
    // date and not to a sale.
    session.vpbdfechahoy = QDateTime(QDate(2026, 12, 30), QTime(9, 0));
    const Report detailed = salesPayments(session, shop, day());
    const QString text = photographLayout(session.devices->layouts["farepagos1"], detailed).simplified();
    // Needed before the next check: without this heading section() would return an empty text, in
    // which no date can be found.
    EXPECT_THAT(text, Mentions("Totales por tipo de pago"));
    // The totals by payment form carry no date: the summary rows hold the work date, which no payment has.
    EXPECT_FALSE(text.section("Totales por tipo de pago", 1).contains("30/12/2026")) << text.toStdString();
    EXPECT_THAT(text, Mentions("Cheque 5,000.00"));
}

TEST_F(SalesPayments, ThePrintedListingTotalsEachRegisterAndThePeriodAsItsWorkbookDoes) {
    sellAndClose();
    const Report detailed = salesPayments(session, shop, day());
    const QString text = photographLayout(session.devices->layouts["farepagos1"], detailed).simplified();
    // Received and applied; the totals by payment form add nothing to them.
    EXPECT_EQ(text.count("Total de la caja 22,100.00 20,100.00"), 1) << text.toStdString();
    EXPECT_EQ(text.count("TOTAL DEL PERIODO 22,100.00 20,100.00"), 1) << text.toStdString();
    // The count of the period's total above also protects this comparison, as indexOf() gives -1
    // for a missing text and -1 would pass as the smaller position.
    EXPECT_LT(text.indexOf("TOTAL DEL PERIODO"), text.indexOf("Totales por tipo de pago"));
}

TEST_F(SalesPayments, TheFormExportsWhenAskedAndPrintsWhenAsked) {
    sellAndClose();
    Form& form = open("farepagos");
    photograph(form);
    click("chkExcel");
    // Two answers are queued before the click, as the form asks about the workbook and the
    // printing when chkExcel is ticked. Two refusals must leave neither a report nor a workbook,
    // and no message.
    user.willAnswer(Answer::No);
    user.willAnswer(Answer::No);
    click("cmdImprimir");
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_TRUE(output.reports.empty());
    EXPECT_TRUE(output.workbooks.empty());
    user.willAnswer(Answer::Yes);
    user.willAnswer(Answer::Yes);
    click("cmdImprimir");
    EXPECT_EQ(output.workbooks.size(), 1u);
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports[0].layout, "farepagos1");
    // With chkdocume ticked the same day gives no rows. No answers are queued for the next click,
    // and the form says that there is nothing to print.
    click("chkdocume");
    click("cmdImprimir");
    EXPECT_THAT(user.told(), Contains("No existen datos para imprimir"));
}

} // namespace
} // namespace nivar
