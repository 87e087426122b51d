#include "inventory/layouts/inventory_layouts.h"

#include "inventory/adjustment_print.h"

namespace nivar {

std::vector<Layout> inventoryLayouts() {
    return adjustmentLayouts();
}

} // namespace nivar
