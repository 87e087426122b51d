#include "stock/ui/stock_forms.h"

namespace nivar {

FormList stockForms() {
    return {
        maintenanceEntry("infpbodega", warehousesForm),
        maintenanceEntry("infptipmov", movementTypesForm),
        maintenanceEntry("infpparame", inventoryParametersForm),
        {"infpinvent", assortmentForm},
    };
}

} // namespace nivar
