#pragma once

#include "output/layout.h"

namespace nivar {

/// The restaurant's report layouts, for the application's registry.
std::vector<Layout> restaurantLayouts();

} // namespace nivar
