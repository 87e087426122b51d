/*
 * Checks saving, finding and voiding cash movements without the window. An entry raises the
 * drawer's cash and a deposit to an account lowers it, each with a balanced accounting entry;
 * voiding moves the cash back with a reversed one. The tests follow the drawer's balance through
 * these steps, then try the refusals, several workstations voiding at once, and failures in the
 * middle of the work.
 */
#include "treasury/cash_movements.h"
#include "treasury_scenario.h"

namespace nivar {
namespace {

class CashMovements : public TreasuryScenario {
protected:
    // The voucher is typed short and stored with ten digits, so "12" is looked for as 0000000012.
    // Two movements of the same type in one test need different vouchers.
    CashMovement movement(const QString& type, Decimal amount, const QString& voucher = "12") {
        return {.ccodigocaj = "0001",
                .ctipomovim = type,
                .cnumdeposi = voucher,
                .cdescripci = "Cambio",
                .nmontotran = amount,
                .ccuentacon = "1-01-01-004"};
    }
    Value cash() { return value("select nsaldoefec from fasaldocaj where ccodigocaj = '0001'"); }
};

TEST_F(CashMovements, AnEntryAndADepositMoveTheCashWithTheirEntries) {
    sellTheDay();
    // Puts the counter of the entry type back to 0, so that the two entries are numbered
    // 0000000001 and 0000000002.
    given("update cotipasien set nconsecuti = 0 where ctipasient = 'FAC'");
    const StoredMovement in = saveCashMovement(session, shop, movement(cashEntry, 500));
    // From the entry's counter to the commit.
    EXPECT_LE(db.requestsUnderCounters(), 7);
    // Takes out everything: 10,000 from the sales plus the 500 just put in.
    const StoredMovement out = saveCashMovement(session, shop, movement(cashToAccount, 10500));
    EXPECT_EQ(in.movement.cnumdeposi, "0000000012");
    EXPECT_EQ(in.entry.cnumasient, "0000000001");
    EXPECT_EQ(out.entry.cnumasient, "0000000002");
    // The balance that the deposit found, not the zero that it leaves.
    EXPECT_EQ(out.nsaldocaja, 10500);
    EXPECT_EQ(cash(), 0);
    // Money coming in debits the drawer's account, 1-01-01-001, and credits the movement's; a
    // deposit does the opposite. The descending order puts DB before CR within an entry.
    EXPECT_THAT(rows("select ccuentacon, ctipomovim, nmontomovi, cdetalleli from codesgnoapli "
                     "where cdocurefer = '0000000012' order by cnumasient, ctipomovim desc"),
                ElementsAre("1-01-01-001|DB|500|Ingreso de efectivo a caja",
                            "1-01-01-004|CR|500|Ingreso de efectivo a caja 0001",
                            "1-01-01-004|DB|10500|Depósito en cuenta contable de caja 0001",
                            "1-01-01-001|CR|10500|Depósito en cuenta contable"));
    expectBooksBalance(db);
}

TEST_F(CashMovements, SomeInstallationsTakeTheEntryTypeOfTheRegister) {
    sellTheDay();
    withQuirk("entryTypeByRegister");
    EXPECT_EQ(saveCashMovement(session, shop, movement(cashEntry, 5)).entry.ctipasient, "DEP");
    // With this quirk the entry type comes from the register's parameters, so a save without that
    // row is refused. Voucher 13 is used because 12 is already taken for this type.
    given("delete from faparacaja where ccodigocaj = '0001'");
    EXPECT_EQ(refusalOf([&] { saveCashMovement(session, shop, movement(cashEntry, 5, "13")); }),
              "No se ha parametrizado el tipo de asiento para la caja 0001. Por favor verifique e intente de nuevo.");
}

TEST_F(CashMovements, TheChecksRefuseInTheirOrder) {
    sellTheDay();
    // Brings the drawer to 10,005 and uses up voucher 7 for entries. The first case below is then
    // one cent too high, and the last save of the test takes exactly the balance.
    saveCashMovement(session, shop, movement(cashEntry, 5, "7"));
    // A voucher of zeros counts as none, and "0000000007" is the same voucher as "7". The last
    // case lacks both register and account and is refused for the register, so that check comes
    // before the account's.
    const struct {
        CashMovement movement;
        const char* refusal;
    } cases[] = {
        {movement(cashToAccount, *Decimal::parse(u"10005.01")), "El saldo de la caja es menor al monto del depósito"},
        {movement(cashEntry, 5, "000"), "Debe incluir el número de comprobante"},
        {movement(cashEntry, 0), "El monto de la transacción debe ser mayor a cero"},
        {{.ccodigocaj = "0001", .ctipomovim = "E", .cnumdeposi = "3", .nmontotran = 1, .ccuentacon = "1-00-00-000"},
         "La cuenta contable es incorrecta"},
        {movement(cashEntry, 5, "0000000007"), "Este número de comprobante ya existen en la Base de datos."},
        {{.ctipomovim = "E", .cnumdeposi = "3", .nmontotran = 1}, "Debe seleccionar la caja"},
    };
    for (const auto& [typed, refusal] : cases)
        EXPECT_EQ(refusalOf([&] { saveCashMovement(session, shop, typed); }), refusal);
    // The same voucher is free for the other type, and a deposit of the whole balance passes.
    saveCashMovement(session, shop, movement(cashToAccount, 10005, "7"));
    EXPECT_EQ(cash(), 0);
}

TEST_F(CashMovements, AMovementIsVoidedOnceAndOnlyWhileItsPeriodIsOpen) {
    sellTheDay();
    // The drawer goes from 10,000 to 30,000 and then to 0. Both movements may have voucher 12
    // because their types differ.
    saveCashMovement(session, shop, movement(cashEntry, 20000));
    saveCashMovement(session, shop, movement(cashToAccount, 30000));
    // The entry's cash has left the drawer with the deposit.
    EXPECT_EQ(refusalOf([&] { voidCashMovement(session, shop, "0000000012", cashEntry); }),
              "El saldo de la caja es menor al monto de la transacción que desea anular");
    EXPECT_EQ(cash(), 0);
    // A new 20,000 under another voucher makes the first entry voidable again; voiding it brings
    // the drawer back to 0.
    saveCashMovement(session, shop, movement(cashEntry, 20000, "13"));
    voidCashMovement(session, shop, "0000000012", cashEntry);
    // From the reversal's counter to the commit.
    EXPECT_LE(db.requestsUnderCounters(), 6);
    EXPECT_EQ(cash(), 0);
    EXPECT_EQ(refusalOf([&] { voidCashMovement(session, shop, "0000000012", cashEntry); }),
              "La transacción ya está anulada");
    // The reversal repeats the details of the entry with the sides exchanged: the drawer's line, a
    // debit when the cash came in, is now the credit.
    EXPECT_THAT(rows("select ctipomovim, cdetalleli from codesgnoapli where cdetalleli collate \"C\" like 'Anulacion%' "
                     "order by ctipomovim"),
                ElementsAre("CR|Anulacion Ingreso de efectivo a caja", "DB|Anulacion Ingreso de efectivo a caja 0001"));
    // The deposit of the same voucher is its own movement.
    EXPECT_EQ(findCashMovement(session, shop, "12", cashToAccount)->cestadoact, "N");
    // A movement already archived under closing 1. It can be found, also by its short number 99,
    // but no longer voided.
    given("insert into fahmovcaja (nconscierr, cnumdeposi, ctipomovim, ccodigocaj, cestadoact, nmontotran) "
          "values (1, '0000000099', 'E', '0001', 'N', 5)");
    const std::optional<StoredMovement> closed = findCashMovement(session, shop, "99", cashEntry);
    ASSERT_TRUE(closed.has_value());
    EXPECT_FALSE(closed->voidable);
    EXPECT_EQ(refusalOf([&] { voidCashMovement(session, shop, "0000000099", cashEntry); }),
              "Debe seleccionar el movimiento que desea anular");
    expectBooksBalance(db);
}

TEST_F(CashMovements, TwoWorkstationsVoidingAtOnceReverseItOnce) {
    sellTheDay();
    saveCashMovement(session, shop, movement(cashEntry, 100));
    // Four workstations void the same movement, and the race counts those that succeed. The drawer
    // must end at 10,000 + 100 - 100; a second reversal would leave 9,900.
    const int voided =
        race(4, [&](Workstation& at, int) { voidCashMovement(at.session, shopRegisters(), "0000000012", cashEntry); });
    EXPECT_EQ(voided, 1);
    EXPECT_EQ(cash(), 10000);
    expectBooksBalance(db);
}

TEST_F(CashMovements, AFailedSaveOrVoidLeavesNothing) {
    sellTheDay();
    sweepFailures([&] { saveCashMovement(session, shop, movement(cashEntry, 100)); });
    // Relies on the sweep before it, which ends with the movement saved; without that there would
    // be nothing to void.
    sweepFailures([&] { voidCashMovement(session, shop, "0000000012", cashEntry); });
    expectBooksBalance(db);
}

} // namespace
} // namespace nivar
