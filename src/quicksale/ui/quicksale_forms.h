#pragma once

#include "forms/workspace.h"

namespace nivar {

/// The forms of the quick cash sale.
FormList quicksaleForms();

} // namespace nivar
