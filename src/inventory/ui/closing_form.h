#pragma once

#include "forms/workspace.h"

namespace nivar {

/// `infpcierre`, "Cierre de Inventarios".
std::unique_ptr<Form> closingForm(Workspace& workspace);

} // namespace nivar
