#pragma once

#include "forms/workspace.h"

namespace nivar {

/// The forms of the invoicing set-up, for the application's registry.
FormList registerForms();

} // namespace nivar
