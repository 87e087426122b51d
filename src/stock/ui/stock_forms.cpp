#include "stock/ui/stock_forms.h"
#include "forms/workspace.h"

namespace nivar {

FormList stockForms() {
    return {
        maintenanceEntry("infpbodega", warehousesForm),
        maintenanceEntry("infptipmov", movementTypesForm),
        maintenanceEntry("infpparame", inventoryParametersForm),
        {"infpinvent", assortmentForm},
    };
}
// The program takes it without a list of modules.
NIVAR_FORMS(stockForms);

} // namespace nivar
