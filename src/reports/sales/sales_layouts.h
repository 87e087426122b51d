#pragma once

#include "output/layout.h"

namespace nivar {

/// The sales report's layouts: one for each type, and one with subtotals by register, each under the names of its
/// variants. A layout prints the columns that its rows carry.
std::vector<Layout> salesLayouts();

} // namespace nivar
