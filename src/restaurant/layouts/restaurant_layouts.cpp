#include "restaurant/layouts/restaurant_layouts.h"
#include "output/layout_registry.h"

#include "restaurant/recipe_costing.h"
#include "restaurant/restaurant_masters.h"
#include "restaurant/sale_codes.h"

namespace nivar {

std::vector<Layout> restaurantLayouts() {
    std::vector<Layout> layouts;
    for (std::vector<Layout> (*each)() : {recipeListingLayouts, masterLayouts, saleCodeLayouts})
        std::ranges::move(each(), std::back_inserter(layouts));
    return layouts;
}
// The program takes it without a list of modules.
NIVAR_LAYOUTS(restaurantLayouts);

} // namespace nivar
