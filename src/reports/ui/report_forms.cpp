#include "reports/ui/report_forms.h"

namespace nivar {

FormList reportForms() {
    return {{"fareventas", salesReportForm}};
}

} // namespace nivar
