#pragma once

#include "core/installations.h"

/// The quirks that the invoice's print and the quick sale's print share.
namespace nivar {

/// Installations whose receipt routine takes the form's flag, from the invoice and from the quick sale alike.
NIVAR_QUIRK(flaggedReceipts, "0046");

} // namespace nivar
