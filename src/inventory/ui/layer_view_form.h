#pragma once

#include "forms/workspace.h"

namespace nivar {

/// `infpvaluac`, "Cambio de Costo de Productos".
std::unique_ptr<Form> layerViewForm(Workspace& workspace);

} // namespace nivar
