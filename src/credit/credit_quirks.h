#pragma once

#include "core/installations.h"

/// The quirks that the loans and the payment dialog share.
namespace nivar {

/// Installations whose cashiers set the instalment.
/// Installations whose cashiers set the instalment.
NIVAR_QUIRK(typedInstalments, "0210");

} // namespace nivar
