#pragma once

#include "forms/workspace.h"
#include "payments/payment_request.h"

namespace nivar {

/// Shows the payment dialog and waits. With `below`, a control of the sale's form, it opens just under it;
/// otherwise centred. A payment form that the request wants accepted at once shows nothing unless it is refused.
PaymentResult fafppagos(Workspace& workspace, const PaymentRequest& request, const QWidget* below = nullptr);

} // namespace nivar
