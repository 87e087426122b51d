#include "purchasing/ui/purchasing_forms.h"

namespace nivar {

FormList purchasingForms() {
    return {
        maintenanceEntry("cpfpparame", payablesParametersForm),
        maintenanceEntry("cpfpcatprv", supplierTypesForm),
        maintenanceEntry("cpfpcomisi", commissionSchemesForm),
        {"cpfppagoco", commissionPaymentsForm},
    };
}

} // namespace nivar
