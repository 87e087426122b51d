#include "day/day.h"
#include "support/books.h"
#include "support/scenario.h"

namespace nivar {
namespace {

class Day : public Scenario {
protected:
    DayRun run(const DayPlan& plan) {
        return {.plan = plan,
                .source = company.source(),
                .regdb = company.folder().filePath("REGDB.INI"),
                .program = NIVAR_DAY_PROGRAM,
                .folder = company.folder().filePath("logs"),
                .serverLog = qEnvironmentVariable("PGHOST") + "/server.log"};
    }
};

TEST_F(Day, EightRegistersHoldTogetherWhileWorkstationsAreKilled) {
    const DayRun day = run({.seed = 16, .registers = 8, .operations = 320, .kills = 6});
    prepareDay(db, day.plan);
    const DayCounts counts = driveDay(day);
    const DayVerdict verdict = judgeDay(db, day);

    EXPECT_EQ(counts.kills, 6);
    EXPECT_GT(verdict.saved, 100);
    EXPECT_THAT(verdict.faults, IsEmpty());
    expectBooksBalance(db);
    // Some sales are refused on purpose: the scarce products run out.
    EXPECT_THAT(verdict.refusals.keys(), Contains(Mentions("no es suficiente")));
}

} // namespace
} // namespace nivar
