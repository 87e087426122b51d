#pragma once

#include "output/layout.h"

namespace nivar {

/// The invoice, its void and its promissory note, under every name that a print format or a rule gives them.
std::vector<Layout> printingLayouts();

} // namespace nivar
