#pragma once

#include "output/layout.h"

namespace nivar {

/// The report layouts of the invoicing set-up, for the application's registry.
std::vector<Layout> registerLayouts();

} // namespace nivar
