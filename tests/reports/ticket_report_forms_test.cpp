/*
 * Drives two ticket report forms as a user would, by typing and clicking, and checks the messages,
 * the focus and that nothing is printed or exported when there is nothing to show.
 */
#include "reports/tickets/ticket_reports.h"
#include "reports/ui/report_forms.h"
#include "support/form_scenario.h"

#include <gmock/gmock.h>

namespace nivar {
namespace {

class TicketReportForms : public FormScenario {
protected:
    // Forms and layouts are registered before any test opens a form by its name.
    TicketReportForms() {
        workspace.add(reportForms());
        session.devices->layouts.add(ticketReportLayouts());
    }
};

TEST_F(TicketReportForms, PaymentsStartAtTheWorkDateTrimTheNameAndWantTheRegisterTicked) {
    Form& form = open("fpfrpagos");
    EXPECT_EQ(form["dfechainic"].date(), session.workDate());
    EXPECT_EQ(form["dfechafina"].date(), session.workDate());
    form.focus("cnombrecli");
    // The tab leaves the field, and only then is the trimmed name checked.
    type("  CLIENTE 1 {Tab}");
    EXPECT_EQ(form["cnombrecli"].text(), "CLIENTE 1");
    click("chkCaja");
    click("cmdImprimir");
    EXPECT_THAT(user.told(), ElementsAre("Debe seleccionar la caja."));
    EXPECT_EQ(focused(), "ccodigocaj");
    // Unticked, the register is no filter; the day has no payments.
    click("chkCaja");
    click("cmdImprimir");
    EXPECT_THAT(user.told(), ElementsAre("No existen datos para imprimir"));
    EXPECT_THAT(output.reports, IsEmpty());
}

TEST_F(TicketReportForms, TicketSalesWithoutTicketsSayThatNothingWasFound) {
    // Without ticket lines, printing and exporting each give the message, hence twice.
    given("delete from fpdetadocu");
    open("fpfrventas");
    click("cmdImprimir");
    click("cmdExportar");
    EXPECT_THAT(user.told(), ElementsAre("No existe información con las condiciones seleccionadas.",
                                         "No existe información con las condiciones seleccionadas."));
    EXPECT_THAT(output.reports, IsEmpty());
    EXPECT_THAT(output.workbooks, IsEmpty());
}

} // namespace
} // namespace nivar
