#pragma once

#include "core/installations.h"

/// The quirks that several report forms share.
namespace nivar {

/// The installation that finds an associate by the national identity number typed as the client.
NIVAR_QUIRK(clientByIdentity, "0092");

} // namespace nivar
