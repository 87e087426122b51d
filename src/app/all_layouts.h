#pragma once

#include "output/layout_registry.h"

namespace nivar {

/// Registers every module's report layouts.
void addAllLayouts(LayoutRegistry& layouts);

} // namespace nivar
