#pragma once

#include "output/layout.h"

namespace nivar {

/// The void vouchers printed on a layout: the one mailed and printed at one installation, and the one that a hosted
/// register prints in place of its text voucher.
std::vector<Layout> voidingLayouts();

} // namespace nivar
