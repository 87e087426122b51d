/*
 * Closes ticket and restaurant registers and compares the live tables with the archived ones, the
 * carried balances and the closing's log. The fixture's helpers write sales, install a database
 * routine that invoices subsidies, and close a register; a derived fixture switches the logged
 * closing on. Sales that race a closing take the register's period lock in their own transaction,
 * so that the closing finds them whole or not at all. Failures are provoked either by a test on
 * the statement's text or by a sweep, after which a successful run is checked.
 */
#include "core/errors.h"
#include "registers/period.h"
#include "treasury/cash_movements.h"
#include "treasury/closing.h"
#include "treasury/closing_summary.h"
#include "treasury_scenario.h"

#include <gmock/gmock.h>

namespace nivar {
namespace {

using testing::IsEmpty;

/// The closings of ticket register 0005 and restaurant register 0001.
class FamilyClosings : public TreasuryScenario {
protected:
    const RegisterFamily& tickets = ticketRegisters();
    const RegisterFamily& restaurant = restaurantRegisters();
    // The tills are built from the families, so they have to stay declared after them: members are
    // initialised in the order of their declaration.
    const Till ticketTill = localTill(tickets, "0005");
    const Till restaurantTill = localTill(restaurant, "0001");

    /// A ticket paid in cash and by a cheque that no deposit takes.
    FamilyClosings() { given("update faparametr set csaldocaja = 'N', ncierredia = 999"); }

    // Works through the session it is given, so a race can sell from another workstation. The
    // number is padded to ten digits and also serves as the cheque's document number.
    void sellATicket(Session& writer, int number, const Decimal& cash, const Decimal& cheque = 0) {
        const QString ticket = QString::number(number).rightJustified(10, '0');
        Transaction transaction(writer.db);
        // The lock comes before the first insert. A closing that holds it makes the whole ticket
        // wait for the next period, and one that comes later waits for the commit.
        lockPeriod(writer, ticketTill);
        writer.db.run("insert into fpdocument (cnumdocume, ccodigocaj, nmontotota, dfechacrea) "
                      "values (:n, '0005', :total, '2026-12-28')",
                      {{"n", ticket}, {"total", cash + cheque}});
        writer.db.run("insert into fpdetadocu (cnumdocume, dfecha, npreciotot) values (:n, '2026-12-29', :total)",
                      {{"n", ticket}, {"total", cash + cheque}});
        writer.db.run("insert into fppagodocu (cnumdocume, ccodigocaj, ccodmoneda, ccodformpa, cdocumento, "
                      "nmontoreci, nmontoapli) values (:n, '0005', '001', '01', '', :cash, :cash)",
                      {{"n", ticket}, {"cash", cash}});
        // A ticket without a cheque gets a single payment row, which keeps the counts of archived
        // payments predictable.
        if (!cheque.isZero())
            writer.db.run("insert into fppagodocu (cnumdocume, ccodigocaj, ccodmoneda, ccodformpa, cdocumento, "
                          "ccodibanca, nmontoreci, nmontoapli) values (:n, '0005', '001', '02', :n, '0001', :c, :c)",
                          {{"n", ticket}, {"c", cheque}});
        // The balances change in the ticket's transaction. Outside it, a closing could archive the
        // ticket without its cash, and the cash would fall into the next period.
        changeBalances(writer, ticketTill, {cash, cheque});
        transaction.commit();
    }

    /// A bill of two lines paid in cash and by card, whose voucher is deposited.
    void sellABill(qint64 number, int payments = 2) {
        given("insert into fafactsoda (nconsfactu, nnumdocume, ccodigocaj, ccodmoneda, nmontotota) "
              "values (:n, :n, '0001', '001', 1000)",
              {{"n", number}});
        // The two lines add up to the bill's 1000 and carry different taxes, 69 and 46, so that
        // the archived lines can be told apart.
        given("insert into fadetasoda (nconsfactu, norden, cidventa, ncantidad, npreciotot, nmtoimpues) "
              "values (:n, 1, '0001', 1, 600, 69), (:n, 2, '0002', 1, 400, 46)",
              {{"n", number}});
        // Writes as many cash payments as asked, in equal parts: 2 gives two of 500, and 1 gives
        // one of 1000.
        given("insert into fapagosoda (nconsfactu, nnumdocume, ccodigocaj, ccodmoneda, ccodformpa, nmontoreci, "
              "nmontoapli) select :n, :n, '0001', '001', '01', 1000 / :k, 1000 / :k from generate_series(1, :k)",
              {{"n", number}, {"k", payments}});
        // No period lock is taken here, so this helper is for tests with a single session; the
        // restaurant race uses billWithSubsidy.
        changeBalances(session, restaurantTill, {.cash = 1000});
    }

    /// A bill paid in cash that gave a subsidy, posted by another workstation under the register's lock.
    void billWithSubsidy(Session& writer, qint64 number, const Decimal& subsidy) {
        Transaction transaction(writer.db);
        lockPeriod(writer, restaurantTill);
        // The subsidy is kept in ndescuento, the column that the closing sums up for its invoice.
        writer.db.run("insert into fafactsoda (nconsfactu, nnumdocume, ccodigocaj, ccodmoneda, nmontotota, "
                      "ndescuento) values (:n, :n, '0001', '001', 100, :subsidy)",
                      {{"n", number}, {"subsidy", subsidy}});
        writer.db.run("insert into fadetasoda (nconsfactu, norden, cidventa, ncantidad, npreciotot, nmtoimpues) "
                      "values (:n, 1, '0001', 1, 100, 0)",
                      {{"n", number}});
        writer.db.run("insert into fapagosoda (nconsfactu, nnumdocume, ccodigocaj, ccodmoneda, ccodformpa, "
                      "nmontoreci, nmontoapli) values (:n, :n, '0001', '001', '01', 100, 100)",
                      {{"n", number}});
        changeBalances(writer, restaurantTill, {.cash = 100});
        transaction.commit();
    }

    /// The database's routine that invoices a register's subsidies, keeping each invoice with the closing that it
    /// belongs to: the register's newest, which its closing has just written.
    void givenTheSubsidyInvoicer() {
        given("create table subsidios (nconscierr bigint, ccodigocaj varchar, nmonto numeric, ccodigousu varchar)");
        // The routine takes the highest closing number of the register, so it has to run after the
        // closing has written its own row and where that row is visible. Run earlier, it would
        // file the invoice under the previous closing.
        given("create function usp_ins_restaurante_generarrazizautomatica(caja varchar, monto numeric, usuario "
              "varchar) returns table (inconsistencia integer, mensaje varchar) language sql as $$ "
              "insert into subsidios select max(nconscierr), caja, monto, usuario from fahsaldoca "
              "where ccodigocaj = caja; "
              "select 0, 'Factura de subsidios generada'::varchar $$");
        // The session may already have learnt that the routine does not exist, as after a closing
        // without it. Forgetting makes it look again.
        session.catalogue.forget();
    }

    /// The installation that invoices the subsidies of its closed bills, with the routine that invoices them, and
    /// bills of restaurant register 0001 that gave this subsidy each.
    void subsidisedBills(std::initializer_list<qint64> bills, const char* subsidy) {
        withQuirk("subsidiesInvoiced");
        givenTheSubsidyInvoicer();
        for (const qint64 bill : bills) {
            sellABill(bill);
            // Every bill gets the full subsidy, so two bills at 40.25 lead to one invoice of 80.5.
            given("update fafactsoda set ndescuento = :subsidy where nconsfactu = :bill",
                  {{"subsidy", subsidy}, {"bill", bill}});
        }
        given("update fasaldocaj set nsaldodocu = 0");
    }

    /// A closing of restaurant register 0001 whose subsidy invoice fails: whether it ran to its end.
    bool closeWithTheInvoiceFailing() {
        // A statement that matches this test fails in place of running. The name is matched
        // whatever its case, as the call may be written in another one.
        db.sabotage = [](const QString& statement) {
            return statement.contains("generarrazizautomatica", Qt::CaseInsensitive);
        };
        const bool closed = guarded(session, [&] { close(restaurant, "0001"); });
        // Removed before anything else runs, or the next closing would fail as well. The guard
        // turns the failure into a false result, so this line is reached.
        db.sabotage = nullptr;
        return closed;
    }

    // Reads the settings anew at each call, so what a test has just changed in the parameters
    // applies. The races call closeRegister instead, because this helper works on the fixture's
    // own session.
    qint64 close(const RegisterFamily& family, const QString& code) {
        ClosingSettings settings = closingSettings(session);
        settings.logged = loggedClosingInForce(session, family);
        return closeRegister(session, family, settings, code);
    }
};

TEST_F(FamilyClosings, ATicketRegisterClosesWhenItsDocumentsAreDeposited) {
    sellATicket(session, 1, 800, 200);
    EXPECT_EQ(refusalOf([&] { close(tickets, "0005"); }), "El saldo en documentos debe ser depositado");
    Deposit cheque{.ccodigocaj = "0005", .cnumdeposi = "1", .ccodmoneda = "001", .ctipodepos = cashAndCheques};
    // No row is ticked here, yet the cheque alone is taken: the closing finds the 800 in cash
    // still there, and the reprinted summary shows deposits of 200.
    cheque.documents = offeredDocuments(session, tickets, {}, "0005", cashAndCheques, "001");
    saveDeposit(session, tickets, {}, cheque);
    saveCashMovement(session, tickets,
                     {.ccodigocaj = "0005",
                      .ctipomovim = cashEntry,
                      .cnumdeposi = "5",
                      .nmontotran = 50,
                      .ccuentacon = "1-01-01-004"});

    // The cash left in the register passes into the closing, and the deposit in transit keeps its first closing.
    const qint64 first = close(tickets, "0005");
    // The cash is the ticket's 800 plus the entry of 50. The documents are at 0 since the cheque
    // of 200 was deposited.
    EXPECT_EQ(rows("select nsaldoefec, nsaldodocu, ccodmoneda from fphsaldoca where nconscierr = :c", {{"c", first}}),
              QStringList{"850|0|001"});
    EXPECT_EQ(value("select count(*) from fpdocument").integer(), 0);
    EXPECT_EQ(value("select count(*) from fphdocumen where nconscierr = :c", {{"c", first}}).integer(), 1);
    EXPECT_EQ(value("select count(*) from fphmovcaja where nconscierr = :c", {{"c", first}}).integer(), 1);
    // The movement went into the closing's archive, so looking it up by its number among the live
    // ones finds nothing.
    EXPECT_FALSE(findCashMovement(session, tickets, "5", cashEntry));
    // The ticket's days and payments stay live beside their copies.
    EXPECT_EQ(value("select count(*) from fppagodocu").integer(), 2);
    EXPECT_EQ(value("select count(*) from fphpagodoc where nconscierr = :c", {{"c", first}}).integer(), 2);
    EXPECT_EQ(value("select count(*) from fphdetadoc where nconscierr = :c", {{"c", first}}).integer(), 1);
    EXPECT_FALSE(value("select dultcierre from fpcajas where ccodigocaj = '0005'").isNull());

    // The next period starts from the carried cash, as cash plus documents, and a second closing archives nothing.
    EXPECT_EQ(fun_abrirsaldocaja(session, ticketTill).openingAmount, 850);
    // Nothing was sold in between, so the second closing opens and ends with the same 850.
    const qint64 second = close(tickets, "0005");
    EXPECT_EQ(rows("select nsaldoefec, nmontoinic from fphsaldoca where nconscierr = :c", {{"c", second}}),
              QStringList{"850|850"});
    // Still the two copies of the first closing: the payments that stay live must not be archived
    // again by the next one.
    EXPECT_EQ(value("select count(*) from fphpagodoc").integer(), 2);
    EXPECT_EQ(value("select nconscierr from fpencadepo").integer(), first);
    expectBooksBalance(db);

    // The summary at the closing has no documents balance; printed again from the report, it has.
    const Report atClosing = closingSummary(session, tickets, summaryAtClosing(), first, "0005");
    EXPECT_EQ(atClosing.layout, "fpreciecaj");
    EXPECT_FALSE(atClosing.rows.find("cdescripci", QString("Monto Documentos al Cierre")));
    const Report reprinted = closingSummary(session, tickets, summaryReprinted(), first, "0005");
    EXPECT_TRUE(reprinted.rows.find("cdescripci", QString("Monto Documentos al Cierre")));
    // Deposits take money out of the register and are printed as negative, while the extraordinary
    // entry stays positive.
    EXPECT_EQ(reprinted.rows.find("cdescripci", QString("\tDepósitos"))->number("nmonto"), -200);
    EXPECT_EQ(reprinted.rows.find("cdescripci", QString("\tIngresos Extraordinarios"))->number("nmonto"), 50);
}

TEST_F(FamilyClosings, ATicketSaleThatRacesTheClosingFallsWhollyInOnePeriod) {
    // Workstation 0 closes eight times while the other three sell eight tickets each. The numbers
    // run from 100, 200 and 300, so no two tickets share one.
    const int finished = race(4, [&](Workstation& at, int number) {
        for (int turn = 0; turn < 8; ++turn) {
            if (number == 0)
                closeRegister(at.session, ticketRegisters(), closingSettings(at.session), "0005");
            else
                sellATicket(at.session, 100 * number + turn, 10);
        }
    });
    // All four have to finish: waiting for the lock is expected, a refusal or a failure is not.
    EXPECT_EQ(finished, 4);
    // Takes the tickets sold after the last closing of the race, so that all 3 x 8 = 24 are
    // archived.
    close(tickets, "0005");
    EXPECT_EQ(value("select count(*) from fphdocumen").integer(), 24);
    // Each closing holds exactly the cash of the tickets that it archived.
    EXPECT_THAT(rows("select h.nconscierr from fphsaldoca h where h.nsaldoefec - h.nmontoinic <> "
                     "coalesce((select sum(p.nmontoapli) from fphpagodoc p where p.nconscierr = h.nconscierr), 0)"),
                IsEmpty());
    expectBooksBalance(db);
}

TEST_F(FamilyClosings, ARestaurantClosingMovesItsBillsWithTheirLinesAndPayments) {
    sellABill(9001);
    given("update fasaldocaj set nsaldodocu = 0");
    // A cash deposit in transit takes the newest closing at each closing, except where it keeps its first.
    Deposit cash{.ccodigocaj = "0001", .cnumdeposi = "3", .ccodmoneda = "001", .ctipodepos = cashAndCheques};
    cash.documents = offeredDocuments(session, restaurant, {}, "0001", cashAndCheques, "001");
    // Row 0 is the cash. The deposit is left in transit, the state whose closing number the next
    // steps follow.
    cash.documents.set(0, "seleccion", true);
    saveDeposit(session, restaurant, {}, cash);

    const qint64 first = close(restaurant, "0001");
    // Unlike the tickets' payments, those of the restaurant leave the live table, and so do the
    // lines.
    EXPECT_EQ(value("select count(*) from fapagosoda").integer() + value("select count(*) from fadetasoda").integer(),
              0);
    // The tax is stored under a differently spelt column in the archive, so both amounts are read
    // back to see that they arrived.
    EXPECT_EQ(rows("select nconscierr, mntoimpues from fahdetsoda order by norden"),
              (QStringList{QString::number(first) + "|69", QString::number(first) + "|46"}));
    EXPECT_EQ(value("select count(*) from fahpagsoda where nconscierr = :c", {{"c", first}}).integer(), 2);
    const qint64 second = close(restaurant, "0001");
    // Still in transit, the deposit moves on from the first closing to the second.
    EXPECT_EQ(value("select nconscierr from faencadeso").integer(), second);
    // With this switched on, a deposit that already has a closing keeps it, so the third closing
    // leaves the second's number in place.
    withQuirk("depositsStampedOnce");
    close(restaurant, "0001");
    EXPECT_EQ(value("select nconscierr from faencadeso").integer(), second);
    expectBooksBalance(db);

    // A finished deposit whose voucher stands already among the archived ones holds the closing.
    given("update faencadeso set cestadoact = 'B'");
    // The copies get another identity, shifted by 1000, so the clash comes from the voucher alone.
    given("insert into fahencades (niddeposit, ccodigocaj, cnumdeposi, ccodmoneda, ctipodepos) "
          "select niddeposit + 1000, ccodigocaj, cnumdeposi, ccodmoneda, ctipodepos from faencadeso");
    EXPECT_THAT(refusalOf([&] { close(restaurant, "0001"); }), Mentions("ya existe uno de los depósitos"));
}

/// The restaurant's closing logged before it starts and verified against its log.
class LoggedClosing : public FamilyClosings {
protected:
    // Runs after the base fixture's constructor. The row is enough, as the closing helper asks
    // each time whether the logged closing is in force.
    LoggedClosing() { given("insert into faparasoda (cciersomej) values ('S')"); }
};

TEST_F(LoggedClosing, AVerifiedClosingCompletesItsLog) {
    ASSERT_TRUE(loggedClosingInForce(session, restaurant));
    // The two bills have three payments between them, two for 9001 and one for 9002; counting
    // payments instead of bills would report a difference of 3 to 2.
    sellABill(9001, 2);
    sellABill(9002, 1);
    given("update fasaldocaj set nsaldodocu = 0, nsaldoefec = 0");
    // A bill paid twice counts once among the payment lines.
    const qint64 closing = close(restaurant, "0001");
    // Two bills from 9001 to 9002 before the closing, its final number, two bills after it, no
    // remark, and the mark of completion.
    EXPECT_EQ(rows("select ncanfacant, nconiniant, nconfinant, nconsefina, ncanfacdes, cdetaadici, ccompleto "
                   "from fabiciecaj"),
              QStringList{"2|9001|9002|" + QString::number(closing) + "|2||S"});
    EXPECT_EQ(value("select count(*) from fahfacsoda where nconscierr = :c", {{"c", closing}}).integer(), 2);
}

TEST_F(LoggedClosing, ADifferenceFoundRollsTheClosingBack) {
    sellABill(9001);
    sellABill(9002);
    // Bill 9002 loses its lines, so two bills are counted before the closing but one among the
    // archived lines: the (2 - 1) of the message.
    given("delete from fadetasoda where nconsfactu = 9002");
    EXPECT_EQ(refusalOf([&] { close(restaurant, "0001"); }),
              "La cantidad de registros de factura en el detalle antes del cierre no coincide con la cantidad después "
              "del cierre (2 - 1)\n\nNo fue posible aplicar el cierre.");
    EXPECT_EQ(value("select count(*) from fafactsoda").integer(), 2);
    EXPECT_EQ(value("select count(*) from fahsaldoca where ccodigocaj = '0001'").integer(), 0);
    // The log keeps the difference although the closing was rolled back, so it has to be written
    // outside the closing's transaction.
    EXPECT_THAT(value("select cdetaadici from fabiciecaj").text(), Mentions("(2 - 1)"));
    // The log refuses the provisional number of a closing that it holds as under way.
    given("update fabiciecaj set ccompleto = 'N'");
    EXPECT_THAT(refusalOf([&] { close(restaurant, "0001"); }), Mentions("Ya existe una bitácora de cierre"));
}

TEST_F(LoggedClosing, AFailedPeriodIsSaidInTheLoggedClosingsWords) {
    sellABill(9001);
    given("update fasaldocaj set nsaldodocu = 0");
    // Fails just the read that locks the balance's row; other reads of the same table go through,
    // so the closing gets as far as that step.
    db.sabotage = [](const QString& statement) {
        return statement.contains("from fasaldocaj") && statement.contains("for no key update");
    };
    EXPECT_FALSE(guarded(session, [&] { close(restaurant, "0001"); }));
    db.sabotage = nullptr;
    EXPECT_THAT(
        user.told().back().toStdString(),
        testing::EndsWith("\nNo fue posible obtener el saldo de la caja.\n\nNo fue posible aplicar el cierre."));
    EXPECT_EQ(value("select count(*) from fafactsoda").integer(), 1);
    // The failed closing's log keeps what stopped it, and the next try closes under the same provisional number.
    EXPECT_EQ(rows("select ccompleto, cdetaadici <> '' from fabiciecaj"), QStringList{"S|S"});
    const qint64 closing = close(restaurant, "0001");
    EXPECT_EQ(value("select count(*) from fahfacsoda where nconscierr = :c", {{"c", closing}}).integer(), 1);
}

TEST_F(LoggedClosing, TheSubsidyInvoiceFollowsTheVerifiedHistoryInTheClosingsTransaction) {
    // The invoice is the last step to fail here: the archived bills have already been verified,
    // yet the bill below is live again.
    subsidisedBills({9001}, "12.5");
    EXPECT_FALSE(closeWithTheInvoiceFailing());
    EXPECT_EQ(value("select count(*) from fafactsoda").integer(), 1);
    EXPECT_EQ(rows("select ccompleto, cdetaadici <> '' from fabiciecaj"), QStringList{"S|S"});

    const qint64 closing = close(restaurant, "0001");
    // One row with the number of the closing that succeeded, so the failed try left no invoice
    // behind.
    EXPECT_EQ(rows("select nconscierr, nmonto from subsidios"), QStringList{QString::number(closing) + "|12.5"});
    EXPECT_EQ(
        value("select count(*) from fabiciecaj where ccompleto = 'S' and nconsefina = :c", {{"c", closing}}).integer(),
        1);
}

TEST_F(FamilyClosings, SomeInstallationsInvoiceTheSubsidiesOfTheClosedBills) {
    withQuirk("subsidiesInvoiced");
    sellABill(9001);
    sellABill(9002);
    // Bill 9001 gets a subsidy and 9002 none. Both are archived before the routine exists, so
    // these 120.5 are not in any later invoice.
    given("update fafactsoda set ndescuento = case nconsfactu when 9001 then 120.5 else 0 end");
    given("update fasaldocaj set nsaldodocu = 0");
    // Without the database's routine the closing invoices nothing.
    close(restaurant, "0001");
    EXPECT_THAT(user.told(), IsEmpty());

    givenTheSubsidyInvoicer();
    sellABill(9003);
    sellABill(9004);
    // Reaches the live bills 9003 and 9004 alone, as the earlier ones have been moved: 2 x 40.25 =
    // 80.5.
    given("update fafactsoda set ndescuento = 40.25");
    close(restaurant, "0001");
    EXPECT_EQ(rows("select ccodigocaj, nmonto, ccodigousu from subsidios"), QStringList{"0001|80.5|ADMIN"});
    // The messages are looked at directly because the icon matters too, and told gives just the
    // texts.
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages.back().text, "Factura de subsidios generada");
    EXPECT_EQ(user.messages.back().icon, Icon::Information);

    // A sum that cannot be read costs the invoice, not the closing.
    sellABill(9005);
    given("update fafactsoda set ndescuento = 10");
    user.messages.clear();
    // Fails the sum of the subsidies, which is read before any invoice is asked for. The closing
    // then goes on: the bill is archived and the count of invoices stays at 1.
    db.sabotage = [](const QString& statement) { return statement.contains("sum(ndescuento)"); };
    close(restaurant, "0001");
    db.sabotage = nullptr;
    EXPECT_EQ(user.told(), QStringList{"No fue posible obtener la sumatoria de los subsidios de las facturas."});
    EXPECT_EQ(value("select count(*) from fafactsoda").integer(), 0);
    EXPECT_EQ(value("select count(*) from subsidios").integer(), 1);
    expectBooksBalance(db);
}

TEST_F(FamilyClosings, TheAutomaticInvoiceCanBeMadeAlone) {
    givenTheSubsidyInvoicer();
    // No closing is made first. The routine's max gives one row even when it finds no closing, so
    // the invoice is still stored, and the query below leaves the closing's number out.
    EXPECT_TRUE(met_generar_factura_automatica(session, "0001", 12.5_d));
    EXPECT_EQ(rows("select ccodigocaj, nmonto, ccodigousu from subsidios"), QStringList{"0001|12.5|ADMIN"});
    EXPECT_EQ(user.told(), QStringList{"Factura de subsidios generada"});
    db.sabotage = [](const QString& statement) {
        return statement.contains("generarrazizautomatica", Qt::CaseInsensitive);
    };
    // Called on its own, the function reports the failure by its result and one message, and the
    // earlier invoice stays the only one.
    EXPECT_FALSE(met_generar_factura_automatica(session, "0001", 12.5_d));
    db.sabotage = nullptr;
    EXPECT_THAT(user.told(), testing::SizeIs(1));
    EXPECT_EQ(value("select count(*) from subsidios").integer(), 1);
}

TEST_F(FamilyClosings, ASubsidyInvoiceThatFailsTakesItsClosingWithIt) {
    subsidisedBills({9001, 9002}, "40.25");
    EXPECT_FALSE(closeWithTheInvoiceFailing());
    EXPECT_THAT(user.told(), Contains(Mentions("No fue posible generar la factura automática de los subsidios")));
    // Both bills are live again and no closing row is left: the failed invoice has undone the
    // closing around it.
    EXPECT_EQ(value("select count(*) from fafactsoda").integer(), 2);
    EXPECT_EQ(value("select count(*) from fahsaldoca where ccodigocaj = '0001'").integer(), 0);

    // Tried again, the closing invoices the bills that it closes; the next one only its own.
    const qint64 first = close(restaurant, "0001");
    // Exactly two requests pass while a counter is held, invoice included. Other closings wait for
    // that counter, so a step added there shows up here.
    EXPECT_EQ(db.requestsUnderCounters(), 2);
    sellABill(9003);
    // Again touches live bills alone: 9001 and 9002 are archived, so the second closing invoices
    // the 40.25 of 9003.
    given("update fafactsoda set ndescuento = 40.25");
    const qint64 second = close(restaurant, "0001");
    EXPECT_EQ(rows("select nconscierr, nmonto from subsidios order by nconscierr"),
              (QStringList{QString::number(first) + "|80.5", QString::number(second) + "|40.25"}));
    expectBooksBalance(db);
}

TEST_F(FamilyClosings, AClosingAndItsSubsidyInvoiceStandOrFallTogether) {
    subsidisedBills({9001, 9002}, "40.25");
    // The sum is the one read whose failure costs the invoice alone.
    sweepFailures([&] { close(restaurant, "0001"); }, {"sum(ndescuento)"});
    // A single row after the whole sweep: the tries that failed left no invoice, and the one that
    // went through made it once.
    EXPECT_EQ(rows("select ccodigocaj, nmonto, ccodigousu from subsidios"), QStringList{"0001|80.5|ADMIN"});
    EXPECT_EQ(value("select count(*) from fafactsoda").integer(), 0);
    expectBooksBalance(db);
}

TEST_F(FamilyClosings, EachBillThatRacesClosingsIsInvoicedOnceWithTheClosingThatTakesIt) {
    withQuirk("subsidiesInvoiced");
    givenTheSubsidyInvoicer();
    given("update fasaldocaj set nsaldodocu = 0");
    const int finished = race(4, [&](Workstation& at, int number) {
        // Each workstation has a session of its own, so the setting made on the fixture's session
        // does not reach it.
        at.session.quirks.switchOn("subsidiesInvoiced");
        // Workstations 0 and 1 close while 2 and 3 sell, which makes 2 x 8 = 16 bills. The
        // subsidies run from 2 to 3.75 and from 3 to 4.75, so a bill left out or invoiced twice
        // changes the total of 54.
        for (int turn = 0; turn < 8; ++turn) {
            if (number < 2)
                closeRegister(at.session, restaurantRegisters(), closingSettings(at.session), "0001");
            else
                billWithSubsidy(at.session, 100 * number + turn, Decimal(number) + Decimal(turn) / 4);
        }
    });
    EXPECT_EQ(finished, 4);
    // Takes the bills sold after the last closing of the race; without it, the counts and sums
    // below could miss some.
    close(restaurant, "0001");
    EXPECT_EQ(value("select count(*) from fahfacsoda").integer(), 16);
    EXPECT_EQ(value("select sum(nmonto) from subsidios").number(), value("select sum(ndescuento) from fahfacsoda"));
    // Each closing's invoice holds the subsidies of exactly the bills that it archived, and no closing has two.
    EXPECT_THAT(rows("select h.nconscierr from fahsaldoca h where h.ccodigocaj = '0001' and "
                     "coalesce((select sum(f.ndescuento) from fahfacsoda f where f.nconscierr = h.nconscierr), 0) <> "
                     "coalesce((select sum(s.nmonto) from subsidios s where s.nconscierr = h.nconscierr), 0)"),
                IsEmpty());
    EXPECT_THAT(rows("select nconscierr from subsidios group by nconscierr having count(*) > 1"), IsEmpty());
    expectBooksBalance(db);
}

TEST_F(FamilyClosings, AFailedCheckOfTheTicketBalancesIsAFailedValidation) {
    // Fails the query that looks for undeposited documents. A check that could not be made must
    // stop the closing, not count as passed.
    db.sabotage = [](const QString& statement) { return statement.contains("nsaldodocu > 0"); };
    EXPECT_FALSE(guarded(session, [&] { close(tickets, "0005"); }));
    db.sabotage = nullptr;
    // Asserted, since taking the last message of an empty list is undefined.
    ASSERT_FALSE(user.messages.empty());
    EXPECT_EQ(user.messages.back().title, "Error en validación");
}

TEST_F(FamilyClosings, TicketCashMovementsAreNumberedAloneAndOfTheTicketsEntryType) {
    const CashMovement entry{.ccodigocaj = "0005",
                             .ctipomovim = cashEntry,
                             .cnumdeposi = "12",
                             .nmontotran = 250,
                             .ccuentacon = "1-01-01-004"};
    const StoredMovement stored = saveCashMovement(session, tickets, entry);
    EXPECT_EQ(stored.entry.ctipasient, "PAS");
    EXPECT_EQ(fun_abrirsaldocaja(session, ticketTill).balances.cash, 250);
    CashMovement sameNumber = entry;
    // The movement's type differs and the number is the same, and it is still refused: for tickets
    // the number alone has to be unique.
    sameNumber.ctipomovim = cashToAccount;
    sameNumber.nmontotran = 100;
    EXPECT_EQ(refusalOf([&] { saveCashMovement(session, tickets, sameNumber); }),
              "Error guardando movimiento, verifique que el número de comprobante no está duplicado");
    // Movements are stored with the number padded to ten digits, so 12 is voided as 0000000012.
    // The sweep ends with the void done, which takes the 250 back to 0.
    sweepFailures([&] { voidCashMovement(session, tickets, "0000000012", cashEntry); });
    EXPECT_EQ(fun_abrirsaldocaja(session, ticketTill).balances.cash, 0);
    // A second void is refused; carried out, it would take the 250 out of the balance twice.
    EXPECT_EQ(refusalOf([&] { voidCashMovement(session, tickets, "0000000012", cashEntry); }),
              "La transacción ya está anulada");
    expectBooksBalance(db);
}

TEST_F(FamilyClosings, AFailedClosingLeavesBothFamiliesAsTheyWere) {
    sellATicket(session, 1, 300);
    sellABill(9001);
    given("update fasaldocaj set nsaldodocu = 0");
    // Each sweep ends with its register closed, so the restaurant's closing starts after the
    // ticket register's has gone through.
    sweepFailures([&] { close(tickets, "0005"); });
    sweepFailures([&] { close(restaurant, "0001"); });
    expectBooksBalance(db);
}

TEST_F(FamilyClosings, TheClosingsOfADayAreListedToItsLastSecond) {
    // The first closing falls in the last minute of the 28th and the second on the following
    // midnight, which already belongs to the 29th.
    given("insert into fphsaldoca (ccodigocaj, ccodmoneda, dfeccierre) values ('0005', '001', '2026-12-28 23:59:30'), "
          "('0005', '001', '2026-12-29 00:00:00')");
    EXPECT_EQ(closingsOfTheDay(session, tickets, QDate(2026, 12, 28)).size(), 1);
}

} // namespace
} // namespace nivar
