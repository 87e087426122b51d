/*
 * Prints the summary of a past closing from its archived data, through the window and directly.
 * Each test sells a day, deposits its documents and closes the register, then adds rows to the
 * history by hand to test which closings are offered and which amounts are counted.
 */
#include "treasury/closing.h"
#include "treasury/closing_summary.h"
#include "treasury/layouts/treasury_layouts.h"
#include "treasury/ui/treasury_forms.h"
#include "treasury_scenario.h"

namespace nivar {
namespace {

class ClosingReport : public TreasuryScenario {
protected:
    ClosingReport() {
        workspace.add(treasuryForms());
        session.devices->layouts.add(treasuryLayouts());
    }
};

TEST_F(ClosingReport, APastClosingIsPrintedAgainFromItsHistory) {
    sellTheDay();
    depositTheDocuments();
    const qint64 closing = closeRegister(session, shop, closingSettings(session), "0001");
    // Inserted without a number, these rows take the two that follow the closing just made:
    // closing + 1 for register 0002, and the next for register 0001 at midnight, when the 29th
    // begins.
    given("insert into fahsaldoca (ccodigocaj, ccodmoneda, dfeccierre) values ('0002', '001', :day), "
          "('0001', '001', :late)",
          {{"day", session.vpbdfechahoy}, {"late", QDateTime(QDate(2026, 12, 29), QTime(0, 0))}});
    // Moves the closing into the last half minute of the 28th. A day that was taken to end at
    // 23:59:00 would miss it.
    given("update fahsaldoca set dfeccierre = :moment where nconscierr = :n",
          {{"moment", QDateTime(QDate(2026, 12, 28), QTime(23, 59, 30))}, {"n", closing}});

    Form& form = open("fareciecaj");
    photograph(form);
    // Both closings of the day, latest first, and not the one at midnight.
    ASSERT_EQ(form["nconscierr"].text(), QString::number(closing + 1));
    // The closing offered first was inserted for register 0002, so there is nothing to print for
    // what is selected.
    click("cmdImprimir");
    EXPECT_THAT(user.told(), ElementsAre("No hay cierres realizados para la caja, la fecha y la hora seleccionadas"));
    form["nconscierr"].enter(QString::number(closing));
    click("cmdImprimir");
    ASSERT_EQ(output.reports.size(), 1u);
    const Table& lines = output.reports[0].rows();
    // The documents were deposited, so the net column has to add up to the cash alone.
    EXPECT_EQ(lines.sum("nmonto1"), lines.find("cdescripci", "Monto Efectivo al Cierre")->number("nmonto"));
    EXPECT_THAT(output.reports[0].text(), Mentions("Saldo Inicial"));

    // A day without closings, which leaves none selected to print.
    form["dfeccierre"].enter(QDate(2026, 12, 1));
    form.focus("nconscierr");
    click("cmdImprimir");
    EXPECT_THAT(user.told(), ElementsAre("Debe seleccionar el cierre a imprimir"));
}

TEST_F(ClosingReport, OneInstallationAddsTheRestaurantsTakingsAndDeposits) {
    sellTheDay();
    depositTheDocuments();
    const qint64 closing = closeRegister(session, shop, closingSettings(session), "0001");
    given("insert into fahfacsoda (nconscierr, nconsfactu, ccodigocaj, cestado) values (:n, 1, '0001', 'N'), "
          "(:n, 2, '0001', 'A')",
          {{"n", closing}});
    // Invoice 1 received 600 for 500, so it adds 100 of change to the shop's 2,000: hence the
    // -2,100 below. Invoice 2 received just what it applied and adds none.
    given("insert into fahpagsoda (nconscierr, nconsfactu, ccodigocaj, ccodformpa, nmontoreci, nmontoapli) "
          "values (:n, 1, '0001', '01', 600, 500), (:n, 2, '0001', '01', 90, 90)",
          {{"n", closing}});
    given("insert into fahencades (niddeposit, ccodigocaj, nconscierr, nmontodepo) values (1, '0001', :n, 444)",
          {{"n", closing}});
    withQuirk("reprintWithRestaurant");
    const Report summary = closingSummary(session, shop, summaryReprinted(), closing, "0001");
    // One line for the shop's cash and one for the restaurant's.
    EXPECT_EQ(summary.rows.filtered([](const Row& row) { return row.text("cdescripci") == "    Efectivo"; }).size(), 2);
    EXPECT_EQ(summary.rows.find("cdescripci", "\tVuelto en Efectivo")->number("nmonto"), -2100);
    // The shop's archived deposits are not zero, so the restaurant's are not read in their place.
    EXPECT_EQ(summary.rows.find("cdescripci", "\tDepósitos")->number("nmonto"), -8000);
}

} // namespace
} // namespace nivar
