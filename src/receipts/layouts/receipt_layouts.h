#pragma once

#include "output/layout.h"

namespace nivar {

/// The report layouts of the receipts, for the application's registry.
std::vector<Layout> receiptLayouts();

} // namespace nivar
