#include "catalog/ui/catalog_forms.h"
#include "forms/workspace.h"

namespace nivar {

FormList catalogForms() {
    return {
        maintenanceEntry("infpunidad", unitsForm),
        categoriesForm("infpcatpro"),
        // The category form of the installations that see a second bar for it.
        categoriesForm("infpcatprd"),
        maintenanceEntry("infptarimp", taxTariffsForm),
        maintenanceEntry("infptipcli", priceListsForm),
        maintenanceEntry("infpconvun", unitConversionsForm),
        productForm(),
        listPricesUpdateForm(),
    };
}
// The program takes it without a list of modules.
NIVAR_FORMS(catalogForms);

} // namespace nivar
