#pragma once

#include "forms/workspace.h"
#include "quicksale/quick_sale_entry.h"

namespace nivar {

/// The sign-on `fafpcajrap`: a free register of the cashier, its warehouse and a price list. Nothing when the
/// cashier leaves; a Refusal when there is nothing to offer.
std::optional<QuickSignOn> fafpcajrap(Workspace& workspace);

/// The cash receipt `fafprecdin`: takes the cash for an amount and shows the change. Nothing when the cashier leaves.
std::optional<CashReceipt> fafprecdin(Workspace& workspace, Decimal amount);

} // namespace nivar
