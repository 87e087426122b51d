/*
 * Sells tickets at register 0005 and voids them, then compares drawer, ticket, accounting entry
 * and credit with what they were before the sale. The fixture sets up a fund of 2000 and one open
 * sale; the tests build a draft with travel(), add a payment, save it with salvar() and hand the
 * ticket read back by cargar_factura() to anular(). Payments in cash, by document, on a loan, on a
 * product and on a receivable each have to be reversed in their own way. Other tests cover
 * refusals, failures midway, two workstations at once and the form.
 */
#include "credit/loan_posting.h"
#include "credit/ticket_credit.h"
#include "support/books.h"
#include "ticket_scenario.h"
#include "tickets/ticket_posting.h"
#include "tickets/ticket_void.h"

#include <latch>

namespace nivar {
namespace {

using namespace tickets;

/// A ticket of three days sold at register 0005, whose drawer holds a fund of 2,000.00.
class TicketVoid : public TicketScenario {
protected:
    TicketVoid() {
        // Restarting the counter makes entry numbers predictable: the first sale posts entry 1 and
        // its void entry 2.
        given("update cotipasien set nconsecuti = 0 where ctipasient = 'PAS'");
        given("insert into fpsaldocaj (ccodigocaj, ccodmoneda, nsaldoefec, nmontoinic, dfechainic) "
              "values ('0005', '001', 2000, 2000, " +
              sampleDaySql() + ")");
        sale = startTicketSale(session, {"0005", "Pasajes"});
    }

    /// Associate 1001's days on route CARSJO from the 29th on, both trips each.
    TicketDraft travel(int days) {
        TicketDraft draft{.customer = *cargar_cliente(session, "A", "1001"),
                          .cidruta = "CARSJO",
                          .cidempresa = "TRANSVA",
                          .cdeempresa = "Transportes del Valle S.A.",
                          .npreciouni = 650,
                          .ncostounit = 500};
        // Both trips are taken, so a day costs 2 x 650 = 1300 and owes the carrier 2 x 500 = 1000.
        // Three days make 3900, of which 900 is income.
        for (int day = 0; day < days; ++day)
            draft.days.push_back({QDate(2026, 12, 29).addDays(day), "DIURNO", {}, true, true});
        return draft;
    }

    // The amount applied is fixed at the 3900 of three days, so `received` must be at least that.
    // Anything above it is change paid out in cash: 5000 received gives 1100 back.
    QString sell(const QString& form, Decimal received) {
        TicketDraft draft = travel(3);
        draft.payments.push_back({.ccodformpa = form,
                                  .cdetformpa = "Pago",
                                  .ccodigocaj = "0005",
                                  .ccodmoneda = "001",
                                  .nmontoreci = received,
                                  .nmontoapli = 3900,
                                  .cdocumento = form == "01" ? "" : "77"});
        return salvar(session, sale, draft).cnumdocume;
    }

    /// Days of travel on the associate's credit line 01, in 12 instalments.
    QString sellOnCredit(int days) {
        // Received and applied are both the draft's total, so a credit sale has no change and
        // leaves the drawer alone.
        TicketDraft draft = travel(days);
        draft.payments.push_back({.ccodformpa = "99",
                                  .cdetformpa = "Crédito",
                                  .ccodigocaj = "0005",
                                  .ccodmoneda = "001",
                                  .nmontoreci = draft.total(),
                                  .nmontoapli = draft.total(),
                                  .ccodigolin = "01",
                                  .nnumepagos = 12,
                                  .agrupalinea = true});
        // Line 01 keeps one loan: quoted on it as it stands, as the payment dialog quotes it.
        draft.payments.back().quoted =
            QuotedCredit{loanQuotedOn(db, {.associate = "1001", .line = "01", .policy = ticketLoans()})};
        return salvar(session, sale, draft).cnumdocume;
    }

    // Balance and instalment joined by a bar, so that one comparison covers both.
    QString loan() {
        return rows("select nsaldocred || '|' || ncuotapres from crprestamo where cidasociad = '1001'").value(0);
    }

    // Reads the ticket anew at each call, so a second void works on the ticket as the first one
    // left it. The number must exist, as the result is dereferenced unchecked.
    VoidedTicket voidIt(Session& at, const QString& number) {
        return anular(at, sale.till(), "PAS", *cargar_factura(at, "0005", number));
    }

    QString balances() { return rows("select nsaldoefec || '|' || nsaldodocu from fpsaldocaj").value(0); }

    TicketSale sale;
};

TEST_F(TicketVoid, AVoidMirrorsTheEntryAndGivesBackTheMoney) {
    const QString number = sell("01", 5000);
    // The drawer keeps what was applied, not what was handed over: 2000 + 5000 - 1100 = 5900.
    EXPECT_EQ(balances(), "5900.00|0.00");
    const VoidedTicket voided = voidIt(session, number);
    // Read straight after the void, before another posting can replace the figure. The limit keeps
    // short the time in which other workstations wait for the counters.
    EXPECT_LE(db.requestsUnderCounters(), 3);
    EXPECT_EQ(voided.entry.cnumasient, "0000000002");
    EXPECT_EQ(balances(), "2000.00|0.00");
    EXPECT_EQ(value("select cstatdocum from fpdocument").text(), "A");
    EXPECT_THAT(rows("select cestadoact from fppagodocu"), ElementsAre("A"));
    // The debits 3000 + 900 + 1100 equal the credit of 5000. Cash received and change are reversed
    // on separate lines, whose difference is the 3900 that leaves the drawer.
    EXPECT_THAT(rows("select ctipomovim, nmontomovi, cdetalleli from codesgnoapli where cnumasient = '0000000002' "
                     "and ctipasient = 'PAS' order by nidlinea"),
                ElementsAre("DB|3000|Anulación Pasaje No. 0000000001. Cta x Pagar a Transportes del Valle S.A.",
                            "DB|900|Anulación Ingresos Pasaje No. 0000000001",
                            "CR|5000|Anulación Efectivo. Factura No. 1",
                            "DB|1100|Anulación Vuelto Efectivo. Factura No. 1"));
    // A voided ticket is stopped by the same check as a deposited one, since its payment is no
    // longer in state 'N'; hence the message about deposits.
    EXPECT_EQ(refusalOf([&] { voidIt(session, number); }), "No es posible anular la factura ya que se realizaron "
                                                           "depósitos de documentos de pago relacionados con esta.");
    expectBooksBalance(db);
}

// A ticket of a hundred days is sold and voided, each within its limit.
TEST_F(TicketVoid, AHundredDaysAreSoldAndVoidedWithinTheLimits) {
    TicketDraft draft = travel(100);
    draft.payments.push_back({.ccodformpa = "01",
                              .cdetformpa = "Efectivo",
                              .ccodigocaj = "0005",
                              .ccodmoneda = "001",
                              .nmontoreci = draft.total(),
                              .nmontoapli = draft.total()});
    const QString number = salvar(session, sale, draft).cnumdocume;
    // 100 days x 1300 = 130000 on top of the fund of 2000.
    EXPECT_EQ(balances(), "132000.00|0.00");
    voidIt(session, number);
    EXPECT_EQ(balances(), "2000.00|0.00");
    EXPECT_EQ(value("select cstatdocum from fpdocument").text(), "A");
    expectBooksBalance(db);
}

TEST_F(TicketVoid, ADocumentsChangeComesBackToTheCash) {
    given("update fpsaldocaj set nsaldoefec = 2000");
    // A document of 4300 pays for 3900, so the 400 of change comes out of the cash. The void has
    // to take the document off one balance and put the 400 back on the other.
    voidIt(session, sell("04", 4300));
    EXPECT_EQ(balances(), "2000.00|0.00");
    expectBooksBalance(db);
}

TEST_F(TicketVoid, ADepositedPaymentStopsTheVoidWithNothingChanged) {
    const QString number = sell("02", 3900);
    // State 'T' marks the payment as deposited, after which its money can't be given back from the
    // drawer.
    given("update fppagodocu set cestadoact = 'T'");
    const QString before = balances();
    EXPECT_THAT(refusalOf([&] { voidIt(session, number); }).toStdString(), testing::HasSubstr("depósitos"));
    EXPECT_EQ(balances(), before);
    EXPECT_EQ(value("select cstatdocum from fpdocument").text(), "N");
    // The counter holds the next number to use. The sale took 1, and the refused void must not use
    // up 2, or the entries would have a gap.
    EXPECT_EQ(value("select nconsecuti from cotipasien where ctipasient = 'PAS'").integer(), 2);
}

TEST_F(TicketVoid, AVoidIsRefusedOnceTheFormsRightIsTakenAfterItOpened) {
    const QString number = sell("01", 3900);
    bool menuGrants = true;
    // The lambda captures the flag by reference, so changing the flag later grants or withdraws
    // the right without installing a new callback.
    session.menuGrants = [&](Session&, const QString&) { return menuGrants; };
    const PostingRight right{"fpfpanufac", RightKind::Process};
    // The right is still there at this point, as when the form opens. The refusal below therefore
    // comes from a second check made by anular() itself.
    ASSERT_TRUE(fun_validaopcn(session, right.form, right.kind));
    menuGrants = false;
    // Taken after the sale and just before the attempt, so that a table listed as changed can have
    // been changed by the refused void alone.
    const Table before = businessDigest(db);
    EXPECT_EQ(refusalOf([&] { anular(session, sale.till(), "PAS", *cargar_factura(session, "0005", number), right); }),
              "No posee derechos para usar esta opción.");
    EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
    menuGrants = true;
    // The same call passes once the right is back, which shows that nothing else stood in its way.
    anular(session, sale.till(), "PAS", *cargar_factura(session, "0005", number), right);
    EXPECT_EQ(value("select cstatdocum from fpdocument").text(), "A");
}

TEST_F(TicketVoid, AVoidPostsWhollyOrNotAtAll) {
    const QString number = sell("01", 3900);
    // The ticket ends up voided, so the sweep must also let the void succeed after the failures;
    // the books then show that no failed attempt left a part behind.
    sweepFailures([&] { voidIt(session, number); });
    EXPECT_EQ(value("select cstatdocum from fpdocument").text(), "A");
    expectBooksBalance(db);
}

TEST_F(TicketVoid, TwoWorkstationsVoidingOneTicketVoidItOnce) {
    const QString number = sell("01", 3900);
    std::latch ready(2);
    std::atomic<int> refused = 0;
    race(2, [&](Workstation& station, int) {
        // Both workstations read the ticket before either may void it. Without the latch the
        // slower one could load a ticket that is already voided, and the check on stale data would
        // go untested.
        const TicketToVoid shown = *cargar_factura(station.session, "0005", number);
        ready.arrive_and_wait();
        try {
            anular(station.session, sale.till(), "PAS", shown);
        } catch (const Refusal&) {
            ++refused;
        }
    });
    EXPECT_EQ(refused, 1);
    // The 3900 goes back once: 5900 - 3900 = 2000. Voided twice, the drawer would stand at -1900.
    EXPECT_EQ(balances(), "2000.00|0.00");
    expectBooksBalance(db);
}

TEST_F(TicketVoid, VoidingCreditTicketsBringsTheirLoanBack) {
    const QString first = sellOnCredit(3);
    // Interest in advance opened the loan for more than the ticket; a later ticket extends it.
    given("update crprestamo set nprincapro = 4000, nsaldocred = 4000, nmontoapro = 4000");
    const QString second = sellOnCredit(1);
    // The second ticket adds its 1300 to the 4000 and raises the instalment.
    EXPECT_EQ(loan(), "5300.00|463.00");

    voidIt(session, second);
    // The instalment returns to 350 along with the balance, so voiding an extension restores the
    // earlier terms too.
    EXPECT_EQ(loan(), "4000.00|350.00");
    // The ticket that opened the loan has no movement here; the extension and its void have one
    // each. Their entry numbers are 2 and 3 because the first ticket posted entry 1.
    EXPECT_THAT(rows("select ccodtipabo, corigmovim, nmontotran, nsaldoactu, cobserva01, cnumasient from crregitran "
                     "order by nnumconsec"),
                ElementsAre("0012|14|1300|5300|Factura No. 2|0000000002",
                            "0013|01|1300|4000|Anulación de factura de pasaje No. 0000000002|0000000003"));
    expectBooksBalance(db);

    // A later debit note on the loan stays when the ticket that opened it is voided.
    given("update crprestamo set nsaldocred = 4500");
    voidIt(session, first);
    // The void takes back the 4000 the loan was opened for, not the ticket's 3900: 4500 - 4000 =
    // 500, the amount of the debit note.
    EXPECT_EQ(loan(), "500.00|350.00");
    EXPECT_EQ(refusalOf([&] { voidIt(session, first); }),
              "No se puede anular la factura ya que el saldo del crédito es menor al de la factura");
    // The balance is checked before the payments. At 500 it is too small and hides the second
    // check; raised to 4500 it passes, and the voided payment is what refuses.
    given("update crprestamo set nsaldocred = 4500");
    EXPECT_EQ(refusalOf([&] { voidIt(session, first); }), "No es posible anular la factura ya que se realizaron "
                                                          "depósitos de documentos de pago relacionados con esta.");
    expectBooksBalance(db);
}

TEST_F(TicketVoid, ACreditVoidPostsWhollyOrNotAtAll) {
    const QString number = sellOnCredit(2);
    sweepFailures([&] { voidIt(session, number); });
    // Voiding the ticket that opened the loan clears the balance but leaves the instalment as it
    // was.
    EXPECT_EQ(loan(), "0.00|227.00");
    expectBooksBalance(db);
}

TEST_F(TicketVoid, AProductAndANonMembersReceivableAreGivenBack) {
    // A known starting balance, which the product must show again after the sale and the void.
    given("update dededucaso set nmtoprinci = 5000 where cidasociad = '1001' and ccoddeducc = '0002'");
    TicketDraft draft = travel(1);
    draft.payments.push_back({.ccodformpa = "98",
                              .ccodigocaj = "0005",
                              .nmontoreci = 1300,
                              .nmontoapli = 1300,
                              .cdocumento = "0002",
                              .ccodigolin = "0002001"});
    voidIt(session, salvar(session, sale, draft).cnumdocume);
    EXPECT_EQ(value("select nmtoprinci from dededucaso where cidasociad = '1001' and ccoddeducc = '0002'").number(),
              5000);

    // The draft is used again with its one day of travel; customer and payments are replaced, so
    // this sale becomes a receivable of client C-2001.
    draft.customer = *cargar_cliente(session, "C", "C-2001");
    draft.payments = {{.ccodformpa = "99",
                       .ccodigocaj = "0005",
                       .nmontoreci = 1300,
                       .nmontoapli = 1300,
                       .ccodigolin = "01",
                       .nnumepagos = 1,
                       .cfrecupago = "M"}};
    voidIt(session, salvar(session, sale, draft).cnumdocume);
    // The receivable stays on file, annulled and with nothing owed, rather than being deleted.
    EXPECT_THAT(rows("select cestadoact, nsaldoactu from cccreditos where cidcliente = 'C-2001'"), ElementsAre("A|0"));
    expectBooksBalance(db);
}

TEST_F(TicketVoid, TheFormVoidsTheTicketFoundAndPrintsItsVoucher) {
    const QString number = sell("01", 3900);
    // Opening the form brings up the sign-on dialog, so its answer has to be ready before open()
    // is called. The search dialog and the confirmation below are prepared ahead in the same way.
    inDialog("fpfploganu", "{Enter}");
    Form& form = open("fpfpanufac");
    inDialog("busquedas", "{Enter}{Enter}");
    click("cmdBuscar");
    EXPECT_EQ(form["cnumdocume"].text(), number);
    EXPECT_EQ(form["nmontotota"].number(), 3900);
    photograph(form);
    user.willAnswer(Answer::Yes);
    click("cmdAnular");
    EXPECT_THAT(user.told(), ElementsAre("Factura de pasajes anulada satisfactoriamente."));
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports[0].layout, "fpreanufac");
    EXPECT_EQ(value("select cstatdocum from fpdocument").text(), "A");
    // The void has emptied the form, so a second click finds no ticket and asks for no
    // confirmation.
    click("cmdAnular");
    EXPECT_THAT(user.told(), ElementsAre("Debe seleccionar la factura de pasaje a anular."));
}

} // namespace
} // namespace nivar
