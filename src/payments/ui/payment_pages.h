#pragma once

#include "payments/split/payment_split.h"
#include "payments/ui/draft_fields.h"

namespace nivar {

constexpr const char* amountMask = "999,999,999.99";

/// The fields of all the pages, as rows of one Fields. Each is shown only while its page is in front.
Items paymentPages(PaymentSplit& split, DraftFields& fields);

} // namespace nivar
