/*
 * Declares the function that joins the layouts of three setup modules.
 */
#pragma once

#include "output/layout.h"

namespace nivar {

std::vector<Layout> stockLayouts();

} // namespace nivar
