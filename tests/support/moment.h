#pragma once

#include <QDateTime>

namespace nivar {

class Session;

/// Stops the session's time at the moment: the workstation's clock and the server's time that `serverNow`, and with
/// it `gethora`, answers. Two outputs made one after the other then print the same date and time, however long the
/// second waits for the first. The server is still asked, so that a failing server fails the same steps.
void fixMoment(Session& session, const QDateTime& moment);

} // namespace nivar
