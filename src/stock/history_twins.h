#pragma once

#include "core/history.h"

namespace nivar {

/// The inventory movements of the open period, and those that the inventory closings have kept.
inline const HistoryTwins movementTwins{"inmovinven", "inhmovinve"};
/// The payable documents of purchases, and those of closed periods.
inline const HistoryTwins payableTwins{"cpdocument", "cphdocumen"};

} // namespace nivar
