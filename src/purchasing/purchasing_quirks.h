#pragma once

#include "core/installations.h"

/// The quirks that purchasing's rules and its forms share.
namespace nivar {

/// The installation that distributes purchase lines over departments: the line form asks for the distribution and
/// checks it, and a deleted line takes its distribution with it.
NIVAR_QUIRK(distributesByDepartment, "0017");

} // namespace nivar
