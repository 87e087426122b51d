#pragma once

#include "output/layout.h"

namespace nivar {

/// The layouts of orders and ticket authorisations.
std::vector<Layout> ordersLayouts();

} // namespace nivar
