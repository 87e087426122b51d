#include "reports/ui/report_forms.h"

namespace nivar {

FormList reportForms() {
    FormList forms{{"fareventas", salesReportForm},       {"farepagos", salesPaymentsForm},
                   {"farevencon", consignmentReportForm}, {"inremovinv", movementsReportForm},
                   {"inreexiste", stockReportForm},       {"inrevaluac", valuationReportForm},
                   {"inrerotaci", rotationReportForm},    {"inreprecio", priceListReportForm},
                   {"cpredocume", purchaseReportForm},    {"fareimpues", taxReportForm}};
    std::ranges::move(ticketReportForms(), std::back_inserter(forms));
    return forms;
}

} // namespace nivar
