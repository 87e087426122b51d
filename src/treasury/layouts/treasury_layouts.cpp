/*
 * Joins the layout lists of four treasury modules, in the order of the braced list, and hands the
 * joining function to the registry; a module left out of that list contributes nothing here.
 */
#include "treasury/layouts/treasury_layouts.h"
#include "output/layout_registry.h"

#include "treasury/bank_application.h"
#include "treasury/cash_movements.h"
#include "treasury/closing_summary.h"
#include "treasury/deposits.h"

namespace nivar {

std::vector<Layout> treasuryLayouts() {
    std::vector<Layout> layouts;
    for (std::vector<Layout> (*each)() :
         {cashMovementLayouts, depositLayouts, bankApplicationLayouts, closingSummaryLayouts})
        std::ranges::move(each(), std::back_inserter(layouts));
    return layouts;
}
// The program takes it without a list of modules.
NIVAR_LAYOUTS(treasuryLayouts);

} // namespace nivar
