/*
 * Exercises the open period of a register, whose balances move with changeBalances and pass to the
 * next period when closePeriod ends it. Both are run against real concurrent workstations and
 * failures, and brokenBooksRules then compares the balances with documents, movements and
 * deposits. Closing and voiding take lockPeriod first, inside the transaction that does the work,
 * and nothing counts until the commit.
 */
#include "core/server_time.h"
#include "registers/period.h"
#include "support/books.h"
#include "support/row_waits.h"
#include "support/scenario.h"

#include <atomic>
#include <thread>

namespace nivar {
namespace {

using Period = Scenario;

Till till() {
    return {"0001", "001"};
}

// Lock, closing and commit share one transaction, so the balances cannot change between being read
// and being carried over. The time comes from the server, not from the workstation.
qint64 close(Session& session) {
    Transaction transaction(session.db);
    lockPeriod(session, till());
    const qint64 number = closePeriod(session, till(), serverNow(session));
    transaction.commit();
    return number;
}

TEST_F(Period, OpensWithZerosAndThenFromTheLatestClosing) {
    session.vpbdfechahoy = QDate(2001, 2, 3).startOfDay();
    const RegisterPeriod first = fun_abrirsaldocaja(session, till());
    EXPECT_EQ(first.balances, Balances{});
    EXPECT_EQ(first.opened.date(), QDate(2001, 2, 3));

    changeBalances(session, till(), {100, 20});
    close(session);
    // Two closings that must not be picked up: one of the same till but older, and one that is
    // later but in another currency.
    given("insert into fahsaldoca (ccodigocaj, ccodmoneda, dfeccierre, nsaldoefec) "
          "values ('0001', '001', '2000-01-01', 1), ('0001', '002', '2999-01-01', 2)");
    const RegisterPeriod second = changeBalances(session, till(), {-30, 0});
    // The closing carried 100 and 20, and the change takes 30 from the first: 70 and 20. The
    // opening amount is the sum carried, 100 + 20 = 120, before the change.
    EXPECT_EQ(second.balances, (Balances{70, 20}));
    EXPECT_EQ(second.openingAmount, 120);
}

TEST_F(Period, OnlySomeInstallationsRecordTheFund) {
    for (const char* installation : {"0001", "0017"}) {
        atInstallation(installation);
        // Opens the period first, so that the update below has a row to write the fund to.
        fun_abrirsaldocaja(session, till());
        given("update fasaldocaj set nfondocaj = 500");
        close(session);
    }
    EXPECT_THAT(rows("select nfondocaj from fahsaldoca order by nconscierr"), ElementsAre("0", "500"));
}

TEST_F(Period, NoMoneyIsLostBetweenCashiersAndClosings) {
    const int finished = race(8, [](Workstation& at, int number) {
        for (int turn = 0; turn < 20; ++turn) {
            // Two of the eight workstations close the register all along; the other six post.
            if (number % 4 == 0)
                close(at.session);
            else
                changeBalances(at.session, till(), {1, 2});
        }
    });
    EXPECT_EQ(finished, 8);
    // Six workstations times 20 turns is 120 postings of 1 and 2, hence 120 and 240. The closings
    // carry the balances on, so the open period holds the whole sum however often it was closed in
    // between.
    EXPECT_EQ(fun_abrirsaldocaja(session, till()).balances, (Balances{120, 240}));
}

TEST_F(Period, AFailedPostingLeavesNoPeriod) {
    changeBalances(session, till(), {100, 0});
    close(session);
    sweepFailures([&] {
        Transaction transaction(db);
        changeBalances(session, till(), {5, 0});
        transaction.commit();
    });
    // The 100 carried by the closing plus 5 posted once; a failed attempt that had left its change
    // behind would make it more.
    EXPECT_EQ(value("select nsaldoefec from fasaldocaj"), 105);
}

TEST_F(Period, TheBooksCheckWantsEveryBalanceExplained) {
    // The amounts lead to 45 in cash and 60 in other forms. Cash takes 100 and gives back change
    // of 20 and 10, leaving 70; movement E adds 7, C takes 2 and the deposit takes 30. Form 02
    // keeps its full 60, and form 99 does not count.
    given("insert into fadocument (nconsdocum, ccodigocaj, ccodmoneda) values (1, '0001', '001')");
    given("insert into fapagodocu (nconsdocum, ccodformpa, nmontoreci, nmontoapli) "
          "values (1, '01', 100, 80), (1, '02', 60, 50), (1, '99', 9, 9)");
    given("insert into famovcajas (ccodigocaj, ctipomovim, nmontotran) values ('0001', 'E', 7), ('0001', 'C', 2)");
    given("insert into faencadepo (niddeposit, ccodigocaj, ccodmoneda) values (1, '0001', '001')");
    given("insert into fadetadepo (niddeposit, ccodformpa, nmontoreci) values (1, '01', 30)");
    EXPECT_TRUE(brokenBooksRules(db).contains(BooksRule::RegisterTotals));
    // The total of 105 is right but all of it sits in cash, so the rule on totals is satisfied and
    // the one on documents still fails.
    changeBalances(session, till(), {105, 0});
    EXPECT_THAT(brokenBooksRules(db), ElementsAre(testing::Key(BooksRule::RegisterDocuments)));
    changeBalances(session, till(), {-60, 60});
    expectBooksBalance(db);
}

// A restaurant bill of a closed period voided from history gave its money back from the open period's cash, which
// the next closing carries. Where the period is missing, the void and a closing both insert it; the server numbers
// each transaction before either sees the other's row, so the one that waits may hold either number. The gate below
// holds one insert once its transaction is numbered, until the other workstation has committed: the later commit
// then holds the lower number, either way round.
TEST_F(Period, TheBooksCheckTellsAVoidFromHistoryBeforeOrAfterAClosingByTheirCommitsWhateverTheirNumbers) {
    // Only a session that set nivar.held waits; in others the setting is null and the insert goes
    // on. Asking for the transaction id first gives the transaction its number before it blocks on
    // the advisory lock, and that order is the point of the trigger.
    given(R"(create function held_period_insert() returns trigger language plpgsql as $$
             begin
                 if current_setting('nivar.held', true) = 'yes' then
                     perform pg_current_xact_id();
                     perform pg_advisory_xact_lock_shared(129);
                 end if;
                 return new;
             end $$)");
    given("create trigger held_period_insert before insert on fasaldocaj for each row "
          "execute function held_period_insert()");
    struct Case {
        const char* what;
        QString ccodigocaj;
        int bill;
        bool voidHeld;
    };
    // Each round has its own register and bill, since the rows of the first are still there during
    // the second.
    for (const Case& race : {Case{"the closing held, the void committed first", "0090", 1, false},
                             Case{"the void held, the closing committed first", "0091", 2, true}}) {
        SCOPED_TRACE(race.what);
        const Till till{race.ccodigocaj, "001", &restaurantRegisters()};
        const Bindings bill{{"caja", race.ccodigocaj}, {"bill", race.bill}};
        // An old closing gives the bill a closed period to belong to, and leaves the register
        // without an open one, so whoever comes first has to insert it.
        given("insert into fahsaldoca (ccodigocaj, ccodmoneda, dfeccierre) values (:caja, '001', '2000-01-01')", bill);
        given("insert into fahfacsoda (nconsfactu, ccodigocaj, ccodmoneda, cestado, nconscierr) select :bill, :caja, "
              "'001', 'N', max(nconscierr) from fahsaldoca where ccodigocaj = :caja",
              bill);
        given("insert into fahpagsoda (nconsfactu, ccodformpa, nmontoreci, nmontoapli, nconscierr) select :bill, '01', "
              "100, 100, nconscierr from fahfacsoda where nconsfactu = :bill",
              bill);
        // The void from history, as it leaves the bill, its payment and the open period.
        const std::function<void(Session&)> voidTheBill = [&](Session& at) {
            Transaction transaction(at.db);
            lockPeriod(at, till);
            changeBalances(at, till, {-100, 0});
            at.db.run("update fahpagsoda set cestadoact = 'A' where nconsfactu = :bill", bill);
            at.db.run("update fahfacsoda set cestado = 'A' where nconsfactu = :bill", bill);
            transaction.commit();
        };
        const std::function<void(Session&)> closeTheRegister = [&](Session& at) {
            Transaction transaction(at.db);
            lockPeriod(at, till);
            closePeriod(at, till, serverNow(at));
            transaction.commit();
        };

        Connection gate(company.source());
        // Held by pointer so that the gate's transaction, and with it the exclusive lock, can be
        // ended at a chosen moment.
        auto holding = std::make_unique<Transaction>(gate);
        gate.run("select pg_advisory_xact_lock(129)");
        Workstation held(company), other(company);
        held.session.db.run("set nivar.held = 'yes'");
        std::atomic<bool> done = false, ended = false;
        std::jthread first([&] {
            done = guarded(held.session, [&] { (race.voidHeld ? voidTheBill : closeTheRegister)(held.session); });
            // Set even when the work failed, so the wait below can end instead of looking for a
            // block that will never come.
            ended = true;
        });
        Connection observer(company.source());
        // The other workstation may start only once the held one is blocked, and so numbered. This
        // must not be an ASSERT: returning here would destroy the thread, which joins, before the
        // gate's transaction that the thread is waiting for.
        EXPECT_TRUE(awaitAWaitFor(observer, gate, [&] { return bool(ended); })) << "The insert was not held.";
        (race.voidHeld ? closeTheRegister : voidTheBill)(other.session);
        // Opened only now, after the other workstation has committed, which makes the held one the
        // later commit.
        holding.reset();
        first.join();
        ASSERT_TRUE(done) << held.user.told().join('\n').toStdString();

        // The payment's xmin is the void's transaction number and the newest closing's xmin is the
        // closing's. With the void held it was numbered first, so its number is the lower. The
        // cast goes through text because xid has no direct one to bigint.
        EXPECT_EQ(value("select cast(cast(p.xmin as text) as bigint) < cast(cast(c.xmin as text) as bigint) "
                        "from fahpagsoda p, fahsaldoca c where p.nconsfactu = :bill and c.nconscierr = "
                        "(select max(nconscierr) from fahsaldoca where ccodigocaj = :caja)",
                        bill),
                  race.voidHeld)
            << "the later commit holds the lower number";
        EXPECT_THAT(brokenBooksRules(db), IsEmpty());
    }
}

} // namespace
} // namespace nivar
