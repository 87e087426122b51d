#include "restaurant/ui/restaurant_forms.h"
#include "forms/workspace.h"

namespace nivar {

FormList restaurantForms() {
    return {
        maintenanceEntry("fafpcatrec", recipeCategoriesForm),
        menuTypesForm(),
        restaurantParametersForm(),
        saleCodesForm(),
        recipesForm(),
        legacyImportForm(),
        restaurantVoidForm(),
    };
}
// The program takes it without a list of modules.
NIVAR_FORMS(restaurantForms);

} // namespace nivar
