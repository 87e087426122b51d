#pragma once

#include "output/layout.h"

namespace nivar {

/// The vouchers and reports of the cash office.
std::vector<Layout> treasuryLayouts();

} // namespace nivar
