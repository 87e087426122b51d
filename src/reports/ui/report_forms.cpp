#include "reports/ui/report_forms.h"

namespace nivar {

FormList reportForms() {
    FormList forms{{"fareventas", salesReportForm}};
    std::ranges::move(ticketReportForms(), std::back_inserter(forms));
    return forms;
}

} // namespace nivar
