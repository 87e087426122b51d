#pragma once

#include "db/connection.h"

#include <functional>

namespace nivar {

/// Whether a statement of another connection waits for a lock that `holder` holds, as the server shows it. It asks
/// the server until it sees that wait or until `ended` answers that the work which was to wait has ended without it:
/// it waits for one of those two events, however long a loaded machine takes to bring either about, and a lock that
/// the holder does not hold is no such wait.
bool awaitAWaitFor(Connection& observer, Connection& holder, const std::function<bool()>& ended);

} // namespace nivar
