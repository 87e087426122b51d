#pragma once

#include "core/installations.h"

/// The quirks that the product form and the price lists share.
namespace nivar {

/// Installations whose list prices are typed, not computed from the profit.
NIVAR_QUIRK(typesPrices, "0008");

} // namespace nivar
