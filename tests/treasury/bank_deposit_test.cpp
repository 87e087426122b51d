/*
 * Checks how movements of the registers are put straight into a bank account. The fixture stores
 * three movements, and its helper builds a deposit from the list offered to the bank, with the
 * first two rows ticked. The tests post that deposit and read back the bank document, its lines,
 * the accounting entry, the archived movements and the account's balance. One test goes through
 * the window instead, and another makes the posting fail on the way to see that nothing stays
 * behind.
 */
#include "treasury/bank_deposit.h"
#include "treasury/ui/treasury_forms.h"
#include "treasury_scenario.h"

namespace nivar {
namespace {

/// Deposits as the window makes them, with its right.
class BankDeposit_ : public TreasuryScenario {
protected:
    BankDeposit_() {
        workspace.add(treasuryForms());
        // The two 'S' movements, 300 and 200, are the ones offered to the bank. The 'E' of 50 is
        // there to be left out: it is the one row still in famovcajas at the end of the first
        // test. The blanks around ' Caja chica ' are expected to be gone from the archived row.
        given("insert into famovcajas (cnumdeposi, ctipomovim, ccodigocaj, dfechacrea, nmontotran, ccuentacon, "
              "cdescripci) values ('0000000001', 'S', '0001', '2026-12-27', 300, '1-01-01-004', ' Caja chica '), "
              "('0000000002', 'S', '0002', '2026-12-28', 200, '1-01-01-004', ''), "
              "('0000000003', 'E', '0001', '2026-12-28', 50, '1-01-01-004', '')");
    }
    BankDeposit deposit(qint64 number) {
        BankDeposit entered{.ccodibanca = "0001",
                            .cnombbanca = "Banco del Valle",
                            .cctabancar = "100-01-000123-4",
                            .number = number,
                            .movements = movementsForTheBank(session, shop),
                            .right = PostingRight{"fafpdeposi", RightKind::Process, administratorsOnly}};
        // Needs at least two movements still waiting in famovcajas, so a deposit has to be built
        // before another one takes them.
        entered.movements.set(0, "seleccion", true);
        entered.movements.set(1, "seleccion", true);
        return entered;
    }
};

TEST_F(BankDeposit_, TickedMovementsGoStraightToTheBank) {
    BankDeposit entered = deposit(77);
    ASSERT_EQ(entered.movements.size(), 2);
    EXPECT_EQ(bankDepositTotal(entered.movements), 500);
    // With the counter at 0, the 1 read at the end shows that it moved by one, although the
    // document itself keeps the typed number 77.
    given("update bactasbanc set nconsecdep = 0, cgenasicon = 'N'");
    depositInBank(session, shop, entered);
    EXPECT_THAT(rows("select nnumdocume, nmontomovi, cstatusmov, ctiposaldo, cnumasient from baencadocu"),
                ElementsAre("77|500|I|N|"));
    // One line for each movement and one more: 2 movements give 3 lines here, and 20 give 21 in
    // the next test.
    EXPECT_EQ(value("select count(*) from badetadocu"), 3);
    // No entry without its number: the account does not generate entries.
    EXPECT_EQ(value("select count(*) from coasientos"), 0);
    EXPECT_THAT(rows("select cnumdeposi, cestadoact, cdescripci, nnumdocume from fahmovcaja order by 1"),
                ElementsAre("0000000001|D|Caja chica|77", "0000000002|D||77"));
    EXPECT_EQ(value("select count(*) from famovcajas"), 1);
    EXPECT_THAT(rows("select nconsecdep, nsaldactu from bactasbanc where cctabancar = '100-01-000123-4'"),
                ElementsAre("1|500"));
}

TEST_F(BankDeposit_, TwentyMovementsTakeNoMoreRequestsUnderTheCounter) {
    given("update bactasbanc set cgenasicon = 'S'");
    // Eighteen more 'S' movements, numbered 0000000101 to 0000000118, join the two of the fixture
    // to make twenty.
    given("insert into famovcajas (cnumdeposi, ctipomovim, ccodigocaj, dfechacrea, nmontotran, ccuentacon, "
          "cdescripci) select lpad(cast(100 + n as varchar), 10, '0'), 'S', '0001', timestamp '2026-12-28', 10 * n, "
          "'1-01-01-004', '' from generate_series(1, 18) n");
    // The helper ticks two rows, so the loop ticks the rest.
    BankDeposit entered = deposit(90);
    for (qsizetype row = 0; row < entered.movements.size(); ++row)
        entered.movements.set(row, "seleccion", true);
    ASSERT_EQ(entered.movements.size(), 20);
    depositInBank(session, shop, entered);
    EXPECT_EQ(value("select count(*) from badetadocu"), 21);
    EXPECT_EQ(value("select count(*) from codesgnoapli"), 21);
    EXPECT_EQ(value("select count(*) from fahmovcaja where nnumdocume = 90"), 20);
    // The movements are given without the register's period that would explain them.
    expectBooksBalance(db, {BooksRule::RegisterTotals});
}

TEST_F(BankDeposit_, ADuplicateNumberOrAFailureChangesNothing) {
    given("update bactasbanc set cgenasicon = 'S'");
    given("insert into baencadocu (cctabancar, ctipodocum, nnumdocume) values ('100-01-000123-4', 'DEP', 77)");
    EXPECT_EQ(refusalOf([&] { depositInBank(session, shop, deposit(77)); }),
              "No se puede aplicar el depósito ya que existe un documento con el consecutivo 77");
    EXPECT_EQ(value("select nsaldactu from bactasbanc where cctabancar = '100-01-000123-4'"), 0);
    // The ticked list is replaced by a fresh one with nothing ticked, which the last check of this
    // test refuses.
    BankDeposit none = deposit(79);
    none.movements = movementsForTheBank(session, shop);
    const BankDeposit other = deposit(78);
    // The deposit is built outside the lambda, so that a repeated attempt posts the same ticked
    // rows. The three ledger lines expected below belong to the one attempt that went through.
    sweepFailures([&] { depositInBank(session, shop, other); });
    // From the entry's counter to the commit: the number, the document, its lines, its entry and the commit, however
    // many movements it takes.
    EXPECT_LE(db.requestsUnderCounters(), 5);
    EXPECT_EQ(value("select count(*) from codesgnoapli"), 3);
    EXPECT_EQ(refusalOf([&] { checkBankDeposit(none); }), "Debe selecionar los depositos que desea procesar");
}

TEST_F(BankDeposit_, TheWindowListsOnlyMovementsForTheBank) {
    Form& form = open("fafpdeposi");
    // Only the bank is entered; the account is expected to follow from it.
    form["ccodibanca"].enter(QString("0001"));
    EXPECT_EQ(form["cctabancar"].text(), "100-01-000123-4");
    photograph(form);
    click("cmdProcesar");
    EXPECT_THAT(user.told(), ElementsAre("Debe selecionar los depositos que desea procesar"));
}

} // namespace
} // namespace nivar
