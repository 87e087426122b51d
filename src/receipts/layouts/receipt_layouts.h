#pragma once

#include "output/layout.h"

namespace nivar {

/// The report layouts of the receipts, for the application's registry.
std::vector<Layout> receiptLayouts();
/// Those of the receipts that a few installations print, which receiptLayouts() includes.
std::vector<Layout> installationReceiptLayouts();
/// The first payment and each later one, the change, and the loan of the last that the buyer authorises to deduct:
/// the values that the receipts titled by the register and the receipt with the deduction authorisation prepare.
banded::Block firstAndLaterPaymentsBlock();

} // namespace nivar
