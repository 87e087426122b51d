#pragma once

#include "forms/workspace.h"

namespace nivar {

/// The application's name.
inline const QString nombre_aplicacion = "Facturación e Inventarios";

/// Signs a user on; on a new database the administrator chooses a password first. False when the user gives up,
/// and whoever was signed on stays so.
bool askSignOn(Workspace& workspace);

/// Has an administrator set that user's password. False when it was not set.
bool askPasswordFor(Workspace& workspace, const QString& user);

/// The form `fafpcamcla`, in which users change their own password.
FormEntry passwordChangeForm();

} // namespace nivar
