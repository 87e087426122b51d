#pragma once

#include "forms/workspace.h"

namespace nivar {

/// Registers every module's forms.
void addAllForms(Workspace& workspace);

} // namespace nivar
