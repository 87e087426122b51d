#pragma once

#include "app/menu/menu.h"

namespace nivar {

/// Name and code of the active users.
Table activeUsers(Session& session);

/// The pad's bars that ask for a right, in the order of their numbers: the caption `opcion`, the right `cidopcion`,
/// and in `seleccion` whether the user holds it.
Table padRights(Session& session, const QString& user, const MenuPad& pad);
/// Grants the marked rights and takes the unmarked ones away, all or nothing. The user's other rights stay.
void savePadRights(Session& session, const QString& user, const Table& marks);

} // namespace nivar
