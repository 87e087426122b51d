#pragma once

#include "output/layout.h"

namespace nivar {

/// The layouts of the reports.
std::vector<Layout> reportLayouts();

} // namespace nivar
