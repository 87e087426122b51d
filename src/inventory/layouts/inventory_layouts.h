#pragma once

#include "output/layout.h"

namespace nivar {

/// The layouts of the storekeeper's processes.
std::vector<Layout> inventoryLayouts();

} // namespace nivar
