#include "restaurant/ui/restaurant_forms.h"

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

} // namespace nivar
