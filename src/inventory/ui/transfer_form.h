#pragma once

#include "forms/workspace.h"

namespace nivar {

/// `infpinterb`, "Movimientos Interbodegas".
std::unique_ptr<Form> transferForm(Workspace& workspace);

} // namespace nivar
