#pragma once

#include "core/installations.h"

/// The quirks that the restaurant's rules and its forms share.
namespace nivar {

/// Installations whose prepayment draws on a savings product, and whose card reader's port is chosen: the parameters
/// form offers the product and the rules require it and keep the port.
NIVAR_QUIRK(prepaysWithSavings, "0032");

} // namespace nivar
