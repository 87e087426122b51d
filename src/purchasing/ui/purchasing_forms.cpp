#include "purchasing/ui/purchasing_forms.h"

namespace nivar {

FormList purchasingForms() {
    return {
        maintenanceEntry("cpfpparame", payablesParametersForm),
        maintenanceEntry("cpfpcatprv", supplierTypesForm),
    };
}

} // namespace nivar
