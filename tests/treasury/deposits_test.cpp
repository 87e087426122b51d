/*
 * Saves deposits without a form and reads back the balances, the lines, the payments' states and
 * the accounting entry. A helper builds a deposit from the documents on offer, with none selected
 * yet; a test then selects rows or includes an amount of cash and saves. Further tests cover the
 * refusals, several workstations after the same cheque, failures during the save and a foreign
 * currency.
 */
#include "treasury/deposits.h"
#include "treasury_scenario.h"

namespace nivar {
namespace {

class Deposits : public TreasuryScenario {
protected:
    // The result is valid except that nothing is selected. It names no bank, which passes; a bank
    // without an account is refused.
    Deposit deposit(const QString& type, const QString& voucher = "12") {
        Deposit entered{.ccodigocaj = "0001",
                        .cnombrecaj = "Caja principal",
                        .cnumdeposi = voucher,
                        .ccodmoneda = "001",
                        .ctipodepos = type,
                        .cobservaci = "Depósito del día"};
        entered.documents = offeredDocuments(session, shop, modes, "0001", type, "001");
        return entered;
    }
    // This takes the cash row along with the cheques, so a test that wants the cheques alone calls
    // withoutCash first.
    static void selectAll(Deposit& entered) {
        for (qsizetype row = 0; row < entered.documents.size(); ++row)
            entered.documents.set(row, "seleccion", true);
    }
    qint64 save(const Deposit& entered) { return saveDeposit(session, shop, modes, entered); }
    QString balances() {
        return rows("select nsaldoefec, nsaldodocu from fasaldocaj where ccodigocaj = '0001'").join(",");
    }

    // The defaults serve for the local currency; the foreign currency test replaces them with
    // those read from the database.
    DepositModes modes;
};

TEST_F(Deposits, CashAndAChequeGoIntoTransitWithTheirEntry) {
    sellTheDay();
    // The entry takes the counter's value and moves it on by one: number 0000000057 is used and 58
    // is left.
    given("update cotipasien set nconsecuti = 57 where ctipasient = 'FAC'");
    Deposit entered = deposit(cashAndCheques);
    // Cash is offered at what it paid, not at what was handed over.
    EXPECT_THAT(entered.documents.texts("nmontoreci"), ElementsAre("10000", "5000"));
    selectAll(entered);
    const qint64 identity = save(entered);
    // From the entry's counter to the commit: the number, the deposit, its lines, its entry and the commit, however
    // many documents it takes.
    EXPECT_LE(db.requestsUnderCounters(), 5);
    EXPECT_THAT(rows("select cnumdeposi, ctipodepos, cestadoact, nmontodepo, cnumasient, cctabancar is null "
                     "from faencadepo where niddeposit = :id",
                     {{"id", identity}}),
                ElementsAre("0000000012|C|N|15000|0000000057|S"));
    EXPECT_THAT(rows("select nlineadepo, ccodformpa, nmontoreci, nmontoapli, ccuentacon, cdetalleli from fadetadepo "
                     "order by nlineadepo"),
                ElementsAre("1|01|10000|10000|1-01-01-003|Depósito de Efectivo. Caja principal",
                            "2|02|5000|5000|1-01-01-003|Depósito de Cheque Doc. No 77001. Caja principal"));
    // Each line of the deposit posts its own pair, so 10000 and 5000 stand apart on both sides
    // instead of as one sum of 15000.
    EXPECT_THAT(
        rows("select ccuentacon, ctipomovim, nmontomovi from codesgnoapli where cnumasient = '0000000057' "
             "order by nmontomovi desc, ctipomovim"),
        ElementsAre("1-01-01-001|CR|10000", "1-01-01-003|DB|10000", "1-01-01-001|CR|5000", "1-01-01-003|DB|5000"));
    EXPECT_THAT(rows("select ccodformpa, cestadoact from fapagodocu where nconsdocum in (9001, 9002) order by 1"),
                ElementsAre("01|T", "02|T"));
    EXPECT_EQ(balances(), "0|3000");
    EXPECT_EQ(value("select nconsecuti from cotipasien where ctipasient = 'FAC'"), 58);
    expectBooksBalance(db);
}

TEST_F(Deposits, CardsDebitTheirOwnAccountAndTypedCashTouchesNoPayment) {
    sellTheDay();
    Deposit cards = deposit(cardVouchers);
    selectAll(cards);
    save(cards);
    EXPECT_THAT(rows("select ccuentacon from codesgnoapli where ctipomovim = 'DB'"), ElementsAre("1-01-03-002"));
    Deposit cash = deposit(cashAndCheques, "13");
    // Including cash again replaces the earlier amount: 1500 and then 2500 make 2500, not 4000.
    // The cash balance therefore ends at 10000 - 2500 = 7500.
    includeCash(cash.documents, 1500);
    includeCash(cash.documents, 2500);
    EXPECT_EQ(depositTotal(cash.documents), 2500);
    save(cash);
    EXPECT_EQ(balances(), "7500|5000");
    // The one payment in transit is the card's. A typed amount of cash belongs to no particular
    // sale, so no cash payment changes its state.
    EXPECT_EQ(value("select count(*) from fapagodocu where cestadoact = 'T'"), 1);
    expectBooksBalance(db);
}

TEST_F(Deposits, TheChecksRefuse) {
    sellTheDay();
    // This voucher stands among the archived deposits, so the check for duplicates has to look
    // there as well as among the live ones.
    given("insert into fahencadep (niddeposit, ccodigocaj, cnumdeposi, ccodmoneda, ctipodepos) "
          "values (500, '0001', '0000000077', '001', 'C')");
    // Every call builds a fresh deposit with all its documents selected and then spoils one thing,
    // so the refusal comes from that change. As none of them is saved, they can share voucher 12.
    const auto with = [&](const std::function<void(Deposit&)>& change) {
        Deposit entered = deposit(cashAndCheques);
        selectAll(entered);
        change(entered);
        return refusalOf([&] { save(entered); });
    };
    EXPECT_EQ(with([](Deposit& d) { d.ccodigocaj.clear(); }), "Debe seleccionar la caja");
    EXPECT_EQ(with([](Deposit& d) { d.cnumdeposi.clear(); }), "Debe incluir el número de comprobante");
    EXPECT_EQ(with([](Deposit& d) { d.ccodibanca = "0001"; }), "Debe seleccionar la cuenta bancaria");
    EXPECT_EQ(
        with([](Deposit& d) { d.documents = withoutCash(d.documents).filtered([](const Row&) { return false; }); }),
        "Debe seleccionar los documentos a depositar");
    EXPECT_EQ(with([](Deposit& d) { d.cnumdeposi = "77"; }),
              "Ya existe un depósito con ese número de comprobante para el tipo de depósito seleccionado");
    EXPECT_EQ(with([](Deposit& d) { includeCash(d.documents, 20000); }),
              "El monto a  depositar no debe ser mayor \nal monto del efectivo que posee la caja");
    // The payments still add up to 10000 in cash while the balance says 9000, so the refusal comes
    // from the stored balance. This stays in force, hence its place after the other refusals; the
    // card deposit below uses no cash.
    given("update fasaldocaj set nsaldoefec = 9000");
    EXPECT_EQ(with([](Deposit&) {}), "El monto a depositar es mayor al saldo de la caja");
    // The same number for the other type is free.
    Deposit cards = deposit(cardVouchers, "77");
    selectAll(cards);
    save(cards);
}

TEST_F(Deposits, OnlyTheDepositsCurrencyIsOfferedAndACardWithoutAccountStopsIt) {
    sellTheDay();
    given("insert into fapagodocu (nconsdocum, cnumdocume, ccodigocaj, ccodmoneda, ccodformpa, cdocumento, "
          "nmontoreci, nmontoapli) values (9002, '000000000000102', '0001', '002', '02', '88', 10, 10)");
    EXPECT_EQ(deposit(cashAndCheques).documents.size(), 2);
    // The card now points to an account that the catalogue does not hold. The deposit cannot get
    // its entry, and the count below shows that no part of it is kept.
    given("update catarjetas set ccuentacon = '9-99'");
    Deposit cards = deposit(cardVouchers);
    selectAll(cards);
    EXPECT_EQ(refusalOf([&] { save(cards); }),
              "La cuenta contable de la tarjeta no se encuentra en el catalogo contable.");
    EXPECT_EQ(value("select count(*) from faencadepo"), 0);
}

TEST_F(Deposits, TwoDepositsCannotTakeOneCheque) {
    sellTheDay();
    Deposit cheque = deposit(cashAndCheques);
    // The copies raced below all carry this one cheque, offered before any of them is saved, so
    // every workstation believes it to be free.
    cheque.documents = withoutCash(cheque.documents);
    selectAll(cheque);
    const int saved = race(3, [&](Workstation& at, int number) {
        Deposit entered = cheque;
        // Each workstation uses a voucher number of its own; otherwise the check for duplicates
        // could refuse the losers instead of the cheque being taken.
        entered.cnumdeposi = QString::number(20 + number);
        saveDeposit(at.session, shopRegisters(), modes, entered);
    });
    EXPECT_EQ(saved, 1);
    // The cheque's 5000 left the documents once, 8000 - 5000 = 3000, and the cash is untouched.
    EXPECT_EQ(balances(), "10000|3000");
    expectBooksBalance(db);
}

TEST_F(Deposits, TheCashTransferNumberMovesOnlyForwards) {
    sellTheDay();
    given("update caparametr set cuticotref = 'S', nconstraef = 41");
    const std::optional<qint64> proposed = cashTransferNumber(session);
    ASSERT_EQ(proposed, 41);
    Deposit first = deposit(cashAndCheques, "41");
    first.cashTransferNumber = proposed;
    includeCash(first.documents, 10);
    save(first);
    // This deposit still holds the proposal of 41, which the first has used. It must neither move
    // the counter a second time nor carry it to 51 after its own voucher, so 42 stays.
    Deposit other = deposit(cashAndCheques, "50");
    other.cashTransferNumber = proposed;
    includeCash(other.documents, 10);
    save(other);
    EXPECT_EQ(value("select nconstraef from caparametr"), 42);
}

TEST_F(Deposits, AFailedDepositLeavesNothing) {
    sellTheDay();
    Deposit entered = deposit(cashAndCheques);
    entered.documents = withoutCash(entered.documents);
    selectAll(entered);
    // The cash is included after the selection, so the deposit holds both the cheque and an amount
    // of 5, and the failures strike a save that has both to undo.
    includeCash(entered.documents, 5);
    sweepFailures([&] { save(entered); });
    expectBooksBalance(db);
}

TEST_F(Deposits, ADepositInAForeignCurrencyConvertsItsEntryAndBalancesIt) {
    sellTheDay();
    given("insert into fasaldocaj (ccodigocaj, ccodmoneda, nsaldoefec) values ('0001', '002', 100)");
    given("insert into fadocument (nconsdocum, cnumdocume, ccodigocaj, ccodmoneda) "
          "values (9006, '000000000000106', '0001', '002')");
    given("insert into fapagodocu (nconsdocum, cnumdocume, ccodigocaj, ccodmoneda, ccodformpa, nmontoreci, "
          "nmontoapli) values (9006, '000000000000106', '0001', '002', '01', 100, 100)");
    // Read after the foreign rows are in place, and before the documents are offered, as the offer
    // depends on these modes.
    modes = depositModes(session);
    ASSERT_TRUE(modes.foreignCurrency);
    Deposit entered = deposit(cashAndCheques);
    // The helper offers documents of currency 001, so the currency and the documents are replaced
    // together.
    entered.ccodmoneda = "002";
    entered.documents = offeredDocuments(session, shop, modes, "0001", cashAndCheques, "002");
    ASSERT_EQ(entered.documents.size(), 1);
    selectAll(entered);
    save(entered);
    EXPECT_EQ(value("select nsaldoefec from fasaldocaj where ccodmoneda = '002'"), 0);
    // The entry is kept in local currency with its rate: 100 at 500 gives 50000 on both sides.
    EXPECT_THAT(rows("select ctipomovim, nmontomovi, ntipocambi from codesgnoapli order by ctipomovim"),
                ElementsAre("CR|50000|500", "DB|50000|500"));
    expectBooksBalance(db);
}

} // namespace
} // namespace nivar
