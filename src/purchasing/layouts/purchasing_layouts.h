#pragma once

#include "output/layout.h"

namespace nivar {

/// The purchasing module's report layouts, for the application's registry.
std::vector<Layout> purchasingLayouts();

} // namespace nivar
