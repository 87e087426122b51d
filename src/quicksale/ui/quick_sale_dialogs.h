#pragma once

#include "forms/workspace.h"
#include "quicksale/quick_sale.h"

namespace nivar {

/// The sign-on `fafpcajrap`: a free register of the cashier, its warehouse and a price list. Nothing when the
/// cashier leaves; a Refusal when there is nothing to offer.
std::optional<QuickSignOn> fafpcajrap(Workspace& workspace);

/// What the cash-receipt dialog took.
struct CashReceipt {
    /// The cash handed over.
    Decimal nmontoreci;
    /// The amount of the sale.
    Decimal nmontoapli;
};

/// The cash receipt `fafprecdin`: takes the cash for an amount and shows the change. Nothing when the cashier leaves.
std::optional<CashReceipt> fafprecdin(Workspace& workspace, Decimal amount);

} // namespace nivar
