#pragma once

#include "forms/workspace.h"

namespace nivar {

/// `fafpautori`, "Autorización de Boletos": the tickets that a supplier issues against an invoice charged to it.
std::unique_ptr<Form> authorisationForm(Workspace& workspace);

} // namespace nivar
