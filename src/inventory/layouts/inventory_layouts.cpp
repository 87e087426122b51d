/*
 * Calls five layout functions in turn and moves what each returns into one vector, so the result
 * keeps the order of the list in the loop, then hands the gathering function to NIVAR_LAYOUTS.
 */
#include "inventory/layouts/inventory_layouts.h"
#include "output/layout_registry.h"

#include "inventory/adjustment_print.h"
#include "inventory/cost_note_print.h"
#include "inventory/count_print.h"
#include "inventory/requisition_print.h"
#include "inventory/transfer_print.h"

namespace nivar {

std::vector<Layout> inventoryLayouts() {
    std::vector<Layout> layouts;
    for (std::vector<Layout> (*each)() :
         {adjustmentLayouts, costNoteLayouts, countLayouts, transferLayouts, requisitionLayouts})
        std::ranges::move(each(), std::back_inserter(layouts));
    return layouts;
}
// The program takes it without a list of modules.
NIVAR_LAYOUTS(inventoryLayouts);

} // namespace nivar
