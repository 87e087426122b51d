#pragma once

#include "db/connection.h"

namespace nivar {

/// Whether another connection's statement waits for a row's lock, asked of the server until it does or ten seconds
/// have passed.
bool awaitARowLockWait(Connection& observer);

} // namespace nivar
