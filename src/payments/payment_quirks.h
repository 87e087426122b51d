#pragma once

#include "core/installations.h"

/// The quirks that the payments and the sale that hands them over share.
namespace nivar {

/// Installations where the generic client may pay against purchase orders, offered among the payment forms.
NIVAR_QUIRK(purchaseOrderPayments, "0379");

} // namespace nivar
