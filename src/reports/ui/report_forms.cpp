/*
 * Gathers the report forms into one list that pairs each form's name with the function that builds
 * it, and registers that list with the program.
 */
#include "reports/ui/report_forms.h"
#include "forms/workspace.h"

namespace nivar {

FormList reportForms() {
    // The key repeats the name the form gives its own screen, as "inrecompra" and "inrerotaci" do;
    // change both together.
    FormList forms{{"fareventas", salesReportForm},         {"farepagos", salesPaymentsForm},
                   {"farevencon", consignmentReportForm},   {"inremovinv", movementsReportForm},
                   {"inreexiste", stockReportForm},         {"inrevaluac", valuationReportForm},
                   {"inrerotaci", rotationReportForm},      {"inreprecio", priceListReportForm},
                   {"farerentab", profitabilityReportForm}, {"inreanacom", purchaseAnalysisForm},
                   {"inrecompra", purchasesByProductForm},  {"faredescue", discountsReportForm},
                   {"cpredocume", purchaseReportForm},      {"fareimpues", taxReportForm},
                   {"inrecomisi", commissionReportForm}};
    // The ticket office's entries go after the ones above.
    std::ranges::move(ticketReportForms(), std::back_inserter(forms));
    return forms;
}
// The program takes it without a list of modules.
NIVAR_FORMS(reportForms);

} // namespace nivar
