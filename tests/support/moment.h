#pragma once

#include <QDateTime>

namespace nivar {

class Session;

/// Stops the session's time at the moment: the workstation's clock and the server's time that `serverNow`, and with
/// it `gethora`, answers. Two outputs made one after the other then print the same date and time, however long the
/// second waits for the first. The server is still asked, so that a failing server fails the same steps.
void fixMoment(Session& session, const QDateTime& moment);

/// The day the sample company was made for, which its dates count from (the sample database's comment). A test's
/// session works on it, and so do its fixtures, whatever day the clock has reached when the test runs: a run that
/// crosses midnight still finds the sample's "today" where the sample put it.
QDate sampleDay();
/// The tests' clock: the server's time, read once with the sample's day, going on from there by the steady clock. It
/// goes on as the server's does, into the next day when a run crosses midnight, and never goes back.
QDateTime testClock();
/// That day, `days` later (earlier where negative), as an SQL date for a fixture's statement.
QString sampleDaySql(int days = 0);

} // namespace nivar
