#include "registers/setup/cash_registers.h"
#include "registers/sign_on.h"
#include "support/scenario.h"

#include <QThread>

#include <latch>

namespace nivar {
namespace {

/// Register 0001 is the administrator's own.
class RegisterSignOn : public Scenario {
protected:
    QString state() { return rows("select cestadoact from facajas where ccodigocaj = '0001'").value(0); }
    /// The codes of the registers offered to the administrator, or the refusal of the sign-on.
    QStringList offered(Session& at) {
        QStringList codes;
        try {
            for (const OfferedRegister& offer : cargar_cajas(at))
                codes += offer.code;
        } catch (const Refusal& refusal) {
            codes += refusal.message.text;
        }
        return codes;
    }
    QStringList offered() { return offered(session); }

    /// Ends the workstation's database session as the server does when its program is killed, and waits until the
    /// server has let it go.
    void kill(Workstation& workstation) {
        const Value pid = workstation.session.db.value("select pg_backend_pid()");
        given("select pg_terminate_backend(:pid)", {{"pid", pid}});
        while (value("select count(*) from pg_stat_activity where pid = :pid", {{"pid", pid}}).integer() > 0)
            QThread::msleep(10);
    }
};

TEST_F(RegisterSignOn, TheRegisterOfAWorkstationThatDiedIsFreeAgain) {
    Workstation killed(company);
    auto claim = std::make_unique<RegisterClaim>(killed.session, "0001");
    EXPECT_EQ(state(), "O");
    EXPECT_THAT(offered(), ElementsAre("Todas las cajas están ocupadas, por favor verificar."));
    EXPECT_EQ(refusalOf([&] { RegisterClaim(session, "0001"); }),
              "La caja acaba de ser ocupada por otro usuario, por favor verificar.");

    kill(killed);
    // The flag still says occupied, but no one holds the register.
    EXPECT_EQ(state(), "O");
    EXPECT_THAT(offered(), Contains("0001"));
    {
        const RegisterClaim mine(session, "0001");
        EXPECT_EQ(state(), "O");
        Workstation other(company);
        EXPECT_THAT(offered(other.session), testing::Not(Contains("0001")));
    }
    EXPECT_EQ(state(), "D");
    // The dead workstation's own close changes nothing.
    claim.reset();
    EXPECT_EQ(state(), "D");
}

TEST_F(RegisterSignOn, TwoWorkstationsSigningOnToOneRegisterAtOnceGetItOnce) {
    // A free register, and one that a workstation that died had taken.
    for (const char* left : {"cestadoact = 'D', cocupsesio = 'N'", "cestadoact = 'O', cocupsesio = 'S'"}) {
        given(QString("update facajas set %1 where ccodigocaj = '0001'").arg(left));
        std::atomic<int> claimed = 0;
        std::latch bothTried(2);
        race(2, [&](Workstation& station, int) {
            std::optional<RegisterClaim> claim;
            try {
                claim.emplace(station.session, "0001");
                ++claimed;
            } catch (const Refusal&) {
            }
            // Each holds what it took until the other has tried.
            bothTried.arrive_and_wait();
        });
        EXPECT_EQ(claimed, 1) << left;
        EXPECT_EQ(state(), "D") << left;
    }
}

TEST_F(RegisterSignOn, OneWorkstationHoldsARegisterOnce) {
    const RegisterClaim first(session, "0001");
    EXPECT_EQ(refusalOf([&] { RegisterClaim(session, "0001"); }),
              "La caja acaba de ser ocupada por otro usuario, por favor verificar.");
    EXPECT_EQ(state(), "O");
}

TEST_F(RegisterSignOn, TheUnlockFormStillOccupiesAndFreesARegister) {
    // Occupied by the administrator, with no workstation on it: it is not offered until it is freed.
    given("update facajas set cocupsesio = 'S' where ccodigocaj = '0001'");
    setup::forceRegisterState(session, "0001", false);
    EXPECT_THAT(offered(), testing::Not(Contains("0001")));
    EXPECT_EQ(refusalOf([&] { RegisterClaim(session, "0001"); }),
              "La caja acaba de ser ocupada por otro usuario, por favor verificar.");
    setup::forceRegisterState(session, "0001", true);
    EXPECT_THAT(offered(), Contains("0001"));

    // Freed under a workstation that still works on it, it stays that workstation's.
    Workstation working(company);
    std::optional<RegisterClaim> claim(std::in_place, working.session, "0001");
    setup::forceRegisterState(session, "0001", true);
    EXPECT_THAT(offered(), testing::Not(Contains("0001")));
    EXPECT_EQ(refusalOf([&] { RegisterClaim(session, "0001"); }),
              "La caja acaba de ser ocupada por otro usuario, por favor verificar.");
    // Occupied by the administrator meanwhile, it stays occupied when that workstation leaves.
    setup::forceRegisterState(session, "0001", false);
    claim.reset();
    EXPECT_EQ(state(), "O");
    EXPECT_THAT(offered(), testing::Not(Contains("0001")));
}

TEST_F(RegisterSignOn, ASharedRegisterIsFreedByTheLastWorkstationToLeave) {
    for (const char* installation : {"K001", "0045", "0244"}) {
        atInstallation(installation);
        Workstation second(company);
        second.session.vpbc_codiclient = installation;
        auto mine = std::make_unique<RegisterClaim>(session, "0001");
        auto theirs = std::make_unique<RegisterClaim>(second.session, "0001");
        EXPECT_THAT(offered(), Contains("0001"));
        mine.reset();
        EXPECT_EQ(state(), "O") << installation;
        theirs.reset();
        EXPECT_EQ(state(), "D") << installation;
    }
}

} // namespace
} // namespace nivar
