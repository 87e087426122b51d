#include "treasury/bank_application.h"
#include "treasury/deposits.h"
#include "treasury_scenario.h"

namespace nivar {
namespace {

class BankApplication_ : public TreasuryScenario {
protected:
    /// Deposits the cash, and then the cheque, as two deposits in transit.
    std::vector<qint64> depositTheDay() {
        sellTheDay();
        std::vector<qint64> deposits;
        for (const QString form : {"01", "02"}) {
            Deposit entered{.ccodigocaj = "0001",
                            .cnombrecaj = "Caja principal",
                            .cnumdeposi = QString::number(44 + deposits.size()),
                            .ccodmoneda = "001",
                            .ctipodepos = cashAndCheques};
            entered.documents =
                offeredDocuments(session, shop, {}, "0001", cashAndCheques, "001").filtered([&](const Row& row) {
                    return row.text("ccodformpa") == form;
                });
            entered.documents.set(0, "seleccion", true);
            deposits.push_back(saveDeposit(session, shop, {}, entered));
        }
        return deposits;
    }
    BankApplication application(std::vector<qint64> deposits) {
        return {.ccodibanca = "0001",
                .bankText = "0001 - Banco del Valle",
                .cctabancar = "100-01-000123-4",
                .accountText = "100-01-000123-4 - Valle Azul, colones",
                .typedNumber = 45,
                .observations = QString(300, 'x'),
                .deposits = std::move(deposits)};
    }
};

TEST_F(BankApplication_, AJointApplicationWritesOneDocumentAndOneEntry) {
    const std::vector<qint64> deposits = depositTheDay();
    EXPECT_EQ(depositsInTransit(session, shop, "100-01-000123-4", "001").size(), 2);
    EXPECT_TRUE(depositsInTransit(session, shop, "100-02-000567-8", "002").empty());
    given("update cotipasien set nconsecuti = 7 where ctipasient = 'DEP'");
    given("insert into coasientos (ctipasient, cnumasient) values ('DEP', '0000000009')");
    EXPECT_EQ(applyDeposits(session, shop, application(deposits)), "45");
    // From the entry's counter to the commit.
    EXPECT_LE(db.requestsUnderCounters(), 12);
    EXPECT_THAT(rows("select nnumdocume, nmontomovi, cnumasient, length(cdescripc1), length(cdescripc2) "
                     "from baencadocu"),
                ElementsAre("45|15000|0000000010|250|50"));
    EXPECT_THAT(rows("select ctipomovim, nmontomovi from badetadocu order by ctipomovim desc, nmontomovi desc"),
                ElementsAre("DB|15000", "CR|10000", "CR|5000"));
    EXPECT_EQ(value("select count(*) from codesgnoapli where cnumasient = '0000000010'"), 3);
    EXPECT_EQ(value("select nconsecuti from cotipasien where ctipasient = 'DEP'"), 11);
    EXPECT_EQ(value("select nsaldactu from bactasbanc where cctabancar = '100-01-000123-4'"), 15000);
    EXPECT_THAT(rows("select distinct d.cestadoact from faencadepo d join baencadocu b on b.nconseregi = d.nconseregi"),
                ElementsAre("B"));
    // Applied once: the second time the deposits are no longer in transit.
    EXPECT_THAT(refusalOf([&] { applyDeposits(session, shop, application(deposits)); }),
                Mentions("ya no está en tránsito"));
    expectBooksBalance(db);
}

TEST_F(BankApplication_, AnIndividualApplicationTakesEachDepositWhole) {
    const std::vector<qint64> deposits = depositTheDay();
    BankApplication individual = application(deposits);
    individual.individual = true;
    individual.typedNumber = 0;
    EXPECT_EQ(applyDeposits(session, shop, individual), "0000000045");
    EXPECT_THAT(rows("select nnumdocume, nmontomovi from baencadocu order by 1"), ElementsAre("44|10000", "45|5000"));
    EXPECT_THAT(rows("select cdocurefer from badetadocu where ctipomovim = 'DB' order by 1"),
                ElementsAre("0000000044", "0000000045"));
    EXPECT_EQ(value("select count(distinct nconseregi) from faencadepo"), 2);
}

TEST_F(BankApplication_, ARefusalOrAFailureChangesNothing) {
    const std::vector<qint64> deposits = depositTheDay();
    given("insert into baencadocu (cctabancar, ctipodocum, nnumdocume) values ('100-01-000123-4', 'DEP', 45)");
    EXPECT_EQ(refusalOf([&] { applyDeposits(session, shop, application(deposits)); }),
              "No se puede aplicar el depósito ya que existe un documento con el consecutivo 45");
    EXPECT_EQ(value("select nsaldactu from bactasbanc where cctabancar = '100-01-000123-4'"), 0);
    BankApplication other = application(deposits);
    other.typedNumber = 46;
    sweepFailures([&] { applyDeposits(session, shop, other); });
    const struct {
        std::function<void(BankApplication&)> change;
        const char* refusal;
    } cases[] = {
        {[](BankApplication& a) { a.deposits.clear(); }, "Debe seleccionar los depósitos a procesar"},
        {[](BankApplication& a) { a.typedNumber = 0; }, "Debe incluir un número de depósito válido"},
        {[](BankApplication& a) { a.ccodibanca.clear(); }, "Debe seleccionar un banco válido"},
        {[](BankApplication& a) { a.cctabancar.clear(); }, "Debe seleccionar una cuenta bancaria válida"},
    };
    for (const auto& [change, refusal] : cases) {
        BankApplication refused = application(deposits);
        change(refused);
        EXPECT_EQ(refusalOf([&] { checkApplication(refused); }), refusal);
    }
}

TEST_F(BankApplication_, OneInstallationMakesSureThatTheBankBalanceMoved) {
    const std::vector<qint64> deposits = depositTheDay();
    atInstallation("0087");
    given("update fadetadepo set nmontomovi = 0");
    EXPECT_EQ(refusalOf([&] { applyDeposits(session, shop, application(deposits)); }),
              "El saldo en bancos no fue afectado.\nFavor contactar a Dornel Innovación.");
    EXPECT_EQ(value("select count(*) from baencadocu"), 0);
}

TEST_F(BankApplication_, TwoWorkstationsApplyADepositOnce) {
    const std::vector<qint64> deposits = depositTheDay();
    const int applied = race(3, [&](Workstation& at, int number) {
        BankApplication mine = application(deposits);
        mine.typedNumber = 60 + number;
        applyDeposits(at.session, shopRegisters(), mine);
    });
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(value("select count(*) from baencadocu"), 1);
    EXPECT_EQ(value("select nsaldactu from bactasbanc where cctabancar = '100-01-000123-4'"), 15000);
}

TEST_F(BankApplication_, AForeignAccountWithoutARateRefuses) {
    const std::vector<qint64> deposits = depositTheDay();
    given("update faencadepo set ccodmoneda = '002'");
    given("delete from cotipocambio where ccodmoneda = '002'");
    BankApplication dollars = application(deposits);
    dollars.cctabancar = "100-02-000567-8";
    EXPECT_EQ(refusalOf([&] { applyDeposits(session, shop, dollars); }),
              "Inconsistencia actualizando depósito en bancos");
    EXPECT_EQ(value("select count(*) from baencadocu"), 0);
}

} // namespace
} // namespace nivar
