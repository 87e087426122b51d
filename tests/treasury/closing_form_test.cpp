/*
 * Closes the register from its window and checks the messages and the printed summary. The
 * documents have to be deposited first: a closing tried before that is refused. The second test
 * prints the compact summary that some installations use.
 */
#include "treasury/layouts/treasury_layouts.h"
#include "treasury/ui/treasury_forms.h"
#include "treasury_scenario.h"

namespace nivar {
namespace {

class ClosingForm : public TreasuryScenario {
protected:
    ClosingForm() {
        workspace.add(treasuryForms());
        session.devices->layouts.add(treasuryLayouts());
    }
};

TEST_F(ClosingForm, TheCashierClosesAndReadsTheSummary) {
    sellTheDay();
    Form& form = open("fafpciecaj");
    photograph(form);
    user.willAnswer(Answer::Yes);
    click("cmdProcesar");
    EXPECT_THAT(user.told(), ElementsAre("El saldo en documentos de la caja debe ser depositado"));
    // The refusal leaves the window usable, so the same form closes the register once the
    // documents are deposited.
    depositTheDocuments();
    user.willAnswer(Answer::Yes);
    click("cmdProcesar");
    EXPECT_THAT(user.told(), ElementsAre("Cierre aplicado satisfactoriamente"));
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports[0].layout, "fareciecaj");
    EXPECT_THAT(output.reports[0].text(), Mentions("Vuelto en Efectivo"));
    // The five invoices of the day are now in the history.
    EXPECT_EQ(value("select count(*) from fahdocumen"), 5);
}

TEST_F(ClosingForm, TheCompactSummaryNamesTheCashierAndTheCurrency) {
    withQuirk("compactSummary");
    sellTheDay();
    depositTheDocuments();
    open("fafpciecaj");
    user.willAnswer(Answer::Yes);
    click("cmdProcesar");
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports[0].layout, "farecieca1");
    EXPECT_THAT(output.reports[0].values().text("lcdescmoneda"), Mentions("Moneda: "));
    // The tab at the start of the description is part of the line's text.
    EXPECT_EQ(output.reports[0].rows().front().text("cdescripci"), "\tIngresos Extraordinarios");
}

} // namespace
} // namespace nivar
