#include "credit/ui/credit_forms.h"
#include "forms/workspace.h"

namespace nivar {

FormList creditForms() {
    return {
        maintenanceEntry("fafplineas", lineLimitsForm),
        {"fafpmontos", membershipLimitsForm},
        {"fafptabcap", capacityTableForm},
    };
}
// The program takes it without a list of modules.
NIVAR_FORMS(creditForms);

} // namespace nivar
