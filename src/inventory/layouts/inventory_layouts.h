#pragma once

#include "output/layout.h"

namespace nivar {

/// The vouchers of the storekeeper's processes.
std::vector<Layout> inventoryLayouts();

} // namespace nivar
