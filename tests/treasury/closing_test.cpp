/*
 * Checks the closing of a register's period: its invoices, payments, movements and finished
 * deposits move to history under one closing number, and the summary built from them must explain
 * the cash that is left. The fixture supplies a closing, a deposit of chosen payment forms and
 * sales written directly to the tables. The tests go from a full day to refusals, foreign
 * currency, failures, closings that race with sales or with each other, and the number of
 * statements for many invoices.
 */
#include "core/session.h"
#include "output/document.h"
#include "registers/period.h"
#include "support/statements_seen.h"
#include "treasury/bank_application.h"
#include "treasury/cash_movements.h"
#include "treasury/closing.h"
#include "treasury/closing_summary.h"
#include "treasury/deposits.h"
#include "treasury/layouts/treasury_layouts.h"
#include "treasury_scenario.h"

#include <atomic>
#include <optional>
#include <semaphore>
#include <thread>

namespace nivar {
namespace {

class Closing : public TreasuryScenario {
protected:
    // The settings are read again at every call, so a change made to faparametr between two
    // closings counts for the second.
    qint64 close() { return closeRegister(session, shop, closingSettings(session), "0001"); }
    // Deposits, in local currency, the offered documents whose payment form is in the list, and
    // returns the deposit's identifier. An "01" is cash, an "02" a cheque and an "03" a card.
    qint64 deposit(const QString& type, const QString& voucher, const QStringList& forms) {
        Deposit entered{.ccodigocaj = "0001",
                        .cnombrecaj = "Caja principal",
                        .cnumdeposi = voucher,
                        .ccodmoneda = "001",
                        .ctipodepos = type};
        entered.documents = offeredDocuments(session, shop, {}, "0001", type, "001").filtered([&](const Row& row) {
            return forms.contains(row.text("ccodformpa"));
        });
        for (qsizetype row = 0; row < entered.documents.size(); ++row)
            entered.documents.set(row, "seleccion", true);
        return saveDeposit(session, shop, {}, entered);
    }
    /// One sale as the posting leaves it: the period of its currency locked first, then the invoice, its line and
    /// its payment.
    static void sell(Session& at, int number, Decimal amount, const QString& currency = "001") {
        Transaction transaction(at.db);
        // The pair is cash and documents. It commits together with the three rows below, so a
        // closing finds the whole sale or none of it.
        changeBalances(at, {"0001", currency}, {amount, 0});
        const QString invoice = QString::number(number).rightJustified(15, '0');
        at.db.insert("fadocument", {{"nconsdocum", number},
                                    {"cnumdocume", invoice},
                                    {"ccodigocaj", "0001"},
                                    {"ccodmoneda", currency},
                                    {"nmontotota", amount}});
        at.db.insert("fadetadocu", {{"nconsdocum", number},
                                    {"cnumdocume", invoice},
                                    {"ccodigocaj", "0001"},
                                    {"cnumproduc", "000000000000001"},
                                    {"ncantidad", 1},
                                    {"npreciotot", amount}});
        at.db.insert("fapagodocu", {{"nconsdocum", number},
                                    {"ccodigocaj", "0001"},
                                    {"ccodmoneda", currency},
                                    {"ccodformpa", "01"},
                                    {"nmontoreci", amount},
                                    {"nmontoapli", amount}});
        transaction.commit();
    }
    /// A sale of 50 dollars, as invoice 7001, paid in cash ("01") or by a card voucher ("03").
    void sellInDollars(const QString& form) {
        Transaction transaction(db);
        const bool cash = form == "01";
        // Cash raises the first balance, a card voucher the second; that second one is what can
        // hold up a closing.
        changeBalances(session, {"0001", "002"}, {cash ? 50 : 0, cash ? 0 : 50});
        db.insert("fadocument", {{"nconsdocum", 7001},
                                 {"cnumdocume", "000000000007001"},
                                 {"ccodigocaj", "0001"},
                                 {"ccodmoneda", "002"},
                                 {"nmontotota", 50}});
        db.insert("fapagodocu", {{"nconsdocum", 7001},
                                 {"cnumdocume", "000000000007001"},
                                 {"ccodigocaj", "0001"},
                                 {"ccodmoneda", "002"},
                                 {"ccodformpa", form},
                                 {"cdocumento", cash ? "" : "V-1"},
                                 {"ccodibanca", cash ? "" : "0001"},
                                 {"ccodtarjet", cash ? "" : "0001"},
                                 {"nmontoreci", 50},
                                 {"nmontoapli", 50}});
        transaction.commit();
    }
    // Adds up the net column, in which money received is positive and change and deposits are
    // negative. The result should be what the register holds at the closing.
    Decimal summaryNet(const Report& summary) { return summary.rows.sum("nmonto1"); }
};

TEST_F(Closing, ADayEndsInHistoryAndItsSummaryAddsUp) {
    sellTheDay();
    saveCashMovement(session, shop,
                     {.ccodigocaj = "0001",
                      .ctipomovim = cashEntry,
                      .cnumdeposi = "1",
                      .nmontotran = 500,
                      .ccuentacon = "1-01-01-004"});
    saveCashMovement(session, shop,
                     {.ccodigocaj = "0001",
                      .ctipomovim = cashToAccount,
                      .cnumdeposi = "2",
                      .nmontotran = 300,
                      .ccuentacon = "1-01-01-004"});
    // The drawer holds 10,000 + 500 - 300 = 10,200. This deposit takes the 10,000 of the sales,
    // 12,000 received less 2,000 of change, and leaves the 200 that the closing finds.
    const qint64 cash = deposit(cashAndCheques, "10", {"01"});
    const qint64 cheque = deposit(cashAndCheques, "11", {"02"});
    deposit(cardVouchers, "12", {"03"});
    // Only the cheque reaches the bank. The cash deposit stays pending on purpose, to show how a
    // closing treats each of the two.
    applyDeposits(session, shop,
                  {.ccodibanca = "0001", .cctabancar = "100-01-000123-4", .typedNumber = 9, .deposits = {cheque}});

    const qint64 closing = close();
    // The closing's number is the history's own: it takes no counter that other registers wait on.
    EXPECT_EQ(db.requestsUnderCounters(), 0);
    EXPECT_THAT(
        rows("select nsaldoefec, nsaldodocu, nmontoinic from fahsaldoca where nconscierr = :n", {{"n", closing}}),
        ElementsAre("200|0|0"));
    for (const char* table : {"famovcajas", "fadocument", "fadetadocu", "fapagodocu"})
        EXPECT_EQ(value(QString("select count(*) from ") + table), 0) << table;
    // The dollar period, which the closing held too, stays open and empty.
    EXPECT_THAT(rows("select ccodmoneda, nsaldoefec, nsaldodocu from fasaldocaj"), ElementsAre("002|0|0"));
    EXPECT_EQ(value("select count(*) from fahdocumen where nconscierr = :n", {{"n", closing}}), 5);
    EXPECT_EQ(value("select count(*) from fahpagodoc where nconscierr = :n", {{"n", closing}}), 5);
    EXPECT_EQ(value("select count(*) from fahmovcaja where nconscierr = :n", {{"n", closing}}), 2);
    // The cash still in transit stays, under this closing's number; the applied cheque and the cards move.
    EXPECT_THAT(rows("select niddeposit, nconscierr from faencadepo"),
                ElementsAre(QString("%1|%2").arg(cash).arg(closing)));
    // The cheque's deposit and the cards', with one line each.
    EXPECT_EQ(value("select count(*) from fahencadep where nconscierr = :n", {{"n", closing}}), 2);
    EXPECT_EQ(value("select count(*) from fahdetadep"), 2);

    const Report summary = closingSummary(session, shop, summaryAtClosing(), closing, "0001");
    EXPECT_EQ(summary.layout, "fareciecaj");
    QStringList lines;
    // Headings have a row too, with an amount of 0. The line with the closing date is matched only
    // in part, as the rest of it depends on the moment.
    for (const Row& line : summary.rows)
        lines += line.text("cdescripci").trimmed() + "=" + line.number("nmonto").toString();
    const QDate closed = value("select min(dfeccierre) from fahsaldoca where nconscierr = :n", {{"n", closing}}).date();
    EXPECT_THAT(lines,
                ElementsAre("Caja :Caja principal=0", Mentions("Fecha de cierre: " + closed.toString("dd/MM/yyyy")),
                            "Cajero: ADMIN=0", "Monto Efectivo al Cierre=200", "Monto Documentos al Cierre=0",
                            "Saldo Inicial=0", "Ingresos Extraordinarios=500", "Efectivo=12000", "Cheque=5000",
                            "Tarjeta de débito=3000", "Vuelto en Efectivo=-2000", "Depósitos en Cuenta Contable=-300",
                            "Depósitos=-18000"));
    // 500 + 12,000 + 5,000 + 3,000 - 2,000 - 300 - 18,000 = 200, the cash left in the drawer.
    EXPECT_EQ(summaryNet(summary), 200);
    // Printed, a heading has no amount and a balance no net; a zero shows as such.
    const std::vector<Layout> layouts = treasuryLayouts();
    const auto printedBy =
        std::ranges::find_if(layouts, [](const Layout& layout) { return layout.names.contains("fareciecaj"); });
    ASSERT_NE(printedBy, layouts.end());
    EXPECT_THAT(Document(*printedBy, summary).text(),
                testing::AllOf(Mentions("\nCaja :Caja principal\n"), Mentions("\nSaldos al cierre\n"),
                               Mentions("\nMonto Documentos al Cierre 0.00\n"), Mentions("\nSaldo Inicial 0.00 0.00\n"),
                               Mentions("Saldo al cierre según los movimientos 200.00")));
    expectBooksBalance(db);

    // The next period starts from this closing; a deposit already stamped keeps its number.
    EXPECT_EQ(fun_abrirsaldocaja(session, {"0001", "001"}).openingAmount, 200);
    // Once the cash deposit is applied, the second closing archives it, still under the number of
    // the first.
    applyDeposits(session, shop,
                  {.ccodibanca = "0001", .cctabancar = "100-01-000123-4", .typedNumber = 10, .deposits = {cash}});
    close();
    EXPECT_EQ(value("select nconscierr from fahencadep where niddeposit = :id", {{"id", cash}}), closing);
}

TEST_F(Closing, AChargeToAnAccountIsShownButNotCountedAsHeldByTheRegister) {
    // 1,000 charged to an accounting account, 1,500 received and 500 of change given from the drawer, as the
    // posting leaves it: the period loses the change and gains nothing else.
    given("insert into fasaldocaj (ccodigocaj, ccodmoneda, nsaldoefec, nsaldodocu, nmontoinic) "
          "values ('0001', '001', 2000, 0, 2000)");
    Transaction transaction(db);
    changeBalances(session, {"0001", "001"}, {-500, 0});
    db.insert("fadocument", {{"nconsdocum", 9101},
                             {"cnumdocume", "000000000009101"},
                             {"ccodigocaj", "0001"},
                             {"ccodmoneda", "001"},
                             {"nmontotota", 1000}});
    db.insert("fapagodocu", {{"nconsdocum", 9101},
                             {"ccodigocaj", "0001"},
                             {"ccodmoneda", "001"},
                             {"ccodformpa", "51"},
                             {"nmontoreci", 1500},
                             {"nmontoapli", 1000}});
    transaction.commit();
    // Lets the register close with cash in the drawer; with 'S' the same cash would have to be
    // deposited first.
    given("update faparametr set csaldocaja = 'N'");

    const qint64 closing = close();
    const Report summary = closingSummary(session, shop, summaryAtClosing(), closing, "0001");
    const Row* charge = summary.rows.find("cdescripci", "    Cuenta contable");
    ASSERT_NE(charge, nullptr);
    // This 1,500 is what the customer handed over. The net of 1,500 further down is another sum,
    // 2,000 - 500, and the charge has no part in it.
    EXPECT_EQ(charge->number("nmonto"), 1500);
    EXPECT_EQ(summary.rows.find("cdescripci", "\tVuelto en Efectivo")->number("nmonto"), -500);
    // The movements explain the drawer: 2,000 at the start less the change.
    EXPECT_EQ(summaryNet(summary), 1500);
    EXPECT_EQ(value("select nsaldoefec + nsaldodocu from fahsaldoca where nconscierr = :n", {{"n", closing}}), 1500);
}

TEST_F(Closing, TheSummariesOfSomeInstallationsDiffer) {
    // The same closing is summarised for several installations, at the closing and as a reprint.
    // For 0258 the credit line appears at the closing and not in the reprint, so both the
    // installation and the variant decide.
    const struct {
        const char* installation;
        const SummaryVariant& variant;
        const char* layout;
        bool credit;
        bool shortage;
    } cases[] = {
        {"0017", summaryAtClosing(), "farecieca2", true, true},
        {"0478", summaryAtClosing(), "farecieca2", false, true},
        {"0258", summaryAtClosing(), "fareciecaj", true, false},
        {"0258", summaryReprinted(), "fareciecaj", false, false},
        {"0478", summaryReprinted(), "fareciecaj", false, false},
    };
    sellTheDay();
    // The fund of 700 is what the farecieca2 layout shows as the opening balance; the other layout
    // shows the period's own, which is 0.
    given("update fasaldocaj set nfondocaj = 700");
    depositTheDocuments();
    // The closing is made once, at this installation. The loop then changes only the installation
    // that reads it.
    atInstallation("0017");
    const qint64 closing = close();
    for (const auto& [installation, variant, layout, credit, shortage] : cases) {
        SCOPED_TRACE(installation);
        atInstallation(installation);
        const Report summary = closingSummary(session, shop, variant, closing, "0001");
        EXPECT_EQ(summary.layout, layout);
        EXPECT_EQ(summary.rows.find("cdescripci", "    Crédito") != nullptr, credit);
        const Row* missing = summary.rows.find("cdescripci", "\tFaltantes/Sobrantes");
        EXPECT_EQ(missing != nullptr, shortage);
        // Cash of 12,000 less 2,000 of change, against 8,000 of deposits.
        if (missing) {
            EXPECT_EQ(missing->number("nmonto"), -2000);
        }
        const Row* opening = summary.rows.find("cdescripci", "\tSaldo Inicial");
        EXPECT_EQ(opening->number("nmonto"), layout == QString("farecieca2") ? 700 : 0);
    }
}

TEST_F(Closing, TheChecksRefuseBeforeAndUnderTheLock) {
    sellTheDay();
    EXPECT_EQ(refusalOf([&] { close(); }), "El saldo en documentos de la caja debe ser depositado");
    deposit(cashAndCheques, "10", {"02"});
    deposit(cardVouchers, "11", {"03"});
    // A voucher that no deposit takes keeps a documents balance, and does not hold the register open.
    given("insert into fapagodocu (nconsdocum, ccodigocaj, ccodmoneda, ccodformpa, nmontoreci, nmontoapli) "
          "values (9004, '0001', '001', '40', 100, 100)");
    // The balance has to grow by the same 100 as the payment above, as a posted sale would have
    // left it.
    given("update fasaldocaj set nsaldodocu = nsaldodocu + 100");

    // With 'S' no cash may stay in the drawer, and the sales left 10,000 in it.
    given("update faparametr set csaldocaja = 'S'");
    EXPECT_EQ(refusalOf([&] { close(); }), "El saldo en efectivo de la caja debe ser depositado");
    withQuirk("fundMayStay");
    // The quirk lets the register's fund stay, so a fund equal to the whole balance allows the
    // closing.
    given("update fasaldocaj set nfondocaj = nsaldoefec");
    close();
    // One closing has been made today, which is already over a limit of 0.
    given("update faparametr set csaldocaja = 'N', ncierredia = 0");
    EXPECT_THAT(refusalOf([&] { close(); }), Mentions("El número de cierres que se han realizado en el día"));
    // With a limit of 2, the second closing of the day passes and the third is refused.
    given("update faparametr set ncierredia = 2");
    close();
    EXPECT_THAT(refusalOf([&] { close(); }), Mentions("definido en los Parámetros de Facturación."));
    // High enough not to matter; the tests that close many times in a day set the same limit.
    given("update faparametr set ncierredia = 999");
    close();
    expectBooksBalance(db);
}

TEST_F(Closing, TheFormReadsTheElectronicInvoicingSwitchWhereInvoicesAreElectronic) {
    given("update faparametr set cconecthac = 'S'");
    // The parameter in the table is not enough: the session's own switch has to be on as well.
    EXPECT_FALSE(closingSettings(session).electronicInvoicing);
    session.values().vpbc_cutilfactuelec = true;
    EXPECT_TRUE(closingSettings(session).electronicInvoicing);
    // The hook sees each statement before it runs, and returning true makes that statement fail.
    db.sabotage = [](const QString& statement) { return statement.contains("select cconecthac"); };
    // The failure reaches the user as a message, and the guarded call reports it by returning
    // false.
    EXPECT_FALSE(guarded(session, [&] { closingSettings(session); }));
    EXPECT_THAT(user.told(),
                Contains(Mentions("Inconsistencia al consultar parámetros de conectividad con Hacienda.")));
}

TEST_F(Closing, TheDollarPeriodStaysOpenAndItsArchivedSalesStillExplainIt) {
    // Only the local currency is closed: the register keeps its dollars, while their sales move to history.
    sellInDollars("01");
    sell(session, 7002, 20);
    close();
    EXPECT_THAT(rows("select nsaldoefec from fasaldocaj where ccodigocaj = '0001' and ccodmoneda = '002'"),
                ElementsAre("50"));
    // Both invoices are archived, the one in dollars and the local one, although only the local
    // period ends.
    EXPECT_EQ(value("select count(*) from fahdocumen"), 2);
    expectBooksBalance(db);
}

TEST_F(Closing, ADollarCardVoucherHoldsTheClosingUntilADollarDepositTakesIt) {
    // The closing archives the payment lines of every currency, where no deposit could reach them any more.
    sellInDollars("03");
    // The 50 in documents belongs to the dollar period, and still stops the closing of the local
    // one.
    EXPECT_EQ(refusalOf([&] { close(); }), "El saldo en documentos de la caja debe ser depositado");

    // A register that holds dollars deposits them in dollars.
    const DepositModes modes = depositModes(session);
    ASSERT_TRUE(modes.databaseOffers && modes.foreignCurrency);
    Deposit dollars{.ccodigocaj = "0001", .cnumdeposi = "7", .ccodmoneda = "002", .ctipodepos = cardVouchers};
    dollars.documents = offeredDocuments(session, shop, modes, "0001", cardVouchers, "002");
    ASSERT_EQ(dollars.documents.size(), 1);
    dollars.documents.set(0, "seleccion", true);
    saveDeposit(session, shop, modes, dollars);
    close();
    EXPECT_THAT(rows("select nsaldodocu from fasaldocaj where ccodigocaj = '0001' and ccodmoneda = '002'"),
                ElementsAre("0"));
    // The deposit goes to history with the closing even though its currency's period stays open.
    EXPECT_THAT(rows("select ccodmoneda, cestadoact from fahencadep"), ElementsAre("002|N"));
    expectBooksBalance(db);
}

TEST_F(Closing, AnUndepositedChequeFoundUnderTheLockRollsEverythingBack) {
    sellTheDay();
    deposit(cashAndCheques, "10", {"02"});
    deposit(cardVouchers, "11", {"03"});
    // The payment is added without touching the balances. The first check therefore finds nothing
    // pending, and the refusal has to come from the search among the payment lines.
    given("insert into fapagodocu (nconsdocum, ccodigocaj, ccodmoneda, ccodformpa, nmontoreci, nmontoapli) "
          "values (9004, '0001', '001', '04', 100, 100)");
    EXPECT_EQ(refusalOf([&] { close(); }),
              "Hay documentos sin depositar en la caja seleccionada, por lo tanto no se puede hacer el cierre");
    // No closing and all five invoices still in place: the refusal came after work had begun, and
    // that work was undone.
    EXPECT_EQ(value("select count(*) from fahsaldoca"), 0);
    EXPECT_EQ(value("select count(*) from fadocument"), 5);
    withQuirk("centsAreNotDocuments");
    // One cent, which this quirk does not count as a pending document.
    given("update fapagodocu set nmontoreci = 0.01, nmontoapli = 0.01 where ccodformpa = '04'");
    close();
}

TEST_F(Closing, AFailedClosingLeavesEverythingInPlace) {
    sellTheDay();
    deposit(cashAndCheques, "10", {"02"});
    deposit(cardVouchers, "11", {"03"});
    // The sweep ends with a closing that goes through, so the invoices are expected to be gone
    // afterwards.
    sweepFailures([&] { close(); });
    EXPECT_EQ(value("select count(*) from fadocument"), 0);
    expectBooksBalance(db);
}

TEST_F(Closing, AClosingIsRefusedOnceTheFormsRightIsTakenAfterItOpened) {
    sellTheDay();
    deposit(cashAndCheques, "10", {"02"});
    deposit(cardVouchers, "11", {"03"});
    // Captured by reference, so that changing it takes the right away, or gives it back, without
    // replacing the hook.
    bool menuGrants = true;
    session.menuGrants = [&](Session&, const QString&) { return menuGrants; };
    const PostingRight right{shop.forms.closing, RightKind::Process};
    // The form would open at this moment. The right has to be checked again by the closing itself,
    // as it is withdrawn right after this.
    ASSERT_TRUE(fun_validaopcn(session, right.form, right.kind));
    menuGrants = false;
    // Taken before the attempt, so that a change to any table in the digest shows up, not just to
    // those that a closing writes.
    const Table before = businessDigest(db);
    EXPECT_EQ(refusalOf([&] { closeRegister(session, shop, closingSettings(session), "0001", right); }),
              "No posee derechos para usar esta opción.");
    EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
    menuGrants = true;
    closeRegister(session, shop, closingSettings(session), "0001", right);
    EXPECT_EQ(value("select count(*) from fadocument"), 0);
}

TEST_F(Closing, ASaleThatRacesAClosingFallsWhollyInOnePeriod) {
    given("update faparametr set ncierredia = 999");
    // Workstation 0 closes ten times while the other five sell ten invoices each, 50 in all: 2 and
    // 4 in dollars, 1, 3 and 5 in local currency. The numbers, 100 * number + turn, do not
    // collide.
    const int finished = race(6, [&](Workstation& at, int number) {
        for (int turn = 0; turn < 10; ++turn) {
            if (number == 0)
                closeRegister(at.session, shopRegisters(), closingSettings(at.session), "0001");
            else
                sell(at.session, 100 * number + turn, 10, number % 2 == 0 ? "002" : "001");
        }
    });
    EXPECT_EQ(finished, 6);
    // Archives the sales that came after the last of the racing closings, so that the counts below
    // cover all 50.
    close();
    EXPECT_EQ(value("select count(*) from fahdocumen"), 50);
    EXPECT_EQ(value("select count(*) from fahpagodoc"), 50);
    // Each closing holds exactly the money of the local invoices that it archived.
    EXPECT_THAT(rows("select h.nconscierr from fahsaldoca h where h.nsaldoefec - h.nmontoinic <> "
                     "coalesce((select sum(p.nmontoapli) from fahpagodoc p where p.nconscierr = h.nconscierr "
                     "and p.ccodmoneda = h.ccodmoneda), 0)"),
                IsEmpty());
    // No invoice, in either currency, has its line or its payment in another closing.
    EXPECT_THAT(rows("select d.nconsdocum from fahdocumen d where exists (select 1 from fahdetadoc l where "
                     "l.nconsdocum = d.nconsdocum and l.nconscierr <> d.nconscierr) or exists (select 1 from "
                     "fahpagodoc p where p.nconsdocum = d.nconsdocum and p.nconscierr <> d.nconscierr)"),
                IsEmpty());
    expectBooksBalance(db);
}

TEST_F(Closing, OfTwoOverlappingClosingsTheLaterOneOpensTheNextPeriod) {
    // The second workstation reads the server's clock for its closing first and is held as it is about to wait for
    // the register's period; the first closes meanwhile, and a sale falls in the period that it opened. The server's
    // clock goes on a second at each reading.
    given("update faparametr set ncierredia = 999");
    sell(session, 1, 10);
    const QDateTime start(session.workDate(), QTime(18, 0));
    std::atomic<int> readings = 0;
    Workstation first(company), second(company);
    // Both workstations share one counter of readings, so the second one's earlier reading gets
    // the earlier time.
    for (Workstation* at : {&first, &second})
        at->session.serverClock = [&] { return start.addSecs(readings++); };
    // The first semaphore says that the second workstation has come to its lock; the other lets it
    // go on.
    std::binary_semaphore reached{0}, go{0};
    std::atomic<bool> held = false, closed = false;
    // Used here to pause rather than to fail: it returns false, so the statement runs after the
    // wait. The flag makes it stop at the first lock only.
    second.session.db.sabotage = [&](const QString& statement) {
        if (statement.contains("for no key update") && !held.exchange(true)) {
            reached.release();
            go.acquire();
        }
        return false;
    };
    std::jthread secondClosing([&] {
        closed = guarded(second.session,
                         [&] { closeRegister(second.session, shop, closingSettings(second.session), "0001"); });
        // If the closing ended without coming to the lock, this keeps the main thread from waiting
        // forever. The exchange also ensures a single release, as a binary semaphore must not be
        // released beyond one.
        if (!held.exchange(true))
            reached.release();
    });
    reached.acquire();
    // The first closing takes the sale of 10, and the sale of 7 then falls in the new period,
    // which opened with those 10.
    closeRegister(first.session, shop, closingSettings(first.session), "0001");
    sell(first.session, 2, 7);
    go.release();
    // Waits for the second closing to end before its result and its messages are read.
    secondClosing.join();
    ASSERT_TRUE(closed) << second.user.told().join('\n').toStdString();

    // Latest number first: the second closing holds 10 + 7 = 17, the first one 10.
    EXPECT_THAT(rows("select nsaldoefec from fahsaldoca where ccodigocaj = '0001' and ccodmoneda = '001' "
                     "order by nconscierr desc fetch first 2 rows only"),
                ElementsAre("17", "10"));
    sell(session, 3, 1);
    // The second closing read the clock before the first. If the last closing were chosen by that
    // reading, the period would open with 10 instead of 17.
    EXPECT_EQ(fun_abrirsaldocaja(session, {"0001", "001"}).openingAmount, 17);
    expectBooksBalance(db);
}

TEST_F(Closing, ADollarSaleThatRacesClosingsIsNeverSplitBetweenThem) {
    given("update faparametr set ncierredia = 999");
    std::atomic<bool> closing = true;
    const int finished = race(4, [&](Workstation& at, int number) {
        if (number > 0) {
            // Sells until the closing workstation has finished its five turns, so there are sales
            // throughout. The numbers start at a million for each seller, far above those of the
            // local invoices.
            for (int turn = 0; closing; ++turn)
                sell(at.session, 1000000 * number + turn, 10, "002");
            return;
        }
        for (int turn = 1; turn <= 5; ++turn) {
            // Enough local invoices that archiving them takes a while.
            for (const char* table : {"fadocument", "fadetadocu", "fapagodocu"}) {
                // Each turn adds 3,000 rows to every table, numbered from 10,000 * turn: 10,000 to
                // 12,999 in the first, 50,000 to 52,999 in the last.
                at.session.db.run(QString("insert into %1 (nconsdocum, ccodigocaj) select n, '0001' from "
                                          "generate_series(:from, :from + 2999) n")
                                      .arg(table),
                                  {{"from", 10000 * turn}});
            }
            closeRegister(at.session, shopRegisters(), closingSettings(at.session), "0001");
        }
        closing = false;
    });
    EXPECT_EQ(finished, 4);
    // Takes in the dollar sales made after the fifth closing, so that the query below looks at
    // them too.
    close();
    EXPECT_THAT(rows("select d.nconsdocum from fahdocumen d where exists (select 1 from fahdetadoc l where "
                     "l.nconsdocum = d.nconsdocum and l.nconscierr <> d.nconscierr) or exists (select 1 from "
                     "fahpagodoc p where p.nconsdocum = d.nconsdocum and p.nconscierr <> d.nconscierr)"),
                IsEmpty());
}

TEST_F(Closing, FiveThousandInvoicesCloseInAFixedNumberOfStatements) {
    const auto invoices = [&](int from, int count) {
        given("insert into fadocument (nconsdocum, cnumdocume, ccodigocaj, ccodmoneda, nmontotota) "
              "select n, lpad(n::text, 15, '0'), '0001', '001', 10 from generate_series(:a, :b) n",
              {{"a", from}, {"b", from + count - 1}});
        given("insert into fadetadocu (nconsdocum, cnumdocume, ccodigocaj, cnumproduc, ncantidad, npreciotot) "
              "select n, lpad(n::text, 15, '0'), '0001', '000000000000001', 1, 10 from generate_series(:a, :b) n",
              {{"a", from}, {"b", from + count - 1}});
        given(
            "insert into fapagodocu (nconsdocum, cnumdocume, ccodigocaj, ccodmoneda, ccodformpa, nmontoreci, "
            "nmontoapli) select n, lpad(n::text, 15, '0'), '0001', '001', '01', 10, 10 from generate_series(:a, :b) n",
            {{"a", from}, {"b", from + count - 1}});
        // Every invoice is 10 in cash, so the period grows by count * 10, for instance 50,000 for
        // 5,000 invoices. Without this the books would not balance at the end.
        changeBalances(session, {"0001", "001"}, {Decimal(count) * 10, 0});
    };
    given("update faparametr set ncierredia = 999");
    // A first closing that is not measured, so that each of the two compared follows an earlier
    // one.
    close();
    invoices(1, 10);
    qint64 before = db.requests();
    // Held in an optional so that recording can stop before the next invoices are inserted and
    // start again just before the second closing.
    std::optional<StatementsSeen> seen(std::in_place, db);
    close();
    const qint64 few = db.requests() - before;
    const QStringList ofTen = seen->all();
    seen.reset();

    // How long it takes is the bench's `closing_ms`, of 5,000 invoices on the aged company (docs/performance.md).
    invoices(100, 5000);
    // Counted from here, after the 5,000 invoices were inserted, so that only the closing is
    // measured.
    before = db.requests();
    seen.emplace(db);
    close();
    EXPECT_EQ(db.requests() - before, few);
    // The same statements as well as the same number of them: work done invoice by invoice would
    // show up here as extra ones.
    EXPECT_EQ(seen->all(), ofTen);
    // The invoices of the first batch are numbered 1 to 10, so this counts the second batch alone.
    EXPECT_EQ(value("select count(*) from fahdocumen where nconsdocum >= 100"), 5000);
    expectBooksBalance(db);
}

} // namespace
} // namespace nivar
