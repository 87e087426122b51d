#pragma once

#include "output/layout.h"

namespace nivar {

/// The report layouts of the receipts, for the application's registry.
std::vector<Layout> receiptLayouts();
/// Those of the receipts that a few installations print, which receiptLayouts() includes.
std::vector<Layout> installationReceiptLayouts();

} // namespace nivar
