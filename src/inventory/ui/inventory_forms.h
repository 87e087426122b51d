#pragma once

#include "forms/workspace.h"

namespace nivar {

/// The storekeeper's processes, for the application's registry.
FormList inventoryForms();

} // namespace nivar
