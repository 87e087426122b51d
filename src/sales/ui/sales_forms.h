#pragma once

#include "forms/workspace.h"

namespace nivar {

/// The forms of sales, for the registry.
FormList salesForms();

} // namespace nivar
