#include "stock/layouts/stock_layouts.h"
#include "output/layout_registry.h"

#include "stock/setup/assortment.h"
#include "stock/setup/movement_types.h"
#include "stock/setup/warehouses.h"

namespace nivar {

std::vector<Layout> stockLayouts() {
    std::vector<Layout> layouts;
    for (std::vector<Layout> (*each)() : {warehouseLayouts, assortmentLayouts, movementTypeLayouts})
        std::ranges::move(each(), std::back_inserter(layouts));
    return layouts;
}
// The program takes it without a list of modules.
NIVAR_LAYOUTS(stockLayouts);

} // namespace nivar
