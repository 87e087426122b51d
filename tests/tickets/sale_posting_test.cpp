/*
 * Posts ticket drafts built by hand through salvar() and compares the rows they leave: ticket,
 * days, accounting entry, payments, register balances and loans. The fixture opens the sale at
 * register 0005 and fills in customer, route and prices. travel() then has to add the days before
 * pay() or payOnCredit(), which work out their amounts from the draft's total. Many tests change
 * the database between building the draft and saving it, to play what another workstation did
 * meanwhile, so the order of those steps is part of the test.
 */
#include "credit/credit_check.h"
#include "credit/loan_posting.h"
#include "credit/ticket_credit.h"
#include "registers/period.h"
#include "support/books.h"
#include "support/scenario.h"
#include "support/statements_seen.h"
#include "tickets/ticket_posting.h"

#include <latch>
#include <mutex>

namespace nivar {
namespace {

using namespace tickets;

/// A ticket of associate 1001 on route CARSJO at register 0005: 650.00 a trip, at a cost of 500.00.
class TicketPostingTest : public Scenario {
protected:
    TicketPostingTest() {
        // With the counter at zero the first entry posted is 0000000001, the number that
        // entryLines() looks for unless told another.
        given("update cotipasien set nconsecuti = 0 where ctipasient = 'PAS'");
        sale = startTicketSale(session, {"0005", "Pasajes"});
        // The drawer's fund gives the change.
        given("update fpsaldocaj set nsaldoefec = 2000, nmontoinic = 2000 where ccodigocaj = '0005'");
        // The customer is dereferenced unchecked, so associate 1001 has to exist in the sample
        // data.
        draft.customer = *cargar_cliente(session, "A", "1001");
        draft.cidruta = "CARSJO";
        draft.cidempresa = "TRANSVA";
        draft.cdeempresa = "Transportes del Valle S.A.";
        // Price and cost are written straight into the draft and nothing looks them up again, so a
        // test may replace them, as long as it does so before it pays.
        draft.npreciouni = 650;
        draft.ncostounit = 500;
    }

    /// The days from the 29th on, on that schedule, with both trips.
    void travel(int days, const QString& schedule = "DIURNO") {
        // Days are added to those already there, at 1,300.00 each for two trips. A test that
        // builds a second ticket with other days clears the list first.
        for (int day = 0; day < days; ++day)
            draft.days.push_back({QDate(2026, 12, 29).addDays(day), schedule, {}, true, true});
    }

    // Applies at most what the earlier payments leave open, and the rest of the amount received is
    // change. On a ticket of 2,600.00, cash of 2,000.00 is applied whole and a cheque of 1,000.00
    // after it applies 600.00, which leaves 400.00 of change. A form other than 01 is labelled as
    // a cheque and gets a bank.
    void pay(const QString& form, Decimal received, const QString& document = {}) {
        draft.payments.push_back({.ccodformpa = form,
                                  .cdetformpa = form == "01" ? "Efectivo" : "Cheque",
                                  .ccodigocaj = "0005",
                                  .ccodmoneda = "001",
                                  .nmontoreci = received,
                                  .nmontoapli = std::min(received, draft.total() - draft.paid().applied),
                                  .cdocumento = document,
                                  .ccodibanca = form == "01" ? "" : "0001"});
    }

    /// The rest of the ticket on the associate's credit line; on a line that keeps one loan, as line 01 does, quoted
    /// on that loan as it stands, as the payment dialog quotes it.
    void payOnCredit(const QString& line = "01", int payments = 12) {
        draft.payments.push_back({.ccodformpa = "99",
                                  .cdetformpa = "Crédito",
                                  .ccodigocaj = "0005",
                                  .ccodmoneda = "001",
                                  .nmontoreci = draft.total() - draft.paid().applied,
                                  .nmontoapli = draft.total() - draft.paid().applied,
                                  .ccodigolin = line,
                                  .nnumepagos = payments});
        // The reference holds only until the next payment is added, since growing the list may
        // move its elements.
        PaymentLine& credit = draft.payments.back();
        // Only a line that admits a single loan gets a quote. On another line, such as 02 in these
        // tests, `quoted` stays unset and the save accepts that.
        credit.agrupalinea =
            db.value("select nnumcreaut from crcodlinea where ccodigolin = :line", {{"line", line}}).integer() == 1;
        if (credit.agrupalinea)
            credit.quoted =
                QuotedCredit{loanQuotedOn(db, {.associate = "1001", .line = line, .policy = ticketLoans()})};
    }

    // Loans are joined with semicolons in the order of their numbers, so a second loan opened by
    // mistake shows up in a comparison that expects one.
    QString loans() {
        return rows("select cnumoperac || '|' || nmontoapro || '|' || nsaldocred || '|' || ncuotapres || '|' || "
                    "nnumcuotas || '|' || ntasainter || '|' || ccoditaint || '|' || ccomentari from crprestamo "
                    "where cidasociad = '1001' order by cnumoperac")
            .join(';');
    }

    // The lines come in the order they were written, which lets the tests compare a whole entry
    // and not just its parts.
    QStringList entryLines(const QString& number = "0000000001") {
        return rows("select ccuentacon, ctipomovim, nmontomovi, cdetalleli from codesgnoapli where cnumasient = "
                    ":number and ctipasient = 'PAS' order by nidlinea",
                    {{"number", number}});
    }

    // Cash first, then documents, the two balances that a sale paid partly by cheque moves
    // separately.
    QString balances() {
        return rows("select nsaldoefec || '|' || nsaldodocu from fpsaldocaj where ccodigocaj = '0005'").value(0);
    }

    /// Registers 0005 and 0006 save the draft at once. Answers how many saved it, and gives what the others were told.
    int soldAtBothRegisters(QStringList& refusals) {
        given("insert into fpcajas (ccodigocaj, cnombrecaj, ccodigousu) values ('0006', 'Pasajes 2', 'ADMIN')");
        given("insert into fpparacaja (ccodigocaj, ccodmoneda, ccuentacon) values ('0006', '001', '1-01-01-001')");
        // Holds both threads until each has opened its sale and copied the draft, so that the two
        // saves overlap. Both must arrive, because a latch of two waits for as long as one is
        // missing.
        std::latch ready(2);
        std::mutex told;
        return race(2, [&](Workstation& station, int number) {
            TicketSale there = startTicketSale(station.session, {number == 0 ? "0005" : "0006", "Pasajes"});
            // Each thread works on a copy of its own, because the payment lines have to name the
            // register that saves them.
            TicketDraft mine = draft;
            for (PaymentLine& line : mine.payments)
                line.ccodigocaj = there.ccodigocaj;
            ready.arrive_and_wait();
            try {
                salvar(station.session, there, mine);
            } catch (const Refusal& refusal) {
                // Both threads may be refused at the same moment, and they append to one list.
                const std::scoped_lock lock(told);
                refusals += refusal.message.text;
                // Thrown on so that race() does not count this workstation among those that saved.
                throw;
            }
        });
    }

    TicketSale sale;
    TicketDraft draft;
};

TEST_F(TicketPostingTest, ACashSaleWritesItsTicketDaysEntryAndCash) {
    travel(3);
    pay("01", 5000);
    // Has to exist before the save, as it watches the statements sent from here on.
    const StatementsSeen seen(db);
    const PostedTicket posted = salvar(session, sale, draft);
    EXPECT_LE(db.requestsUnderCounters(), 8);
    EXPECT_THAT(seen.readingEveryColumn(), IsEmpty());

    EXPECT_EQ(posted.cnumdocume, "0000000001");
    EXPECT_EQ(posted.entry.cnumasient, "0000000001");
    // Three days of two trips: 6 x 650 = 3,900 for the price and 6 x 500 = 3,000 for the cost.
    EXPECT_THAT(rows("select cnumdocume, ccodigocaj, cidruta, cidempresa, cstatdocum, ctipoclien, cidasociad, "
                     "cidcliente, ccodigousu, nmontotota, ncostotota, ctipasient, cnumasient, npreciouni, ncostounit "
                     "from fpdocument"),
                ElementsAre("0000000001|0005|CARSJO|TRANSVA|N|A|1001||ADMIN|3900|3000|PAS|0000000001|650|500"));
    EXPECT_THAT(
        rows("select to_char(dhoraentra, 'DD HH24:MI'), to_char(dhorasalid, 'DD HH24:MI'), npreciotot, "
             "ncostotota from fpdetadocu order by dfecha"),
        ElementsAre("29 07:00|29 16:00|1300|1000", "30 07:00|30 16:00|1300|1000", "31 07:00|31 16:00|1300|1000"));
    // Both sides add up to 5,000: the carrier's 3,000, the margin of 900 and the change of 1,100
    // against the cash received. The change has a line of its own and is not taken off the cash
    // line.
    EXPECT_THAT(entryLines(), ElementsAre("2-01-01-003|CR|3000|Pasaje No. 0000000001. Cta x Pagar a Transportes del "
                                          "Valle S.A.",
                                          "4-01-01-003|CR|900|Ingresos Pasaje No. 0000000001",
                                          "1-01-01-001|DB|5000|Efectivo. Factura No. 1",
                                          "1-01-01-001|CR|1100|Vuelto Efectivo. Factura No. 1"));
    EXPECT_THAT(rows("select cdescrip01 from coasientos where ctipasient = 'PAS'"),
                ElementsAre("Ventas. Factura de Pasaje No. 0000000001"));
    EXPECT_THAT(rows("select ccodformpa, nmontoreci, nmontoapli, cestadoact from fppagodocu"),
                ElementsAre("01|5000|3900|N"));
    // The fund of 2,000 plus 5,000 received less 1,100 of change.
    EXPECT_EQ(balances(), "5900.00|0.00");
    // The parameter holds the number that the next ticket will take, not the last one used.
    EXPECT_EQ(value("select nnumdocume from fpparametr").integer(), 2);
    expectBooksBalance(db);
}

TEST_F(TicketPostingTest, ASaleOfFiveDaysTakesAFewRequests) {
    travel(5);
    pay("01", draft.total());
    // Read after the draft is built, so that the difference covers the save alone.
    const qint64 before = db.requests();
    salvar(session, sale, draft);
    // The figure that ./bench prints as ticket_sale_statements.
    EXPECT_LE(db.requests() - before, 30);
}

TEST_F(TicketPostingTest, AChequeEntersTheDocumentsAndItsChangeLeavesTheCash) {
    travel(1);
    pay("02", 1700, "4455");
    // Another workstation took cash out meanwhile: the change is checked again under the period's lock.
    given("update fpsaldocaj set nsaldoefec = 300, nmontoinic = 300 where ccodigocaj = '0005'");
    // The ticket is 1,300, so a cheque of 1,700 needs 400 in change, and the drawer now holds 300.
    // The refusal leaves the draft usable, and it is saved below as it stands.
    EXPECT_EQ(refusalOf([&] { salvar(session, sale, draft); }), "El monto del vuelto excede el saldo en efectivo");
    given("update fpsaldocaj set nsaldoefec = 500, nmontoinic = 500 where ccodigocaj = '0005'");
    salvar(session, sale, draft);
    // The cheque goes whole into the documents, while its change comes out of the cash: 500 - 400
    // = 100.
    EXPECT_EQ(balances(), "100.00|1700.00");
    EXPECT_THAT(entryLines(), Contains("1-01-01-001|CR|400|Vuelto Factura No. 1 con Cheque 4455"));
    expectBooksBalance(db);
}

TEST_F(TicketPostingTest, ANightScheduleLeavesTheNextMorning) {
    // Added by hand because travel() always sets both trips. Without the inbound one the entry
    // time is stored as null, and price and cost count a single trip.
    draft.days.push_back({QDate(2026, 12, 29), "NOCHE", {}, false, true});
    pay("01", 650);
    salvar(session, sale, draft);
    EXPECT_THAT(rows("select coalesce(to_char(dhoraentra, 'DD'), 'nula'), to_char(dhorasalid, 'DD HH24:MI'), "
                     "ncostotota from fpdetadocu"),
                ElementsAre("nula|30 06:00|500"));
}

TEST_F(TicketPostingTest, ATicketSoldBelowCostDebitsTheShortfallToTheRoute) {
    // Set before pay(), which reads the total. At 400 against a cost of 500, two trips bring in
    // 800 and owe the carrier 1,000, so the income account is debited 200 where it is usually
    // credited the margin.
    draft.npreciouni = 400;
    travel(1);
    pay("01", 800);
    salvar(session, sale, draft);
    EXPECT_THAT(entryLines(), ElementsAre("2-01-01-003|CR|1000|Pasaje No. 0000000001. Cta x Pagar a Transportes del "
                                          "Valle S.A.",
                                          "4-01-01-003|DB|200|Ingresos Pasaje No. 0000000001",
                                          "1-01-01-001|DB|800|Efectivo. Factura No. 1"));
    expectBooksBalance(db);
}

TEST_F(TicketPostingTest, ANumberThatATicketAlreadyHasIsRefused) {
    // The number is taken in fphdocumen, not in fpdocument, so the check has to cover that table
    // as well.
    given("insert into fphdocumen (cnumdocume, ccodigocaj) values ('0000000007', '0005')");
    given("update fpparametr set nnumdocume = 7");
    travel(1);
    pay("01", 1300);
    EXPECT_TRUE(refusalOf([&] { salvar(session, sale, draft); }).startsWith("El consecutivo de tiquetes 7"));
    EXPECT_FALSE(db.has("fpdocument", {}));
    // The counter still stands at 7: a refused sale does not use up a number.
    EXPECT_EQ(value("select nnumdocume from fpparametr").integer(), 7);
}

TEST_F(TicketPostingTest, ASalePostsWhollyOrNotAtAllAndTheRetryTakesTheSameNumbers) {
    travel(2);
    pay("01", 2000);
    // Cash and cheque together give 400 of change, so the sweep passes through both kinds of
    // payment and the change as well.
    pay("02", 1000, "88");
    PostedTicket posted;
    sweepFailures([&] { posted = salvar(session, sale, draft); });
    // After the failed attempts the numbers are still the first ones, so neither counter had moved
    // until the save went through.
    EXPECT_EQ(posted.cnumdocume, "0000000001");
    EXPECT_EQ(posted.entry.cnumasient, "0000000001");
    expectBooksBalance(db);
}

TEST_F(TicketPostingTest, TwoRegistersSellingAtOnceTakeTwoNumbers) {
    travel(1);
    pay("01", 1300);
    QStringList refusals;
    EXPECT_EQ(soldAtBothRegisters(refusals), 2);
    EXPECT_THAT(refusals, IsEmpty());
    EXPECT_THAT(rows("select cnumdocume from fpdocument order by 1"), ElementsAre("0000000001", "0000000002"));
    expectBooksBalance(db);
}

TEST_F(TicketPostingTest, ACreditOpensALoanAndTheNextSaleExtendsIt) {
    travel(3);
    payOnCredit();
    const PostedTicket first = salvar(session, sale, draft);
    // Line 01 charges 18 % a year on the associate's fortnights: an annuity of 3,900.00 over 12.
    EXPECT_EQ(first.cnumoperac, "CRED000001");
    // 3,900.00 at 0.75 % a fortnight over 12 gives 341.06, kept as 341.00.
    EXPECT_EQ(loans(), "CRED000001|3900.00|3900.00|341.00|12|18.0000|0001|Crédito generado de Factura Pasaje No. 1");
    // The payment's document is the number of the loan it opened, which ties the ticket to the
    // credit.
    EXPECT_THAT(rows("select ccodformpa, cdocumento, nmontoapli from fppagodocu"), ElementsAre("99|CRED000001|3900"));
    EXPECT_THAT(entryLines(), Contains("1-01-03-003|DB|3900|Factura No. 1"));
    EXPECT_THAT(rows("select cdescrip02 from coasientos where ctipasient = 'PAS'"),
                ElementsAre(". Crédito No. CRED000001"));
    expectBooksBalance(db);

    // Two instalments paid: the second ticket's 1,300.00 is spread over the ten that are left, at the loan's rate.
    given("update crprestamo set npagosefec = 2, nsaldocred = 3300, ntasainter = 99");
    // The draft still holds the first ticket, and both helpers add to what is there.
    draft.days.clear();
    draft.payments.clear();
    travel(1);
    // The 3 payments asked for do not count on a loan that is extended: the loan keeps its 12.
    payOnCredit("01", 3);
    const PostedTicket second = salvar(session, sale, draft);
    EXPECT_EQ(second.cnumoperac, "CRED000001");
    // The balance is 3,300.00 + 1,300.00. An instalment of 479.00 is what 4,600.00 gives over ten
    // fortnights at 0.75 %; the 99 put into the row stays there untouched and does not enter into
    // that figure.
    EXPECT_EQ(loans(), "CRED000001|3900.00|4600.00|479.00|12|99.0000|0001|Crédito generado de Factura Pasaje No. 1");
    // An extension is also written as a movement of the loan, with the amount lent, the balance
    // after it and the number of the second ticket's entry.
    EXPECT_THAT(rows("select ccodtipabo, corigmovim, nmontotran, nsaldoactu, cnumrecibo, cobserva01, cnumasient "
                     "from crregitran"),
                ElementsAre("0012|14|1300|4600|FACT000001|Factura No. 2|0000000002"));
    expectBooksBalance(db);
}

TEST_F(TicketPostingTest, ACreditQuotedOnALoanThatHasChangedSinceIsRefusedWithNothingWritten) {
    const QString requote = "Debe calcularse la cuota de nuevo en la forma de pago.";
    travel(3);
    payOnCredit();
    // Carrying no quote, on the line's one loan.
    draft.payments.back().quoted.reset();
    // Taken after the setup and right before the save, so that any difference comes from the
    // refused save. It is taken anew for each case below.
    Table before = businessDigest(db);
    EXPECT_THAT(refusalOf([&] { salvar(session, sale, draft); }), Mentions(requote));
    EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());

    // Quoted as a new loan, which another register's ticket has opened since.
    TicketDraft other = draft;
    // An empty quote says that there was no loan to extend, which is not the same as carrying no
    // quote. Both drafts say so; the first one saved opens the loan and makes the other's quote
    // untrue.
    other.payments.back().quoted = QuotedCredit{};
    draft.payments.back().quoted = QuotedCredit{};
    salvar(session, sale, other);
    before = businessDigest(db);
    EXPECT_THAT(refusalOf([&] { salvar(session, sale, draft); }), Mentions(requote));
    EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());

    // Quoted on that loan, on which an instalment has been paid since.
    const LoanRequest request{.associate = "1001", .line = "01", .policy = ticketLoans()};
    draft.payments.back().quoted = QuotedCredit{loanToExtend(db, request)};
    // Only the count of instalments paid changes and the balance does not, so comparing balances
    // alone would let this quote through.
    given("update crprestamo set npagosefec = 1");
    before = businessDigest(db);
    EXPECT_THAT(refusalOf([&] { salvar(session, sale, draft); }), Mentions(requote));
    EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());

    // Quoting again on the loan as it stands is all that the draft needs to be accepted; the
    // balance goes from 3,900 to 7,800.
    draft.payments.back().quoted = QuotedCredit{loanToExtend(db, request)};
    EXPECT_EQ(salvar(session, sale, draft).cnumoperac, "CRED000001");
    EXPECT_THAT(rows("select nsaldocred from crprestamo"), ElementsAre("7800"));
    expectBooksBalance(db);
}

TEST_F(TicketPostingTest, ACreditQuotedOnALoanThatOwesNothingAnyMoreIsRefusedAlone) {
    travel(3);
    payOnCredit();
    salvar(session, sale, draft);
    const LoanRequest request{.associate = "1001", .line = "01", .policy = ticketLoans()};
    draft.payments.back().quoted = QuotedCredit{loanToExtend(db, request)};
    // Each change alone ends the loan: nothing owed, or the operation marked in coperaanul. The
    // text is compared whole here, so no other refusal may be told along with it.
    for (const char* change : {"nsaldocred = 0", "coperaanul = 'S'"}) {
        SCOPED_TRACE(change);
        given(QString("update crprestamo set ") + change);
        const Table before = businessDigest(db);
        EXPECT_EQ(refusalOf([&] { salvar(session, sale, draft); }),
                  "El crédito del asociado cambió desde que se calculó la cuota. Debe calcularse la cuota de nuevo en "
                  "la forma de pago.");
        EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
        // Puts the loan back as it was quoted, or the second change would be tried on a loan that
        // the first had already ended.
        given("update crprestamo set nsaldocred = 3900, coperaanul = 'N'");
    }
}

TEST_F(TicketPostingTest, OfTwoRegistersThatQuotedOneLoanAtOnceOnlyTheFirstToPostExtendsIt) {
    travel(3);
    payOnCredit();
    salvar(session, sale, draft);
    draft.days.clear();
    draft.payments.clear();
    travel(1);
    payOnCredit();
    const LoanRequest request{.associate = "1001", .line = "01", .policy = ticketLoans()};
    // Read before the race, so that both registers carry the same view of the loan.
    draft.payments.back().quoted = QuotedCredit{loanToExtend(db, request)};
    QStringList refusals;
    EXPECT_EQ(soldAtBothRegisters(refusals), 1);
    EXPECT_THAT(refusals, ElementsAre("El crédito del asociado cambió desde que se calculó la cuota. Debe calcularse "
                                      "la cuota de nuevo en la forma de pago."));
    // 3,900 + 1,300 once; had both tickets extended the loan it would owe 6,500.
    EXPECT_THAT(rows("select nsaldocred from crprestamo"), ElementsAre("5200"));
    expectBooksBalance(db);
}

TEST_F(TicketPostingTest, TheCreditRulesAreHeldAgainInTheSave) {
    travel(1);
    // Lends directly in the table, without a posting. The one balance serves as the amount
    // approved too.
    const auto loanOf = [&](const QString& number, const QString& line, int balance) {
        given("insert into crprestamo (cnumoperac, cidasociad, ccodigolin, nsaldocred, nmontoapro, dfechaform) "
              "values (:number, '1001', :line, :balance, :balance, " +
                  sampleDaySql() + ")",
              {{"number", number}, {"line", line}, {"balance", balance}});
    };
    // `meanwhile` runs between the quote and the save, and `refusal` is the start of the text
    // expected.
    struct Case {
        QString line;
        std::function<void()> meanwhile;
        QString refusal;
    };
    const std::vector<Case> cases{
        {"01", [&] { loanOf("X1", "01", 298700); },
         "El saldo del crédito más el monto de esta factura excede el máximo permitido.\nPuede facturar hasta por un "
         "monto de 1,300.00"},
        {"01", [&] { loanOf("X1", "01", 100), loanOf("X2", "01", 100); },
         "El asociado posee más créditos de los que admite la línea"},
        {"02", [] {}, "El monto del crédito debe estar entre 10,000.00 y 1,000,000.00"},
        {"02",
         [&] {
             // Without this the ticket of 1,300 would stop at the line's minimum and never reach
             // the count of loans. The change lasts for the rest of the loop, which is why the
             // case that needs the minimum comes before this one.
             given("update crcodlinea set nmontomini = 0 where ccodigolin = '02'");
             loanOf("X1", "02", 100), loanOf("X2", "02", 100), loanOf("X3", "02", 100);
         },
         "El número máximo de créditos por persona es 3 y el asociado posee 3 créditos."},
        // A pay frequency of 0 would divide by zero.
        {"01", [&] { given("update asmaestras set ctipoplani = '09' where cidasociad = '1001'"); },
         "El asociado no tiene definida su frecuencia de pago."},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.refusal.toStdString());
        // Only the loans and the pay frequency are put back for each case.
        given("delete from crprestamo");
        given("update asmaestras set ctipoplani = '01' where cidasociad = '1001'");
        draft.payments.clear();
        // Has to come before `meanwhile`, because the draft must carry what the dialog saw before
        // the change.
        payOnCredit(each.line);
        each.meanwhile();
        EXPECT_TRUE(refusalOf([&] { salvar(session, sale, draft); }).startsWith(each.refusal));
        EXPECT_FALSE(db.has("fpdocument", {}));
    }
}

TEST_F(TicketPostingTest, WhatOtherRegistersLentSinceTheDialogLowersTheAvailableCredit) {
    travel(1);
    payOnCredit("02");
    given("update crcodlinea set nmontomini = 0 where ccodigolin = '02'");
    // What the dialog read: 2,000 available with nothing owed. The save takes off what has been
    // lent since, so 800 more owed leaves 1,200, too little for 1,300.
    draft.payments.back().held = HeldCredit{.available = 2000, .owed = 0};
    given("insert into crprestamo (cnumoperac, cidasociad, ccodigolin, nsaldocred, dfechaform) "
          "values ('X1', '1001', '02', 800, " +
          sampleDaySql() + ")");
    EXPECT_TRUE(
        refusalOf([&] { salvar(session, sale, draft); }).startsWith("El monto del crédito excede el disponible"));
    // With 700 owed exactly 1,300 is left, and a credit equal to the amount available is accepted.
    given("update crprestamo set nsaldocred = 700");
    salvar(session, sale, draft);
    EXPECT_EQ(value("select count(*) from crprestamo where cidasociad = '1001'").integer(), 2);
}

TEST_F(TicketPostingTest, ACreditSalePostsWhollyOrNotAtAll) {
    travel(2);
    // Cash covers 1,000 of the 2,600 and the credit the other 1,600, so the sweep also passes
    // through the loan's writes.
    pay("01", 1000);
    payOnCredit();
    PostedTicket posted;
    sweepFailures([&] { posted = salvar(session, sale, draft); });
    EXPECT_EQ(posted.cnumoperac, "CRED000001");
    // One operation number was used in all, so the failed attempts took none.
    EXPECT_EQ(value("select nconsecope from crparametr").integer(), 2);
    expectBooksBalance(db);
}

TEST_F(TicketPostingTest, ADeductionProductAndANonMembersReceivablePay) {
    travel(1);
    given("update dededucaso set nmtoprinci = 1000 where cidasociad = '1001' and ccoddeducc = '0002'");
    // Written by hand, as pay() knows only cash and cheques. `nmtoprinci` carries the product's
    // balance as the dialog read it, and the 1,000 applied would empty it.
    draft.payments.push_back({.ccodformpa = "98",
                              .cdetformpa = "Ahorros",
                              .ccodigocaj = "0005",
                              .ccodmoneda = "001",
                              .nmontoreci = 1000,
                              .nmontoapli = 1000,
                              .cdocumento = "0002",
                              .ccodigolin = "0002001",
                              .nmtoprinci = 1000});
    pay("01", 300);
    // Another register drew on the product since the dialog read it.
    given("update dededucaso set nmtoprinci = 999 where cidasociad = '1001' and ccoddeducc = '0002'");
    // The balance is read again in the save, and one unit less is enough to refuse. Only the first
    // line of the text is compared.
    EXPECT_EQ(refusalOf([&] { salvar(session, sale, draft); }).section('\n', 0, 0),
              "El saldo disponible es menor al monto que desea aplicar");
    given("update dededucaso set nmtoprinci = 1000 where cidasociad = '1001' and ccoddeducc = '0002'");
    salvar(session, sale, draft);
    EXPECT_EQ(value("select nmtoprinci from dededucaso where cidasociad = '1001' and ccoddeducc = '0002'").number(), 0);
    EXPECT_THAT(rows("select ctipomovim, nmontomovi, nsaldprinc, cnumrecibo from dehistosoc where ctipomovim = '0002'"),
                ElementsAre("0002|1000|0|1"));
    EXPECT_THAT(entryLines(), Contains("2-01-03-001|DB|1000|Factura No. 1"));
    expectBooksBalance(db);

    // The draft keeps its day and becomes a ticket of a client who is not an associate: two trips
    // at 900 are the 1,800 of the payment below.
    draft.customer = *cargar_cliente(session, "C", "C-2001");
    draft.npreciouni = 900;
    draft.payments = {{.ccodformpa = "99",
                       .cdetformpa = "Crédito",
                       .ccodigocaj = "0005",
                       .ccodmoneda = "001",
                       .nmontoreci = 1800,
                       .nmontoapli = 1800,
                       .ccodigolin = "01",
                       .nnumepagos = 2,
                       .cfrecupago = "Q"}};
    const PostedTicket posted = salvar(session, sale, draft);
    // No loan is opened for such a client. The debt goes to cccreditos, and the payment's document
    // is the number of that account.
    EXPECT_TRUE(posted.cnumoperac.isEmpty());
    EXPECT_THAT(rows("select cidcliente, nsaldoactu from cccreditos where cidcliente = 'C-2001'"),
                ElementsAre("C-2001|1800"));
    EXPECT_THAT(rows("select cdocumento from fppagodocu where cnumdocume = '0000000002'"),
                ElementsAre(rows("select cctacobrar from cccreditos where cidcliente = 'C-2001'").value(0)));
    // 2,000 + 300 in cash: neither the deduction product nor the receivable passes through the
    // drawer.
    EXPECT_EQ(balances(), "2300.00|0.00");
    expectBooksBalance(db);
}

TEST_F(TicketPostingTest, TheFirstSignOnAfterAClosingOpensWithItsMoney) {
    given("insert into fphsaldoca (ccodigocaj, ccodmoneda, dfeccierre, nsaldoefec, nsaldodocu) "
          "values ('0005', '001', '2026-12-20', 300, 200)");
    // Without the period that the fixture opened, cargar_saldo() has to open one from the last
    // closing.
    given("delete from fpsaldocaj");
    const RegisterPeriod period = cargar_saldo(session, sale);
    EXPECT_EQ(period.balances.cash, 300);
    // Cash and documents are carried over separately, and the opening amount is their sum, 300 +
    // 200.
    EXPECT_THAT(rows("select nsaldoefec, nsaldodocu, nmontoinic from fpsaldocaj"), ElementsAre("300|200|500"));
}

} // namespace
} // namespace nivar
