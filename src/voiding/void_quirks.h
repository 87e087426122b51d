#pragma once

#include "core/installations.h"

/// The quirks that the void's rules and its window share.
namespace nivar {

/// Installations that date a void by the invoice's own date.
/// Installations that date a void by the invoice's own date.
NIVAR_QUIRK(datesByInvoice, "0450", "0483");
/// Installations whose restaurant customers are all associates, never clients.
NIVAR_QUIRK(customersAreAssociates, "E014");

} // namespace nivar
