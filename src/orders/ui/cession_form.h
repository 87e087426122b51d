#pragma once

#include "forms/workspace.h"

namespace nivar {

/// `fafpcedfac`, "Cesión de facturas".
std::unique_ptr<Form> cessionForm(Workspace& workspace);

} // namespace nivar
