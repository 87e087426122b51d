#pragma once

#include "forms/workspace.h"

namespace nivar {

/// Asks for the path of a file of that type, such as "xlsx", under that caption. Nothing when the user cancels.
std::optional<QString> frmgetfile(Workspace& workspace, const QString& extension, const QString& caption = {});

} // namespace nivar
