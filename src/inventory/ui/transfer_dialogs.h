#pragma once

#include "forms/workspace.h"

namespace nivar {

/// The warehouse sign-on `infplogbod`: one of the user's warehouses (`fausuxbode`); nothing when the user goes back.
std::optional<QString> infplogbod(Workspace& workspace, const QString& prompt);

/// `infpselcli`: a price list by customer type (`intipclien`); nothing when the user goes back.
std::optional<QString> infpselcli(Workspace& workspace);

} // namespace nivar
