/*
 * Exercises deposits from sale to bank: sales are inserted as rows, the payments still to be
 * deposited are listed, ticked or typed as cash, saved as a deposit, and in the last tests applied
 * to a bank account. The ticket and restaurant families run through the same functions but differ
 * in which lines come ticked, in their tables and in their messages. The fixture's helpers build
 * the sale and the deposit, and order matters: a sale must exist before its documents are listed,
 * and a deposit must be saved before its id can be applied. Checks read the tables, the till
 * balances and the balance of the books, and several tests race two workstations or force failures
 * to show that a refused deposit leaves nothing behind.
 */
#include "core/errors.h"
#include "registers/period.h"
#include "treasury/bank_application.h"
#include "treasury/cash_movements.h"
#include "treasury_scenario.h"

#include <gmock/gmock.h>

namespace nivar {
namespace {

/// The deposits of ticket register 0005 and of restaurant register 0001, each with a sale of the day.
class FamilyDeposits : public TreasuryScenario {
protected:
    const RegisterFamily& tickets = ticketRegisters();
    const RegisterFamily& restaurant = restaurantRegisters();
    const Till ticketTill = localTill(tickets, "0005");
    const Till restaurantTill = localTill(restaurant, "0001");

    /// A ticket paid with two cheques of 1,000 and 500 in cash.
    void sellATicket() {
        given("insert into fpdocument (cnumdocume, ccodigocaj, nmontotota, dfechacrea) "
              "values ('0000009001', '0005', 2500, '2026-12-28')");
        given("insert into fpdetadocu (cnumdocume, dfecha, npreciotot) values ('0000009001', '2026-12-29', 2500)");
        // The cash line received 600 and applied 500, the other 100 being change. What was applied
        // adds up to the ticket: 500 + 1000 + 1000 = 2500.
        given("insert into fppagodocu (cnumdocume, ccodigocaj, ccodmoneda, ccodformpa, cdocumento, ccodibanca, "
              "nmontoreci, nmontoapli) values ('0000009001', '0005', '001', '01', '', '', 600, 500), "
              "('0000009001', '0005', '001', '02', '11', '0001', 1000, 1000), "
              "('0000009001', '0005', '001', '02', '12', '0001', 1000, 1000)");
        // The sale is made of plain inserts, so the till is credited by hand with the same 500 and
        // 2000. Without this, depositing the sale would not bring the till back to zero.
        changeBalances(session, ticketTill, {.cash = 500, .documents = 2000});
    }

    /// A bill paid with 1,200 in cash for 1,000 and a card voucher of 300.
    void sellABill() {
        given("insert into fafactsoda (nconsfactu, nnumdocume, ccodigocaj, ccodmoneda, nmontotota, dfechacrea) "
              "values (9001, 9001, '0001', '001', 1300, '2026-12-28 10:00')");
        given("insert into fadetasoda (nconsfactu, norden, cidventa, ncantidad, npreciouni, npreciotot, nmtoimpues) "
              "values (9001, 1, '0001', 1, 1300, 1300, 150)");
        // Received and applied differ on the cash line alone, 1200 against 1000, so a test can
        // tell which of the two a deposit used. Applied amounts add up to the bill: 1000 + 300 =
        // 1300.
        given("insert into fapagosoda (nconsfactu, nnumdocume, ccodigocaj, ccodmoneda, ccodformpa, cdocumento, "
              "ccodibanca, ccodtarjet, nmontoreci, nmontoapli) values "
              "(9001, 9001, '0001', '001', '01', '', '', '', 1200, 1000), "
              "(9001, 9001, '0001', '001', '03', '7788', '0001', '0001', 300, 300)");
        changeBalances(session, restaurantTill, {.cash = 1000, .documents = 300});
    }

    // Returns an unsaved deposit holding the documents offered at the time of the call, so
    // anything already deposited, or a quirk set beforehand, shows in the list. Ticks are left as
    // they were offered. The number is given short and is stored padded to ten digits: "44"
    // becomes 0000000044.
    Deposit entered(const RegisterFamily& family, const QString& code, const QString& number,
                    const QString& type = cashAndCheques) {
        Deposit deposit{
            .ccodigocaj = code, .cnombrecaj = "Caja", .cnumdeposi = number, .ccodmoneda = "001", .ctipodepos = type};
        deposit.documents = offeredDocuments(session, family, {}, code, type, "001");
        return deposit;
    }

    // Needed for restaurant deposits, whose lines are offered unticked; the ticket cheques come
    // ticked already.
    static void tickAll(Deposit& deposit) {
        for (qsizetype row = 0; row < deposit.documents.size(); ++row)
            deposit.documents.set(row, "seleccion", true);
    }

    Balances balances(const Till& till) { return fun_abrirsaldocaja(session, till).balances; }
};

TEST_F(FamilyDeposits, ATicketRegisterDepositsItsChequesTickedAndItsCashTyped) {
    sellATicket();
    Deposit deposit = entered(tickets, "0005", "44");
    // Only the cheques, ticked as listed; the cash comes as an amount, and typing again changes that one row.
    EXPECT_THAT(deposit.documents.texts("cdocumento"), testing::ElementsAre("11", "12"));
    // Nothing has been ticked here, yet the total is 1000 + 1000: the cheques are offered already
    // ticked.
    EXPECT_EQ(depositTotal(deposit.documents), 2000);
    includeCash(session, tickets, deposit.documents, 300);
    // The second amount replaces the first: 2000 + 500 = 2500, not 2800, and the rows are the two
    // cheques plus one for cash.
    includeCash(session, tickets, deposit.documents, 500);
    EXPECT_EQ(deposit.documents.size(), 3);
    EXPECT_EQ(depositTotal(deposit.documents), 2500);

    // With the counter at zero the next entry is number 0000000001, which the check below can then
    // name.
    given("update cotipasien set nconsecuti = 0 where ctipasient = 'PAS'");
    const qint64 saved = saveDeposit(session, tickets, {}, deposit);
    EXPECT_LE(db.requestsUnderCounters(), 5);
    // The entry is of the ticket parameters' type, two lines per deposit line, each with the deposit's number.
    EXPECT_EQ(rows("select ctipasient, cnumasient, nmontodepo from fpencadepo where niddeposit = :id", {{"id", saved}}),
              QStringList{"PAS|0000000001|2500"});
    // Debits and credits each come to 500 + 1000 + 1000 = 2500, one pair for the cash and one for
    // each cheque.
    EXPECT_EQ(rows("select ctipomovim, nmontomovi from codesgnoapli where ctipasient = 'PAS' and "
                   "cdocurefer = '0000000044' order by ctipomovim, nmontomovi"),
              (QStringList{"CR|500", "CR|1000", "CR|1000", "DB|500", "DB|1000", "DB|1000"}));
    EXPECT_EQ(balances(ticketTill), (Balances{0, 0}));
    // Cash typed as an amount is not tied to a payment line, so the ticket's cash line stays at N
    // while the deposited cheques pass to T.
    EXPECT_EQ(rows("select cdocumento, cestadoact from fppagodocu order by cdocumento"),
              (QStringList{"|N", "11|T", "12|T"}));
    expectBooksBalance(db);

    // A ticket register's numbers are unique among its current deposits only.
    changeBalances(session, ticketTill, {.cash = 100});
    Deposit again = entered(tickets, "0005", "44");
    includeCash(session, tickets, again.documents, 100);
    EXPECT_EQ(refusalOf([&] { saveDeposit(session, tickets, {}, again); }),
              "Ya existe un depósito con el número de comprobante para el tipo de depódito seleccionado");
    // Moves the first deposit to the table of past ones, copying before deleting so that the row
    // is not lost. Number 44 is then free among the current deposits.
    given("insert into fphencadep select * from fpencadepo");
    given("delete from fpencadepo");
    // The same deposit that was refused above now goes through; a refusal thrown here would fail
    // the test.
    saveDeposit(session, tickets, {}, again);
}

TEST_F(FamilyDeposits, SomeInstallationsDepositTheTicketsCashLinesAtWhatTheyApplied) {
    // Set before the documents are listed, because it changes the list itself: the cash line is
    // offered, already ticked, and the two cheques are not.
    withQuirk("ticketCashLines");
    sellATicket();
    Deposit deposit = entered(tickets, "0005", "7");
    // The cash line counts the 500 it applied, not the 600 received with the change.
    ASSERT_EQ(deposit.documents.size(), 1);
    EXPECT_EQ(depositTotal(deposit.documents), 500);
    const Decimal cash = balances(ticketTill).cash;
    saveDeposit(session, tickets, {}, deposit);
    // The balance falls by the 500 applied. Using the 600 received would take out change that the
    // till no longer holds.
    EXPECT_EQ(balances(ticketTill).cash, cash - 500);
    // Here the cash line itself was deposited, so it passes to T, unlike cash that is typed as an
    // amount.
    EXPECT_EQ(value("select cestadoact from fppagodocu where ccodformpa = '01'").text(), "T");
    expectBooksBalance(db);
}

TEST_F(FamilyDeposits, ARestaurantDepositCountsWhatEachLineApplied) {
    sellABill();
    Deposit deposit = entered(restaurant, "0001", "9");
    const Row* cashLine = deposit.documents.find("ccodformpa", QString("01"));
    // The pointer is null when no cash line is offered, so the test stops here before it is
    // dereferenced.
    ASSERT_TRUE(cashLine);
    EXPECT_FALSE((*cashLine)["seleccion"].yes());
    // In the offered list nmontoreci carries the 1000 applied, although the payment row holds 1200
    // under that same name.
    EXPECT_EQ(cashLine->number("nmontoreci"), 1000);
    tickAll(deposit);
    const Balances before = balances(restaurantTill);
    const qint64 saved = saveDeposit(session, restaurant, {}, deposit);
    // Only cash moves. The card voucher of 300 is not offered for a deposit of cash and cheques,
    // so it stays in the documents balance.
    EXPECT_EQ(balances(restaurantTill), (before + Balances{-1000, 0}));
    // The deposit's detail keeps the 1200 received for reference, while the amount moved is the
    // 1000 applied.
    EXPECT_EQ(rows("select nmontoreci, nmontoapli, nmontomovi from fadetadeso where niddeposit = :id", {{"id", saved}}),
              QStringList{"1200|1000|1000"});
    EXPECT_EQ(rows("select cdetalleli from fadetadeso"), QStringList{"Depósito de Efectivo. Caja"});
    expectBooksBalance(db);

    // A voucher number taken by a deposit of a closed period is refused.
    given("insert into fahencades (niddeposit, ccodigocaj, cnumdeposi, ccodmoneda, ctipodepos) "
          "values (777, '0001', '0000000010', '001', 'T')");
    // A card whose account is not in the chart rolls the deposit back.
    given("update catarjetas set ccuentacon = '9-99' where ccodtarjet = '0001'");
    // Number "10" is padded to 0000000010 and so meets the row just inserted. The card's account
    // is already wrong too, yet the refusal is about the number: that check comes first.
    Deposit cards = entered(restaurant, "0001", "10", cardVouchers);
    tickAll(cards);
    EXPECT_THAT(refusalOf([&] { saveDeposit(session, restaurant, {}, cards); }), Mentions("Anteriormente"));
    // A free number lets the same deposit get as far as the check of the card's account.
    cards.cnumdeposi = "11";
    EXPECT_EQ(refusalOf([&] { saveDeposit(session, restaurant, {}, cards); }),
              "La cuenta contable de la tarjeta no se encuentra en el catalogo contable.");
    // The voucher is still at N after both refusals, so it can be offered again.
    EXPECT_EQ(value("select cestadoact from fapagosoda where ccodformpa = '03'").text(), "N");
}

TEST_F(FamilyDeposits, TypedCashReachesTheRowsThatEachInstallationSays) {
    sellABill();
    // The amount goes into the ticked cash lines, or into a row of its own when none is ticked.
    Table documents = entered(restaurant, "0001", "1").documents;
    ASSERT_EQ(documents.size(), 1);
    // No line is ticked, so the 400 gets a row of its own and the list grows from one to two.
    includeCash(session, restaurant, documents, 400);
    EXPECT_EQ(documents.size(), 2);
    // Nothing was saved, so listing again gives back the untouched single line.
    documents = entered(restaurant, "0001", "1").documents;
    documents.set(0, "seleccion", true);
    includeCash(session, restaurant, documents, 400);
    EXPECT_EQ(documents.size(), 1);
    // The ticked line now counts for the 400 typed instead of its 1000, with no row added.
    EXPECT_EQ(depositTotal(documents), 400);
    withQuirk("typedCashOwnRow");
    // Under this quirk the amount gets its own row even though a line is ticked: the line keeps
    // its 400, and 400 + 250 = 650.
    includeCash(session, restaurant, documents, 250);
    EXPECT_EQ(documents.size(), 2);
    EXPECT_EQ(depositTotal(documents), 650);
}

TEST_F(FamilyDeposits, SomeInstallationsDepositACashLineInParts) {
    withQuirk("cashLinesInParts");
    given("insert into fafactsoda (nconsfactu, nnumdocume, ccodigocaj, ccodmoneda, nmontotota) "
          "values (9002, 9002, '0001', '001', 10000)");
    given("insert into fapagosoda (nconsfactu, nnumdocume, ccodigocaj, ccodmoneda, ccodformpa, nmontoreci, nmontoapli) "
          "values (9002, 9002, '0001', '001', '01', 10000, 10000)");
    changeBalances(session, restaurantTill, {.cash = 10000});
    // Lists the documents anew for each part, so the second call sees what the first left of the
    // line. The calls therefore have to run in this order.
    const auto depositPart = [&](const QString& number, int amount) {
        Deposit deposit = entered(restaurant, "0001", number);
        tickAll(deposit);
        includeCash(session, restaurant, deposit.documents, amount);
        saveDeposit(session, restaurant, {}, deposit);
        return rows("select cestadoact, nmontoreci from fapagosoda where nconsfactu = 9002");
    };
    // 10000 - 6000 leaves 4000 on the line, which stays at N and can be offered again.
    EXPECT_EQ(depositPart("1", 6000), QStringList{"N|4000"});
    // The second part uses up the 4000 left. The line passes to T and shows its full 10000 again
    // rather than zero.
    EXPECT_EQ(depositPart("2", 4000), QStringList{"T|10000"});
    expectBooksBalance(db);
}

TEST_F(FamilyDeposits, TheProposedTransferNumberMovesOnlyWhenItIsTaken) {
    given("update caparametr set cuticotref = 'S', nconstraef = 41");
    sellABill();
    // Saves 100 in cash under the given number while carrying the number proposed at that moment,
    // and returns the counter afterwards.
    const auto save = [&](const QString& number) {
        Deposit deposit = entered(restaurant, "0001", number);
        includeCash(session, restaurant, deposit.documents, 100);
        deposit.cashTransferNumber = cashTransferNumber(session);
        saveDeposit(session, restaurant, {}, deposit);
        return value("select nconstraef from caparametr").integer();
    };
    // 41 was proposed but 77 was used, so the counter stays and 41 is proposed again. Saving under
    // 41 then moves it to 42.
    EXPECT_EQ(save("77"), 41);
    EXPECT_EQ(save("41"), 42);
}

TEST_F(FamilyDeposits, OfTwoRegistersDepositingUnderOneProposedTransferNumberOneSaves) {
    given("update caparametr set cuticotref = 'S', nconstraef = 41");
    // Gives both registers 500 in cash, so that either could cover its deposit of 100 and lack of
    // cash is not what stops the loser.
    for (const QString code : {"0001", "0002"})
        saveCashMovement(session, restaurant,
                         {.ccodigocaj = code,
                          .ctipomovim = cashEntry,
                          .cnumdeposi = "9" + code,
                          .nmontotran = 500,
                          .ccuentacon = "1-01-01-004"});
    // Read once, before the race, so that both workstations hold 41. Read inside it, the later one
    // could be proposed 42 and there would be no clash.
    const std::optional<qint64> proposed = cashTransferNumber(session);
    ASSERT_EQ(proposed, 41);
    QString told;
    const int finished = race(2, [&](Workstation& at, int number) {
        const QString code = number == 0 ? "0001" : "0002";
        Deposit deposit{.ccodigocaj = code, .cnumdeposi = "41", .ccodmoneda = "001", .ctipodepos = cashAndCheques};
        deposit.documents = offeredDocuments(at.session, restaurant, {}, code, cashAndCheques, "001");
        includeCash(at.session, restaurant, deposit.documents, 100);
        deposit.cashTransferNumber = proposed;
        try {
            saveDeposit(at.session, restaurant, {}, deposit);
        } catch (const Refusal& refusal) {
            // Keeps the loser's message for the checks after the race. The exception is then
            // thrown on, so that the refused workstation is not counted as finished.
            told = refusal.message.text;
            throw;
        }
    });
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(told, "El número de traslado de efectivo 0000000041 ya lo tomó otro depósito. Guarde el depósito con "
                    "otro número.");
    EXPECT_EQ(value("select count(*) from faencadeso where cnumdeposi = '0000000041'").integer(), 1);
    // The counter moves once, for the deposit that was saved: 42 and not 43.
    EXPECT_EQ(value("select nconstraef from caparametr").integer(), 42);
    expectBooksBalance(db);
}

TEST_F(FamilyDeposits, OfTwoWorkstationsDepositingOneLineOneDeposits) {
    sellATicket();
    sellABill();
    for (const RegisterFamily* family : {&tickets, &restaurant}) {
        const QString code = family == &tickets ? "0005" : "0001";
        // Both registers offer the same line, as two cashiers see it before either saves: a workstation that read
        // the documents only after the other's deposit would be offered the line left, and rightly deposit it.
        Table offered = offeredDocuments(session, *family, {}, code, cashAndCheques, "001");
        // Ticks the first row and unticks the rest, since ticket cheques are offered ticked. Both
        // deposits thus hang on a single line.
        for (qsizetype row = 0; row < offered.size(); ++row)
            offered.set(row, "seleccion", row == 0);
        // Atomic because both workstations may add to it at the same time.
        std::atomic<int> saved = 0;
        race(2, [&](Workstation& at, int number) {
            // The numbers differ, 100 and 101, so a repeated deposit number cannot be the reason
            // that one of them fails.
            Deposit deposit{.ccodigocaj = code,
                            .cnumdeposi = QString::number(100 + number),
                            .ccodmoneda = "001",
                            .ctipodepos = cashAndCheques};
            deposit.documents = offered;
            saveDeposit(at.session, *family, {}, deposit);
            ++saved;
        });
        EXPECT_EQ(saved, 1);
    }
    expectBooksBalance(db);
}

TEST_F(FamilyDeposits, AFailedDepositLeavesTheBooksAsTheyWere) {
    sellATicket();
    sellABill();
    // The deposit is built inside the callback, so a run lists the documents as they then stand
    // instead of reusing an older list. This one types its cash, while the restaurant's below
    // ticks its line, which covers both ways of depositing cash.
    sweepFailures([&] {
        Deposit deposit = entered(tickets, "0005", "1");
        includeCash(session, tickets, deposit.documents, 500);
        saveDeposit(session, tickets, {}, deposit);
    });
    sweepFailures([&] {
        Deposit deposit = entered(restaurant, "0001", "1");
        tickAll(deposit);
        saveDeposit(session, restaurant, {}, deposit);
    });
    expectBooksBalance(db);
}

TEST_F(FamilyDeposits, TheBankApplicationOffersTheFamilysAccountsInTheLocalCurrency) {
    // With no rows in bactasusua the ticket registers are still offered their account, while the
    // restaurant's lists come out empty.
    given("delete from bactasusua");
    // Ticket registers' deposits go to any account that takes them, the first of the bank proposed.
    const Table offered = applicationAccounts(session, tickets);
    EXPECT_EQ(offered.texts("cctabancar"), QStringList{"100-01-000123-4"});
    EXPECT_EQ(proposedAccount(session, tickets, offered, "0001"), "100-01-000123-4");
    EXPECT_TRUE(applicationAccounts(session, restaurant).empty());
    EXPECT_EQ(depositAccounts(session, tickets, "0001", "001"), QStringList{"100-01-000123-4"});
    EXPECT_TRUE(depositAccounts(session, restaurant, "0001", "001").empty());

    sellATicket();
    // No cash is typed, so this deposit holds just the two cheques, 2000 in all.
    Deposit deposit = entered(tickets, "0005", "3");
    const qint64 saved = saveDeposit(session, tickets, {}, deposit);
    const BankApplication application{.ccodibanca = "0001",
                                      .bankText = "0001 - Banco del Valle",
                                      .cctabancar = "100-01-000123-4",
                                      .accountText = "100-01-000123-4 - Valle Azul, colones",
                                      .typedNumber = 88,
                                      .deposits = {saved}};
    applyDeposits(session, tickets, application);
    // The entry is reached through the bank document numbered 88, the typed number. Its
    // description joins that number with the bank and account texts exactly as the application
    // carries them.
    EXPECT_EQ(value("select a.cdescrip01 from coasientos a join baencadocu b on b.cnumasient = a.cnumasient "
                    "and b.ctipasient = a.ctipasient where b.nnumdocume = 88")
                  .text(),
              "Depósitos de caja facturación de pasajes # 88 en 0001 - Banco del Valle. Cuenta 100-01-000123-4 - "
              "Valle Azul, colones");
    EXPECT_EQ(value("select cestadoact from fpencadepo").text(), "B");
    EXPECT_EQ(applicationVoucher(tickets, application, Table(), "88").layout, "fpredepos1");
    // Applied once: a second application of the same deposit is refused and credits nothing.
    const Decimal balance = value("select nsaldactu from bactasbanc where cctabancar = '100-01-000123-4'").number();
    EXPECT_THAT(refusalOf([&] { applyDeposits(session, tickets, {application}); }), Mentions("ya no está en tránsito"));
    EXPECT_EQ(value("select nsaldactu from bactasbanc where cctabancar = '100-01-000123-4'").number(), balance);
    expectBooksBalance(db);
}

TEST_F(FamilyDeposits, AFailedStatementOfTheRestaurantsApplicationIsNamedBeforeItsStep) {
    sellABill();
    Deposit deposit = entered(restaurant, "0001", "4");
    tickAll(deposit);
    // The deposit is saved while the application is being built, before any statement is made to
    // fail, so all the cases work on one deposit that is still at N.
    const BankApplication application{.ccodibanca = "0001",
                                      .bankText = "0001 - Banco del Valle",
                                      .cctabancar = "100-01-000123-4",
                                      .accountText = "100-01-000123-4 - Valle Azul, colones",
                                      .typedNumber = 89,
                                      .deposits = {saveDeposit(session, restaurant, {}, deposit)}};
    const QString counters = "Se produjo una inconsistencia al actualizar los consecutivos.";
    // Each case pairs a fragment of the statement to fail with two messages: the one naming that
    // statement, and the one for the step it belongs to. The first three share the step of the
    // counters.
    const struct {
        QString statement;
        QString named;
        QString step;
    } cases[] = {
        {"select ctipasient, cgenasicon", "Se produjo una inconsistencia al consultar los saldos bancarios.", counters},
        {"update cotipasien", "Se produjo una inconsistencia al consultar el consecutivo del asiento contable.",
         counters},
        {"select cnumasient from coasientos",
         "Se produjo una inconsistencia al validar consecutivo del asiento contable.", counters},
        {"from coparametr", "Se produjo una inconsistencia al consultar la moneda.",
         "Se produo una inconsistencia actualizando depósito en bancos"},
        {"insert into coasientos", "Se produjo una inconsistencia al salvar el encabezado del asiento.",
         "Se produo una inconsistencia actualizando encabezado del asiento contable"},
    };
    for (const auto& failing : cases) {
        SCOPED_TRACE(failing.statement.toStdString());
        db.sabotage = [&](const QString& statement) { return statement.contains(failing.statement); };
        // Called for its effect, with the result dropped, so that the messages read after the run
        // are those of this case.
        user.told();
        EXPECT_FALSE(guarded(session, [&] { applyDeposits(session, restaurant, application); }));
        // Lifted before the checks, so that their own queries and the final application run
        // normally.
        db.sabotage = nullptr;
        const QStringList told = user.told();
        // Guards the two look-ups from the end of the list that follow.
        ASSERT_GE(told.size(), 2);
        // Only the start is compared: after the blank line comes further text that the test does
        // not pin down.
        EXPECT_TRUE(told[told.size() - 2].startsWith(failing.named + "\n\n")) << told.join(" / ").toStdString();
        EXPECT_EQ(told.back(), failing.step);
        // The deposit remains at N after each failure, which is what lets the next case, and the
        // application after the loop, use it again.
        EXPECT_EQ(value("select cestadoact from faencadeso").text(), "N");
    }
    // The same application that failed five times now succeeds, so none of the failures left
    // anything that blocks a retry.
    applyDeposits(session, restaurant, application);
    EXPECT_EQ(value("select cestadoact from faencadeso").text(), "B");
}

} // namespace
} // namespace nivar
