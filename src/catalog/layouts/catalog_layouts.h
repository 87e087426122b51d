#pragma once

#include "output/layout.h"

namespace nivar {

/// The catalogue's report layouts, for the application's registry.
std::vector<Layout> catalogLayouts();

} // namespace nivar
