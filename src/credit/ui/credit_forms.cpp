#include "credit/ui/credit_forms.h"

namespace nivar {

FormList creditForms() {
    return {
        maintenanceEntry("fafplineas", lineLimitsForm),
        {"fafpmontos", membershipLimitsForm},
        {"fafptabcap", capacityTableForm},
    };
}

} // namespace nivar
