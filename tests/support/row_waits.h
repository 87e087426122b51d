#pragma once

#include "db/connection.h"

namespace nivar {

/// Whether another connection's statement waits for a row's lock, asked of the server until it does or a minute has
/// passed: a loaded machine may take long to reach the wait, and a test that gives up early hangs on the thread that
/// still waits for the lock which the test holds.
bool awaitARowLockWait(Connection& observer);

} // namespace nivar
