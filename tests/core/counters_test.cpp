/*
 * Numbers are handed out from counter rows in a real database, and both the answers and the stored
 * values are checked. The fixture makes a table with an unused, a null and a running counter, and
 * the tests take, preview, type, raise or limit numbers on them. Later tests follow the
 * transaction: a taken counter is held until the transaction ends, and the connection counts the
 * requests made meanwhile. The last ones use several connections or workstations to show lock
 * order and gapless numbering.
 */
#include "core/counters.h"
#include "support/row_waits.h"
#include "support/scenario.h"

#include <thread>

namespace nivar {
namespace {

using testing::AllOf;

class Counters : public Scenario {
protected:
    // The rows cover the starting states: 0 and null both count as unused, and 100 is a counter
    // already in use.
    Counters() {
        given("create table counts (name varchar, n integer)");
        given("insert into counts values ('zero', 0), ('null', null), ('hundred', 100)");
    }

    // The row is found by its name, and holds says whether n is the next number to give or the
    // last one given.
    static Counter counter(const QString& name, Counter::Holds holds = Counter::Holds::Next) {
        return {"counts", "n", {{"name", name}}, holds};
    }
    // The value comes straight from the row, past the counter functions. The row must exist,
    // because the result of find is dereferenced unchecked.
    Value stored(const QString& name) { return db.find("counts", {{"name", name}})->number("n"); }
};

// An unused counter that holds the next number gives 1 and then stores 2; peeking first changes
// nothing.
TEST_F(Counters, AnUnusedCounterGivesOneOnlyOnce) {
    EXPECT_EQ(peekNumber(db, counter("zero")), 1);
    EXPECT_EQ(takeNumber(db, counter("zero")), 1);
    EXPECT_EQ(stored("zero"), 2);

    // Taking three numbers from a last-used counter answers the first of them, 1, and stores the
    // last, 3, so the next peek gives 4. A name without a row answers nullopt and does not throw.
    const Counter lastUsed = counter("null", Counter::Holds::LastUsed);
    EXPECT_EQ(takeNumber(db, lastUsed, 3), 1);
    EXPECT_EQ(stored("null"), 3);
    EXPECT_EQ(peekNumber(db, lastUsed), 4);
    EXPECT_EQ(takeNumber(db, counter("missing")), std::nullopt);
}

// The answer is the number the counter will give next. Typing 7 or 101 against 100 leaves it at
// 100, while typing 100 uses that number up and answers 101. An unused counter stands at 1, so
// typing 1 answers 2.
TEST_F(Counters, ATypedNumberAdvancesOnlyTheCounterItEquals) {
    EXPECT_EQ(takeTypedNumber(db, counter("hundred"), 7), 100);
    EXPECT_EQ(takeTypedNumber(db, counter("hundred"), 101), 100);
    EXPECT_EQ(takeTypedNumber(db, counter("hundred"), 100), 101);
    EXPECT_EQ(takeTypedNumber(db, counter("zero"), 1), 2);
}

TEST_F(Counters, ATextCounterKeepsItsWidthAndCountsEmptyAsUnused) {
    given("create table centres (code varchar, next varchar(15))");
    given("insert into centres values ('a', '000000000000124'), ('b', ''), ('c', '7')");
    // The final 15 is the width to which the stored text is padded with zeros.
    const auto centre = [](const QString& code) { return Counter{"centres", "next", {{"code", code}}, {}, 15}; };
    // The column is read back as text, since a comparison of numbers would not notice lost
    // padding: '7' has to become '000000000000008'.
    const auto next = [&](const QString& code) {
        return value("select next from centres where code = :c", {{"c", code}}).text();
    };
    EXPECT_EQ(peekNumber(db, centre("a")), 124);
    EXPECT_EQ(takeNumber(db, centre("a")), 124);
    EXPECT_EQ(next("a"), "000000000000125");
    EXPECT_EQ(takeNumber(db, centre("b")), 1);
    EXPECT_EQ(next("b"), "000000000000002");
    EXPECT_EQ(takeNumber(db, centre("c")), 7);
    EXPECT_EQ(next("c"), "000000000000008");
    EXPECT_EQ(takeNumber(db, centre("missing")), std::nullopt);
}

TEST_F(Counters, SeveralCountersTakeTheirNumbersInOneRequest) {
    given("create table centres (code varchar, next varchar(15))");
    given("insert into centres values ('a', '000000000000124')");
    const Counter centre{"centres", "next", {{"code", "a"}}, {}, 15};
    // The count is read before the transaction is built so that its beginning falls within the
    // measured requests. The beginning travels with the first statement, which is why the total is
    // one.
    const qint64 before = db.requests();
    Transaction transaction(db, {.requestsUnderCounters = 2});
    // A nullopt beside a counter takes its number as takeNumber does; a value is a typed number.
    // The hundred row equals its typed 100 and answers 101. The null row is unused, so the typed 1
    // matches, is stored as the last used, and 2 is answered.
    const std::vector<std::optional<qint64>> numbers =
        takeNumbers(db, {{counter("zero"), std::nullopt},
                         {counter("missing"), std::nullopt},
                         {counter("hundred"), 100},
                         {centre, std::nullopt},
                         {counter("null", Counter::Holds::LastUsed), 1}});
    EXPECT_EQ(db.requests() - before, 1) << "the numbers, with the transaction's beginning";
    EXPECT_TRUE(db.holdsCounter());
    transaction.commit();
    // Each as takeNumber or takeTypedNumber would answer, a missing row with nothing.
    EXPECT_EQ(numbers, (std::vector<std::optional<qint64>>{1, std::nullopt, 101, 124, 2}));
    EXPECT_EQ(stored("zero"), 2);
    EXPECT_EQ(stored("hundred"), 101);
    EXPECT_EQ(value("select next from centres").text(), "000000000000125");
    EXPECT_EQ(stored("null"), 1);
    EXPECT_EQ(takeNumbers(db, {{counter("zero"), std::nullopt}}), (std::vector<std::optional<qint64>>{2}));
}

TEST_F(Counters, SeveralCountersAreLockedInTheOrderGiven) {
    // Another transaction holds the second counter: the first is taken and locked already while the taking waits, so
    // two postings that list their counters in one order cannot deadlock.
    for (const auto& [first, second] : {std::pair("zero", "hundred"), std::pair("hundred", "zero")}) {
        // Running both orders shows that the order of the list decides which row is locked first,
        // not the order of the rows in the table.
        SCOPED_TRACE(first);
        Connection holder(company.source());
        // A pointer holds the transaction so that it can be ended in the middle of the loop body.
        auto holding = std::make_unique<Transaction>(holder);
        // Setting n to itself locks the row without changing its value.
        holder.run("update counts set n = n where name = :name", {{"name", second}});
        // The transaction in the thread is never committed, so its numbers are rolled back and the
        // second pass starts from the same rows.
        std::jthread taking([&] {
            const Transaction transaction(db, {.requestsUnderCounters = 2});
            takeNumbers(db, {{counter(first), std::nullopt}, {counter(second), std::nullopt}});
        });
        Connection observer(company.source());
        // Waiting until a row lock wait is seen ensures that the thread has already dealt with the
        // first counter; looking sooner could find its row still free.
        ASSERT_TRUE(awaitARowLockWait(observer));
        // With nowait, a locked row raises an error at once instead of making the observer wait as
        // well.
        EXPECT_THROW(observer.run("select 1 from counts where name = :name for update nowait", {{"name", first}}),
                     DbError);
        // Ending the holder lets the thread go on. It must come before the end of the loop body,
        // where the jthread is joined, or the join would wait for a thread that waits for this
        // row.
        holding.reset();
    }
}

// The answer is the number the counter will give afterwards: a floor of 50 leaves 100 standing,
// and a floor of 121 raises it.
TEST_F(Counters, RaisingACounterToAtLeastANumberNeverMovesItBack) {
    EXPECT_EQ(raiseAtLeast(db, counter("hundred"), 50), 100);
    EXPECT_EQ(stored("hundred"), 100);
    EXPECT_EQ(raiseAtLeast(db, counter("hundred"), 121), 121);
    EXPECT_EQ(stored("hundred"), 121);
    // A counter of the last number used stores one less than the number it will give.
    EXPECT_EQ(raiseAtLeast(db, counter("zero", Counter::Holds::LastUsed), 5), 5);
    EXPECT_EQ(stored("zero"), 4);
    EXPECT_EQ(raiseAtLeast(db, counter("missing"), 5), std::nullopt);
}

// A next number inside the range is taken as usual; one outside restarts at the lower bound. After
// 100 is taken the counter stands at 101, which is outside 200 to 299, so 200 is given and 201
// stored. The last-used counter gives 10, then 11, and stores 11.
TEST_F(Counters, ANumberingWithinARangeStartsAgainOutsideIt) {
    EXPECT_EQ(takeNumberWithin(db, counter("hundred"), 100, 199), 100);
    EXPECT_EQ(stored("hundred"), 101);
    EXPECT_EQ(takeNumberWithin(db, counter("hundred"), 200, 299), 200);
    EXPECT_EQ(stored("hundred"), 201);
    EXPECT_EQ(takeNumberWithin(db, counter("zero"), 5, 9), 5);
    const Counter lastUsed = counter("null", Counter::Holds::LastUsed);
    EXPECT_EQ(takeNumberWithin(db, lastUsed, 10, 19), 10);
    EXPECT_EQ(takeNumberWithin(db, lastUsed, 10, 19), 11);
    EXPECT_EQ(stored("null"), 11);
    EXPECT_EQ(takeNumberWithin(db, counter("missing"), 1, 2), std::nullopt);
}

TEST_F(Counters, TheConnectionCountsTheRequestsFromTheFirstCounterToTheEnd) {
    {
        // Four requests are allowed and four are made: the two takings, the select after them and
        // the commit. The first select and the peek come before a counter is held and do not
        // count.
        Transaction transaction(db, {.requestsUnderCounters = 4});
        db.run("select 1");
        EXPECT_FALSE(db.holdsCounter());
        EXPECT_EQ(peekNumber(db, counter("zero")), 1);
        EXPECT_FALSE(db.holdsCounter());
        takeNumber(db, counter("zero"));
        EXPECT_TRUE(db.holdsCounter());
        // While a counter is held, this check throws a logic_error naming what was attempted.
        EXPECT_THROW(db.requireNoCounterHeld("A row"), std::logic_error);
        takeTypedNumber(db, counter("hundred"), 100);
        db.run("select 1");
        transaction.commit();
    }
    EXPECT_FALSE(db.holdsCounter());
    EXPECT_NO_THROW(db.requireNoCounterHeld("A row"));
    EXPECT_EQ(db.requestsUnderCounters(), 4);

    {
        // The block ends without a commit, so the rollback is the second request. The taking
        // counts as the first although the typed 7 does not match and moves nothing.
        const Transaction rolledBack(db, {.requestsUnderCounters = 2});
        takeTypedNumber(db, counter("hundred"), 7);
    }
    EXPECT_FALSE(db.holdsCounter());
    EXPECT_EQ(db.requestsUnderCounters(), 2);

    // Outside a transaction a counter is free again at once.
    takeNumber(db, counter("zero"));
    EXPECT_FALSE(db.holdsCounter());
    // Beginning a transaction sets the count back to zero, so the 2 of the previous one is gone.
    const Transaction withoutCounters(db);
    EXPECT_EQ(db.requestsUnderCounters(), 0);
}

// Outside the tests' programs, a posting past its limits is logged once it has ended, and its work stands.
TEST_F(Counters, TheProgramLogsAPostingPastItsLimitsAndKeepsItsWork) {
    // The handler that makes a test fail is taken out for this posting and put back before the
    // checks; what was installed is returned by the call.
    const auto tellTest = Connection::failPastLimits(nullptr);
    {
        Transaction transaction(session.db, {.requestsUnderCounters = 2});
        takeNumber(session.db, counter("zero"));
        // The taking, this select and the commit make three requests, one more than the two
        // declared.
        db.run("select 1");
        transaction.commit();
    }
    Connection::failPastLimits(tellTest);
    EXPECT_EQ(stored("zero"), 2);
    EXPECT_THAT(rows("select cmethodoer, cdetallerr from gecerrores"),
                ElementsAre(AllOf(Mentions("Transaction|The transaction begun at "),
                                  Mentions("took 3 requests under the counters, past the 2 that it declares."))));
}

TEST_F(Counters, EightWorkstationsLeaveNoDuplicateAndNoGap) {
    given("create table used (n integer)");
    // Postings 0, 6, 12, 18 and 24 of the thirty are left uncommitted, so each workstation keeps
    // 25 and the eight keep 200. A rollback undoes the number's row and the counter's advance
    // together, so the number is given again.
    race(8, [](Workstation& at, int) {
        for (int posting = 0; posting < 30; ++posting) {
            Transaction transaction(at.session.db, {.requestsUnderCounters = 3});
            at.session.db.insert("used", {{"n", takeNumber(at.session.db, counter("zero")).value()}});
            if (posting % 6 != 0)
                transaction.commit();
        }
    });
    // The four figures prove it jointly: 200 distinct numbers between 1 and 200 leave room for
    // neither a duplicate nor a gap.
    EXPECT_THAT(rows("select count(*), count(distinct n), min(n), max(n) from used"), ElementsAre("200|200|1|200"));
}

} // namespace
} // namespace nivar
