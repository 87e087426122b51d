/*
 * Runs the real locking calls for the register, the product and the entry number in chosen orders
 * within one transaction, and expects std::logic_error when a register or product lock is
 * requested after the counter.
 */
#include "ledger/journal.h"
#include "registers/period.h"
#include "stock/stock_posting.h"
#include "support/scenario.h"

namespace nivar {
namespace {

using PostingLockOrder = Scenario;

enum class Step { Register, Product, Entry };

/// A posting of the test's own, which takes its locks in the order given.
void post(Session& session, const std::vector<Step>& steps) {
    Transaction transaction(session.db, {.requestsUnderCounters = 2});
    for (const Step step : steps) {
        switch (step) {
        case Step::Register:
            lockPeriod(session, {"0001", "001"});
            break;
        case Step::Product:
            // The object is built just for the locks its constructor takes; they last until the
            // transaction ends.
            StockPosting(session, {"007441000000005"});
            break;
        case Step::Entry:
            takeEntryNumberOr(session.db, "FAC", {});
            break;
        }
    }
    transaction.commit();
}

TEST_F(PostingLockOrder, ALockThatCouldWaitOnAnotherRegisterAfterACounterIsAProgrammingError) {
    EXPECT_NO_THROW(post(session, {Step::Register, Step::Product, Step::Entry}));
    EXPECT_THROW(post(session, {Step::Entry, Step::Product}), std::logic_error);
    EXPECT_THROW(post(session, {Step::Product, Step::Entry, Step::Register}), std::logic_error);
    // Each transaction starts free of counters.
    EXPECT_NO_THROW(post(session, {Step::Product}));
    // The counter moves from 1 to 2 for the one posting that committed with an entry number; both
    // refused postings gave theirs back.
    EXPECT_EQ(value("select nconsecuti from cotipasien where ctipasient = 'FAC'"), 2);
}

} // namespace
} // namespace nivar
