#include "core/server_time.h"
#include "registers/period.h"
#include "support/books.h"
#include "support/scenario.h"

namespace nivar {
namespace {

using Period = Scenario;

Till till() {
    return {"0001", "001"};
}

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
    given("insert into fahsaldoca (ccodigocaj, ccodmoneda, dfeccierre, nsaldoefec) "
          "values ('0001', '001', '2000-01-01', 1), ('0001', '002', '2999-01-01', 2)");
    const RegisterPeriod second = changeBalances(session, till(), {-30, 0});
    EXPECT_EQ(second.balances, (Balances{70, 20}));
    EXPECT_EQ(second.openingAmount, 120);
}

TEST_F(Period, OnlySomeInstallationsRecordTheFund) {
    for (const char* installation : {"0001", "0017"}) {
        atInstallation(installation);
        fun_abrirsaldocaja(session, till());
        given("update fasaldocaj set nfondocaj = 500");
        close(session);
    }
    EXPECT_THAT(rows("select nfondocaj from fahsaldoca order by nconscierr"), ElementsAre("0", "500"));
}

TEST_F(Period, NoMoneyIsLostBetweenCashiersAndClosings) {
    const int finished = race(8, [](Workstation& at, int number) {
        for (int turn = 0; turn < 20; ++turn) {
            if (number % 4 == 0)
                close(at.session);
            else
                changeBalances(at.session, till(), {1, 2});
        }
    });
    EXPECT_EQ(finished, 8);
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
    EXPECT_EQ(value("select nsaldoefec from fasaldocaj"), 105);
}

TEST_F(Period, TheBooksCheckWantsEveryBalanceExplained) {
    given("insert into fadocument (nconsdocum, ccodigocaj, ccodmoneda) values (1, '0001', '001')");
    given("insert into fapagodocu (nconsdocum, ccodformpa, nmontoreci, nmontoapli) "
          "values (1, '01', 100, 80), (1, '02', 60, 50), (1, '99', 9, 9)");
    given("insert into famovcajas (ccodigocaj, ctipomovim, nmontotran) values ('0001', 'E', 7), ('0001', 'C', 2)");
    given("insert into faencadepo (niddeposit, ccodigocaj, ccodmoneda) values (1, '0001', '001')");
    given("insert into fadetadepo (niddeposit, ccodformpa, nmontoreci) values (1, '01', 30)");
    EXPECT_TRUE(brokenBooksRules(db).contains(BooksRule::RegisterTotals));
    changeBalances(session, till(), {105, 0});
    EXPECT_THAT(brokenBooksRules(db), ElementsAre(testing::Key(BooksRule::RegisterDocuments)));
    changeBalances(session, till(), {-60, 60});
    expectBooksBalance(db);
}

} // namespace
} // namespace nivar
