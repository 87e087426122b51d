/*
 * Joins the layouts of the catalogue's modules, units first and products last, into one vector for
 * the layout registry.
 */
#include "catalog/layouts/catalog_layouts.h"
#include "output/layout_registry.h"

#include "catalog/categories.h"
#include "catalog/price_lists.h"
#include "catalog/products.h"
#include "catalog/unit_conversions.h"
#include "catalog/units.h"

namespace nivar {

std::vector<Layout> catalogLayouts() {
    std::vector<Layout> layouts;
    // Each entry is a function pointer, so a further module joins by adding its name.
    for (std::vector<Layout> (*each)() :
         {unitLayouts, categoryLayouts, priceListLayouts, conversionLayouts, productLayouts})
        std::ranges::move(each(), std::back_inserter(layouts));
    return layouts;
}
// The program takes it without a list of modules.
NIVAR_LAYOUTS(catalogLayouts);

} // namespace nivar
