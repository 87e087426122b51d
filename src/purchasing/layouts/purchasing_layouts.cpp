#include "purchasing/layouts/purchasing_layouts.h"

#include "purchasing/setup/supplier_types.h"

namespace nivar {

std::vector<Layout> purchasingLayouts() {
    std::vector<Layout> layouts = supplierTypeLayouts();
    return layouts;
}

} // namespace nivar
