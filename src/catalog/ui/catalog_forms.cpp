#include "catalog/ui/catalog_forms.h"

namespace nivar {

FormList catalogForms() {
    return {
        maintenanceEntry("infpunidad", unitsForm),
    };
}

} // namespace nivar
