/*
 * Checks how a ticket register is offered, claimed and released, first through the functions and
 * then through the two sign-on dialogs. A claim marks its row in fpcajas 'O' while it lives and
 * 'D' once it is destroyed, so the tests control the outcome by the scope of the claim objects. A
 * register that is taken drops out of the offer.
 */
#include "registers/register_family.h"
#include "registers/sign_on.h"
#include "ticket_scenario.h"
#include "tickets/ui/sign_on_dialogs.h"

#include <latch>

namespace nivar {
namespace {

/// Register 0005 sells for the administrator; the cashier may void on it.
class TicketSignOn : public TicketScenario {
protected:
    QString state() { return value("select cestadoact from fpcajas where ccodigocaj = '0005'").text(); }
    // A refusal's text is returned as the sole element, so one ElementsAre can expect either codes
    // or a message.
    QStringList offered(Session& at, bool toVoid) {
        QStringList codes;
        try {
            for (const OfferedRegister& offer : freeRegistersOf(at, ticketRegisters(), toVoid))
                codes += offer.code;
        } catch (const Refusal& refusal) {
            codes += refusal.message.text;
        }
        return codes;
    }
};

TEST_F(TicketSignOn, OffersTheFreeRegistersOfTheCashierAndToVoidOfTheSecondUser) {
    const char* const notACashier = "Usted no posee permisos para trabajar como cajero";
    Workstation cashier(company, "CAJERA");
    EXPECT_THAT(offered(session, false), ElementsAre("0005"));
    EXPECT_THAT(offered(cashier.session, false), ElementsAre(notACashier));
    EXPECT_THAT(offered(cashier.session, true), ElementsAre("0005"));
    given("insert into fpcajas (ccodigocaj, cnombrecaj, ccodigousu) values ('0001', 'Pasajes sur', 'ADMIN')");
    {
        // The claims last until the end of this block. Register 0001 names just ADMIN, so with
        // 0005 taken nothing is left for CAJERA to void on.
        const RegisterClaim claim(session, ticketRegister, ticketRegisters());
        const RegisterClaim south(session, "0001", ticketRegisters());
        EXPECT_EQ(state(), "O");
        EXPECT_THAT(offered(cashier.session, true), ElementsAre(notACashier));
        // The shop's register of the same code is another register.
        EXPECT_NO_THROW(RegisterClaim(cashier.session, "0001"));
    }
    EXPECT_EQ(state(), "D");
}

TEST_F(TicketSignOn, TwoWorkstationsSigningOnToOneTicketRegisterGetItOnce) {
    atInstallation("K001"); // whose shop registers are shared; its ticket registers are not
    std::atomic<int> claimed = 0;
    std::latch bothTried(2);
    race(2, [&](Workstation& station, int) {
        station.session.vpbc_codiclient = "K001";
        // Declared outside the try so that the winner still holds its claim at the latch. Released
        // earlier, the register could be claimed by the second workstation too, and the count
        // would be 2.
        std::optional<RegisterClaim> claim;
        try {
            claim.emplace(station.session, ticketRegister, ticketRegisters());
            ++claimed;
        } catch (const Refusal&) {
        }
        // The loser must arrive as well, hence the caught refusal; otherwise the winner would wait
        // forever.
        bothTried.arrive_and_wait();
    });
    EXPECT_EQ(claimed, 1);
    EXPECT_EQ(state(), "D");
}

TEST_F(TicketSignOn, TheDialogsSignOnToTheChosenRegister) {
    std::optional<OfferedRegister> chosen;
    // The handler is registered first because the call below does not return until the dialog has
    // closed.
    inDialog("fpfplogcaj", [&](Form& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Entrada a facturación de pasajes");
        photograph(dialog);
        type("{Enter}");
    });
    chosen = tickets::fpfplogcaj(workspace);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->code, "0005");
    EXPECT_EQ(chosen->name, "Pasajes");

    inDialog("fpfploganu", [&](Form& dialog) {
        photograph(dialog);
        type("{Esc}");
    });
    EXPECT_FALSE(tickets::fpfploganu(workspace));
    // With no free register the call refuses instead of opening an empty dialog.
    given("update fpcajas set cestadoact = 'O'");
    EXPECT_EQ(refusalOf([&] { tickets::fpfplogcaj(workspace); }), "Usted no posee permisos para trabajar como cajero");
}

} // namespace
} // namespace nivar
