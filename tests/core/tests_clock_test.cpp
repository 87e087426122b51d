#include "support/scenario.h"

namespace nivar {
namespace {

using TestsClock = Scenario;

// A run of the suite can cross midnight. The workstation's clock must go on into the next day with the server's, so
// that no test sees the time go back or reads two clocks a day apart, while the work date stays the sample's.
TEST_F(TestsClock, GoesOnAsTheServersDoesAndTheWorkDateStaysTheSamples) {
    const QDateTime before = value("select localtimestamp").dateTime();
    const QDateTime workstation = session.clock();
    const QDateTime after = value("select localtimestamp").dateTime();
    // The tests' clock runs on the steady clock from one answer of the server's, which its own may drift from by a
    // few milliseconds; a clock left on another day is hours away.
    const auto seen = [&] {
        return (workstation.toString(Qt::ISODate) + " on the workstation, the server from " +
                before.toString(Qt::ISODate) + " to " + after.toString(Qt::ISODate))
            .toStdString();
    };
    EXPECT_LE(before.addSecs(-1), workstation) << seen();
    EXPECT_LE(workstation, after.addSecs(1)) << seen();
    EXPECT_LE(workstation, session.clock());
    EXPECT_EQ(session.workDate(), sampleDay());
}

} // namespace
} // namespace nivar
