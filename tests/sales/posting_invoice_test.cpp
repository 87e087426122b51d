/*
 * Posts whole sales and reads back the rows they leave in the invoice, stock, journal, payment and
 * register tables. A test fills the fixture's draft with sell and pay, posts it with save and
 * compares queried rows with worked amounts; the race copies the draft and posts it with salvar on
 * each workstation's own session. The draft, the till and the database carry over between the
 * steps of a test, so a new sale starts from startNewInvoice or a fresh draft, and the till is
 * loaded again once parameters it read have changed. Failures come from sweepFailures or
 * db.sabotage, and a sale after them shows whether a number or a row was lost.
 */
#include "posting_scenario.h"

#include "base/texts.h"
#include "credit/opening_charges.h"
#include "sales/invoice_number.h"
#include "support/statements_seen.h"

#include <mutex>

namespace nivar {
namespace {

using PostingInvoice = PostingScenario;

TEST_F(PostingInvoice, ACashSaleWritesItsInvoiceStockEntryAndMoney) {
    sell(5, 2);  // 2 × 400.00, no tax, at a cost of 320.00
    sell(17, 1); // 1,400.00 and 13%, at a cost of 1,120.00
    pay("01", 5000);
    const PostedInvoice posted = save();

    EXPECT_EQ(posted.cnumdocume, "000000000000001");
    EXPECT_EQ(posted.entry.cnumasient, "0000000001");
    // The total is 800 + 1,400 × 1.13 = 800 + 1,582 = 2,382. The same figure returns below as the
    // amount applied and as the register's cash, while the 5,000 received stays in nmontoreci and
    // in the entry's debit.
    EXPECT_THAT(rows("select cnumdocume, ctipdocume, nmontotota, ctipasient, cnumasient from fadocument"),
                ElementsAre("000000000000001|CO|2382|FAC|0000000001"));
    EXPECT_THAT(rows("select norden, cnumproduc, ncantidad, npreciotot from fadetadocu order by norden"),
                ElementsAre("1|" + product(5) + "|2|800", "2|" + product(17) + "|1|1582"));
    // Both movements carry the same cllavedocu, VE followed by the invoice's 15 digits, so that
    // key names the sale and not one of its lines. Each product starts with 100 units, which gives
    // 98 and 99 afterwards.
    EXPECT_THAT(rows("select cllavedocu, ctipodocum, ncantidad, nexistante, nexistdesp from inmovinven "
                     "where ctipodocum = 'VE' order by cnumproduc"),
                ElementsAre("VE000000000000001|VE|2|100|98", "VE000000000000001|VE|1|100|99"));
    EXPECT_EQ(value("select cdocusalid from inproducto where cnumproduc = :p", {{"p", product(5)}}).text(),
              "000000000000001");
    // The cash is debited as received and the change is credited apart, so the sides reach 640 +
    // 1,120 + 5,000 = 6,760 and 640 + 800 + 1,120 + 1,400 + 182 + 2,618 = 6,760. The untaxed first
    // product writes no tax line. The lines are compared in order: cost, stock, sale and tax for
    // each product, and the payment last.
    EXPECT_THAT(entryLines(), ElementsAre("5-01-01-001|DB|640|Costo de Mercaderia " + draft.lines[0].cdescprodu,
                                          "1-01-04-001|CR|640|Inventarios " + draft.lines[0].cdescprodu,
                                          "4-01-01-001|CR|800|Ventas de " + draft.lines[0].cdescprodu,
                                          "5-01-01-001|DB|1120|Costo de Mercaderia " + draft.lines[1].cdescprodu,
                                          "1-01-04-001|CR|1120|Inventarios " + draft.lines[1].cdescprodu,
                                          "4-01-01-001|CR|1400|Ventas de " + draft.lines[1].cdescprodu,
                                          "2-01-02-001|CR|182|Impuesto de ventas sobre " + draft.lines[1].cdescprodu,
                                          "1-01-01-001|DB|5000|Efectivo. Factura No. 1",
                                          "1-01-01-001|CR|2618|Vuelto Efectivo. Factura No. 1"));
    EXPECT_THAT(rows("select ccodformpa, nmontoreci, nmontoapli, cestadoact from fapagodocu"),
                ElementsAre("01|5000|2382|N"));
    EXPECT_THAT(rows("select nsaldoefec, nsaldodocu from fasaldocaj where ccodigocaj = '0001' and ccodmoneda = '001'"),
                ElementsAre("2382|0"));
    expectBooksBalance(db);
}

TEST_F(PostingInvoice, ASalePostsWhollyOnceOrNotAtAllAndTheRetryTakesTheSameNumbers) {
    // The order matters to the checks after the loop: the dollar sale comes fourth, so its entry
    // is number 4, and the credit sale is the one that leaves a document of type CR.
    const std::pair<const char*, std::function<void()>> sales[]{
        {"cash", [&] { pay("01", 50000); }},
        {"mixed",
         [&] {
             pay("02", 1000).cdocumento = "CH-1";
             pay("03", 2000).cdocumento = "VOUCHER";
             pay("01", 50000);
         }},
        {"credit",
         [&] {
             forAssociate();
             pay("01", 1000);
             payOnCredit();
         }},
        {"dollar",
         [&] {
             draft.header.ccodmoneda = "002";
             pay("01", 50000);
         }},
    };
    int invoices = 0;
    for (const auto& [kind, payments] : sales) {
        SCOPED_TRACE(kind);
        // The whole draft is replaced, so neither the payments of one kind nor the associate of
        // the credit sale reaches the next. The dollar sale then overrides the currency set here.
        draft = {.header = {.ccodmoneda = "001", .ccodtipcli = "0001", .ccodbodega = "0001"}};
        sell(5, 2);
        sell(17, 1, 10);
        payments();
        PostedInvoice posted;
        // The days of the associate's year default to 360 when they cannot be read.
        sweepFailures([&] { posted = save(); }, {"ndiasxano from asmaestras"});
        // One invoice is counted for each kind, however often its save was made to fail. The
        // numbers equal this count only if the failed attempts gave back what they took: the third
        // kind must post as invoice 3 and entry 3.
        ++invoices;
        EXPECT_EQ(posted.cnumdocume, zeroPadded(invoices, 15));
        EXPECT_EQ(posted.entry.cnumasient, zeroPadded(invoices, 10));
        EXPECT_EQ(value("select count(*) from fadocument").integer(), invoices);
    }
    // The loan's number stands still as well: the credit sale still gets CRED000001 after its
    // failed attempts.
    EXPECT_THAT(rows("select cnumoperac, ctipdocume from fadocument where ctipdocume = 'CR'"),
                ElementsAre("CRED000001|CR"));
    // The fourth entry must hold a single line for the exchange difference, in one or the other of
    // the two accounts, so the check does not depend on the direction of the difference.
    EXPECT_THAT(rows("select cdetalleli from codesgnoapli where cnumasient = '0000000004' and "
                     "ccuentacon in ('6-01-01-002', '4-02-01-002')"),
                ElementsAre("AJUSTE POR DIFERENCIAL CAMBIARIO"));
    expectBooksBalance(db);
}

TEST_F(PostingInvoice, EveryLedgerThatASalePostsRollsBackWithIt) {
    // The client sale draws exactly these 1,000 with form 50. A failed attempt that kept its
    // withdrawal would leave too little for the one after it.
    given("update ccclientes set nmntsalcxp = 1000 where cidcliente = 'C001'");
    // The supplier is owed 500 and the client sale pays 700 with form 05, so the posting has to
    // settle this payable and also place the remaining 200.
    given("insert into cpdocument (cllavedocu, ccodprovee, cnumdocume, ccodmoneda, cstatdocum, nsaldodocu) "
          "values ('A', '0001', 'OLD', '001', 'V', 500)");
    const std::pair<const char*, std::function<void()>> sales[]{
        {"associate",
         [&] {
             forAssociate();
             PaymentLine& deduction = pay("98", 1000);
             deduction.ccodigolin = "0002001";
             deduction.cdocumento = "0001";
             // Held to the available credit, as the payment dialog leaves it, so that the posting checks it again.
             payOnCredit().held = HeldCredit{.available = 200000};
         }},
        {"client",
         [&] {
             forClient();
             pay("50", 1000);
             // Each line is completed before the next call to pay. The references point into the
             // draft's list of payments, and adding to a list may move its elements.
             PaymentLine& supplier = pay("05", 700);
             supplier.ccodigolin = "0001";
             supplier.cdetalleli = "Distribuidora La Cosecha S.A.";
             PaymentLine& credit = pay("99");
             credit.ccodigolin = "01";
             credit.nnumepagos = 2;
         }},
    };
    for (const auto& [kind, payments] : sales) {
        SCOPED_TRACE(kind);
        startNewInvoice();
        // This line states its own figures instead of the product's: 2 × 8,000.00 = 16,000.00, and
        // 2,080.00 is 13% of that. The product number is then replaced on the line that sellAt
        // returns.
        sellAt(1, 2, 8000, 2080, 6000).cnumproduc = "000000000000003";
        sell(17, 1);
        payments();
        sweepFailures([&] { save(); }, {"ndiasxano from asmaestras"});
    }
    // Each of the two sales leaves one payable whose number begins with VE, so a count of 2 shows
    // that no failed attempt left another. The collation makes the comparison independent of the
    // database's language.
    EXPECT_EQ(value("select count(*) from cpdocument where cnumdocume like 'VE%' collate \"C\"").integer(), 2);
    EXPECT_THAT(rows("select cestadoact from cccreditos"), ElementsAre("N"));
    expectBooksBalance(db);
}

TEST_F(PostingInvoice, ASaveThatFailsAfterALoansChargesLeavesNoneOfThem) {
    withQuirk("chargesLoans");
    given("update faparametr set ccobcarcxc = 'S', cctacarcxc = '4-02-01-001', ccobracarg = 'S'");
    given(twoOpeningCharges);
    // The register's settings are read when it is loaded, so this must come after the updates
    // above; the till from the fixture's set-up would still post without them.
    till = loadSalesRegister(session, "0001");
    forAssociate();
    sell(5, 2);
    payOnCredit().nmtocargos = 125;
    pay("01");
    // The charges' routine and the time of day are read under a savepoint: a sale does without them.
    sweepFailures([&] { save(); }, {"ndiasxano from asmaestras", "CalcuCargosFact", "clock_timestamp"});
    // One row with the full 125 means that the failed attempts left no loan behind and that the
    // loan which stayed took the first number.
    EXPECT_THAT(rows("select cnumoperac, nmontocarg from crprestamo"), ElementsAre("CRED000001|125"));
    EXPECT_THAT(rows("select cnumoperac, ccodigocar, nmontocarg from crcargorap"), ElementsAre("CRED000001|2|25"));
    EXPECT_THAT(entryLines(), Contains("4-02-01-001|CR|125|Carg. Adm. 1"));
    expectBooksBalance(db);
}

TEST_F(PostingInvoice, CountersAtZeroGiveOneAndThenMoveOn) {
    given("update faparametr set nnumdocume = 0");
    given("update cotipasien set nconsecuti = 0 where ctipasient = 'FAC'");
    for (const char* number : {"1", "2"}) {
        startNewInvoice();
        sell(5, 1);
        pay("01");
        const PostedInvoice posted = save();
        EXPECT_EQ(posted.cnumdocume, QString(number).rightJustified(15, '0'));
        EXPECT_EQ(posted.entry.cnumasient, QString(number).rightJustified(10, '0'));
    }
    // Zero is read as one, so the sales take 1 and 2. The counter holds the next number to give,
    // which is why it ends at 3 and not at 2.
    EXPECT_THAT(rows("select nnumdocume from faparametr"), ElementsAre("3"));

    // The invoice's number comes with the entry's: when the entry's type has no counter, the sale is refused and
    // gives its number back.
    given("delete from cotipasien where ctipasient = 'FAC'");
    startNewInvoice();
    sell(5, 1);
    pay("01");
    EXPECT_THROW(save(), Refusal);
    EXPECT_THAT(rows("select nnumdocume from faparametr"), ElementsAre("3"));
    EXPECT_THAT(rows("select cnumdocume from fadocument"), ElementsAre("000000000000001", "000000000000002"));
}

// Where each proposed number is reserved, so that no two registers show one, a number reserved already moves the
// register's counter past it, and a number given back is free again.
TEST_F(PostingInvoice, AReservedNumberMovesTheRegistersCounterPastIt) {
    withQuirk("reservesNumbers");
    // With numbering by register the proposals come from facajas.nconsfactu of this register, not
    // from faparametr.nnumdocume, which the sales above move.
    till.usaglobal = InvoiceNumbering::Register;
    till.prp_cmodinumfa = false;
    given("update facajas set nconsfactu = 7 where ccodigocaj = :register", {{"register", till.ccodigocaj}});
    EXPECT_EQ(proposeInvoiceNumber(session, till), "000000000000007");
    // Number 7 is free, so the first proposal reserves it without holding the counter. The second
    // finds 7 reserved and has to move the counter, which accounts for the three requests made
    // while it is held.
    EXPECT_EQ(db.requestsUnderCounters(), 0);
    EXPECT_EQ(proposeInvoiceNumber(session, till), "000000000000008");
    EXPECT_EQ(db.requestsUnderCounters(), 3);
    releaseInvoiceNumber(session, till, "000000000000007");
    // The reservation is stored without leading zeros, although the proposal and the release use
    // the padded form of 15 digits.
    EXPECT_THAT(rows("select cnumfactur from fanumfactu"), ElementsAre("8"));
    // Giving 7 back does not turn the counter back. It rests on 8, the number proposed last, and
    // not on 9.
    EXPECT_THAT(rows("select nconsfactu from facajas where ccodigocaj = '" + till.ccodigocaj + "'"), ElementsAre("8"));
}

TEST_F(PostingInvoice, ASaleWaitingForAProductHoldsNoCounterThatOtherRegistersShare) {
    sell(5, 1);
    sell(17, 1);
    pay("01", 5000);
    // Product 17 is the second line of the sale, so the draft also holds a product that is not
    // being waited for. A counter taken before this wait would stop every register that numbers
    // from it until the product is released.
    expectNoCounterHeldWhileWaitingFor(product(17), [&] { save(); });
    EXPECT_THAT(rows("select cnumdocume, cnumasient from fadocument"), ElementsAre("000000000000001|0000000001"));
}

TEST_F(PostingInvoice, TwoRegistersRaceForTheLastUnitsAndOneIsTold) {
    // Products start with 100 units, so this leaves exactly one for the two registers to compete
    // for. It also takes invoice number 1.
    sell(5, 99);
    pay("01");
    save();

    // The two workstations run at the same time and add to the same lists, so each addition is
    // made under this lock.
    std::mutex lock;
    QStringList refusals;
    QStringList numbers;
    const int sold = race(2, [&](Workstation& at, int number) {
        const SalesRegister own = loadSalesRegister(at.session, number == 0 ? "0001" : "0002");
        // The fixture's draft is read by both workstations and changed by neither; each one works
        // on its own copy.
        InvoiceDraft sale = draft;
        sale.lines = {draft.lines[0]};
        sale.lines[0].ncantidad = 1;
        // With one unit of an untaxed product the line's total is its unit price. The payment
        // below must follow it, or it would still carry the amount of the 99 units.
        sale.lines[0].npreciotot = sale.lines[0].npreciouni;
        sale.payments = {draft.payments[0]};
        sale.payments[0].ccodigocaj = own.ccodigocaj;
        sale.payments[0].nmontoreci = sale.payments[0].nmontoapli = sale.lines[0].npreciotot;
        try {
            const PostedInvoice posted = salvar(at.session, own, sale);
            const std::scoped_lock held(lock);
            numbers += posted.cnumdocume;
        } catch (const Refusal& refusal) {
            const std::scoped_lock held(lock);
            refusals += refusal.message.text;
            // The refusal goes on after it has been noted, because race counts the attempts that
            // end without an exception. Swallowing it here would give 2 sales.
            throw;
        }
    });
    EXPECT_EQ(sold, 1);
    // Number 2 follows the sale of 99 units whichever register wins. The refused sale leaves no
    // gap, since the sale further down gets number 3.
    EXPECT_THAT(numbers, ElementsAre("000000000000002"));
    EXPECT_THAT(refusals, ElementsAre(Mentions("no es suficiente")));
    EXPECT_EQ(
        value("select nexistenci from inexistenc where ccodbodega = '0001' and cnumproduc = :p", {{"p", product(5)}})
            .integer(),
        0);

    startNewInvoice();
    // Product 5 is sold out by now, so the sale that proves the numbering uses another product.
    sell(6, 1);
    pay("01");
    EXPECT_EQ(save().cnumdocume, "000000000000003");
    expectBooksBalance(db);
}

TEST_F(PostingInvoice, AFiveLineCashSaleTakesFewRequests) {
    for (int n : {5, 6, 17, 18, 19})
        sell(n, 2);
    pay("01", 100000);
    // The count is taken after the draft is complete, so what sell and pay ask of the database is
    // not charged to the save.
    const qint64 before = db.requests();
    const StatementsSeen seen(db);
    save();
    const qint64 taken = db.requests() - before;
    // The products' hundred-odd columns, and every other wide row, are read by name.
    EXPECT_THAT(seen.readingEveryColumn(), IsEmpty());
    // Step by step it would take some 150. The period's lock brings the clock, the categories and warehouses bring
    // their accounts, and what the window read when it opened is not read again.
    EXPECT_LE(taken, 32);
    // From the counters to the commit every register's sales wait on this one; the entry's number and the invoice's
    // come in one request, and the lines go with the stock's writes.
    EXPECT_LE(db.requestsUnderCounters(), 10);
    // The stock update and the invoice's lines must appear in the same recorded statement. Sending
    // them apart would cost a further round trip while the counters are held.
    EXPECT_TRUE(std::ranges::any_of(seen.all(), [](const QString& statement) {
        return statement.contains("update inproducto") && statement.contains("insert into fadetadocu");
    }));
    // Once the workstation knows the tables' columns, nothing is read between the lines and the payments, which go
    // with them and the register's balances in one request.
    startNewInvoice();
    sell(5, 1);
    pay("01", 100000);
    // A second recorder keeps the statements of this sale apart from those of the first, which had
    // yet to read the tables' columns.
    const StatementsSeen next(db);
    save();
    // The header, whose number comes with the counters, goes with them too, and so does the entry, so that the commit
    // goes alone: under the counters, the counters, the check of the invoice's number, the lines and the commit.
    EXPECT_TRUE(std::ranges::any_of(next.all(), [](const QString& statement) {
        return statement.contains("insert into fadocument") && statement.contains("update inproducto") &&
               statement.contains("insert into fadetadocu") && statement.contains("insert into fapagodocu") &&
               statement.contains("insert into coasientos") && statement.contains("insert into codesgnoapli") &&
               statement.contains("update fasaldocaj");
    }));
    EXPECT_EQ(db.requestsUnderCounters(), 4);
    expectBooksBalance(db);
}

// A sale of a hundred lines, paid in cash and by cheque, within the sale's limit.
TEST_F(PostingInvoice, AHundredLineSaleKeepsItsLimit) {
    // Products 5 to 104 give a hundred lines with no product repeated, so a hundred product rows
    // are updated and as many stock movements are written.
    for (int n = 5; n < 105; ++n)
        sell(n, 1);
    pay("02", 1000);
    // Cash without an amount covers what the cheque's 1,000 leave unpaid.
    pay("01");
    const PostedInvoice posted = save();
    EXPECT_EQ(value("select count(*) from fadetadocu where cnumdocume = :n", {{"n", posted.cnumdocume}}), 100);
    EXPECT_EQ(value("select count(*) from inmovinven where ctipodocum = 'VE'"), 100);
    expectBooksBalance(db);
}

TEST_F(PostingInvoice, EachWriteThatFailsIsToldInItsOwnStepsWords) {
    sell(5, 2);
    pay("01", 5000);
    // A failure is told from the inside out: the step that failed speaks first, and the step
    // around it adds its sentence after a blank line. The stock's writes happen while the lines
    // are saved, so their message ends with the lines' sentence.
    const QString lines = "No fue posible guardar el detalle de la factura",
                  stock = "Se produjo una inconsistencia actualizando movimientos de inventarios\n\n" + lines;
    // The text {error} is part of the explanation and is compared as it stands, so the expectation
    // does not depend on the wording of the database's own error.
    const QString entry = "{error}\nSe produjo una inconsistencia al incluir del detalle del asiento contable.\n\n"
                          "No fue posible generar el asiento contable";
    const std::pair<const char*, QString> cases[]{
        {"insert into fadocument",
         " No fue posible actualizar la factura.\n\nNo fue posible guardar el encabezado de la factura"},
        {"update inproducto", stock},
        {"insert into inmovinven", stock},
        {"insert into fadetadocu", "No fue posible insertar los datos del detalle de la factura\n\n" + lines},
        {"insert into fapagodocu", "No fue posible guardar las formas de pago"},
        {"update fasaldocaj",
         "No fue posible actualizar el saldo de la caja.\n\nNo fue posible guardar las formas de pago"},
        // The entry's header and lines go with the payments, in the request of the register's balances.
        {"insert into coasientos", entry},
        {"insert into codesgnoapli", entry},
    };
    for (const auto& [failing, said] : cases) {
        SCOPED_TRACE(failing);
        // The write is chosen by its opening words, so a statement that merely mentions the table
        // further on is let through.
        db.sabotage = [&](const QString& statement) { return statement.startsWith(failing); };
        try {
            save();
            ADD_FAILURE() << "The sale was saved";
        } catch (const DbError& error) {
            // An error without an explanation is compared as an empty message, so it fails the
            // expectation instead of ending the test.
            EXPECT_EQ(error.explanation.value_or(Message()).text, said);
        }
        // The predicate refers to this round's variable, so it must be gone before the round ends.
        // Left in place, it would also make the final save fail.
        db.sabotage = nullptr;
    }
    EXPECT_EQ(value("select count(*) from fadocument").integer(), 0);
    // The same draft now posts unchanged, so none of the eight failed attempts spoiled it or left
    // anything in the books that stands in its way.
    save();
    expectBooksBalance(db);
}

TEST_F(PostingInvoice, EveryPaymentFormDebitsItsAccountAndTheBooksBalance) {
    given("insert into faformapag (ccodformpa, cdetformpa, cutilcajas, ccuentacon, ccuentapro) values "
          "('95', 'Bonificación', 'S', '2-01-03-003', '2-01-03-003')");
    given("update ccclientes set nmntsalcxp = 100000 where cidcliente = 'C001'");
    // The supplier's sale pays 1,982 against this payable of 1,000, so it is settled in full and
    // 982 are left over.
    given("insert into cpdocument (cllavedocu, ccodprovee, cnumdocume, ccodmoneda, cstatdocum, nsaldodocu, nmontotota) "
          "values ('FA0000000000000010001', '0001', '1', '001', 'V', 1000, 1000)");
    // In customer, A sells to the associate, C to the client, and a blank leaves the sale without
    // a customer. It matters to form 50, which debits a different account for each of the two.
    struct Case {
        const char* form;
        std::function<void(PaymentLine&)> details;
        const char* debited;
        char customer = ' ';
    };
    const auto none = [](PaymentLine&) {};
    const Case cases[]{
        {"01", none, "1-01-01-001"},
        {"02", [](PaymentLine& line) { line.cdocumento = "CH-77"; }, "1-01-01-001"},
        {"04", [](PaymentLine& line) { line.cdocumento = "V-1"; }, "1-01-01-001"},
        {"42", none, "1-01-01-001"},
        {"51", none, "6-01-01-001"},
        {"77", [](PaymentLine& line) { line.ccuentacon = "6-01-01-004"; }, "6-01-01-004"},
        {"95", none, "2-01-03-003"},
        {"50", none, "1-01-01-001", 'A'},
        {"50", none, "2-01-03-002", 'C'},
        {"98",
         [](PaymentLine& line) {
             line.ccodigolin = "0002001";
             line.cdocumento = "0002";
         },
         "2-01-03-001", 'A'},
        {"99",
         [](PaymentLine& line) {
             line.ccodigolin = "01";
             line.nnumepagos = 2;
             line.cfrecupago = "M";
         },
         "1-01-03-001", 'C'},
        {"05",
         [](PaymentLine& line) {
             line.ccodigolin = "0001";
             line.cdetalleli = "Distribuidora La Cosecha S.A.";
         },
         "2-01-01-001"},
    };
    int invoice = 0;
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.form) + each.customer);
        startNewInvoice();
        // The customer outlasts startNewInvoice, so it is cleared here; otherwise the associate or
        // the client of one case would also buy in the next.
        draft.customer = {};
        if (each.customer == 'A')
            forAssociate();
        if (each.customer == 'C')
            forClient();
        // Every invoice comes to 400 + 1,400 × 1.13 = 1,982, and the balances checked after the
        // loop all move by that amount.
        sell(5, 1);
        sell(17, 1);
        each.details(pay(each.form));
        const PostedInvoice posted = save();
        EXPECT_EQ(posted.cnumdocume, zeroPadded(++invoice, 15));
        // The account left out is the cost of the goods, which every sale debits. What remains are
        // the debits of the payment, and the expected account must be among them.
        EXPECT_THAT(rows("select ccuentacon from codesgnoapli where cnumasient = :entry and ctipomovim = 'DB' and "
                         "ccuentacon <> '5-01-01-001'",
                         {{"entry", posted.entry.cnumasient}}),
                    Contains(each.debited));
        expectBooksBalance(db);
    }
    // The deduction falls from 60,000 to 58,018. The receipt number 10 in its movement is the
    // invoice's, as this form is the tenth case.
    EXPECT_THAT(rows("select nmtoprinci from dededucaso where cidasociad = '1001' and ccoddeducc = '0002'"),
                ElementsAre("58018"));
    EXPECT_THAT(rows("select nnumconsec, nmontomovi, nsaldprinc, cnumrecibo from dehistosoc"),
                ElementsAre("1|1982|58018|10"));
    EXPECT_THAT(rows("select cidcliente, nsaldoactu, nplazo from cccreditos"), ElementsAre("C001|1982|2"));
    // The client's 1,982 over two payments gives two instalments of 991.
    EXPECT_THAT(rows("select ncuotainic from ccplanpago order by dfechafina"), ElementsAre("991", "991"));
    // The old payable is closed at zero, and the excess of 1,000 − 1,982 = −982 stays as a
    // document of its own, named after invoice 12, the last case.
    EXPECT_THAT(rows("select cnumdocume, nsaldodocu, cstatdocum from cpdocument order by cllavedocu"),
                ElementsAre("1|0|C", "SO12|-982|V"));
    EXPECT_THAT(rows("select nmntsalcxp from ccclientes where cidcliente = 'C001'"), ElementsAre("98018"));
}

TEST_F(PostingInvoice, ADollarSaleWithoutAnAccountForTheDifferenceIsRefusedInItsOwnWords) {
    // A sale in currency 002 needs an account for the exchange difference and finds it through
    // this table.
    given("delete from coparamdif");
    draft.header.ccodmoneda = "002";
    sell(17, 1);
    pay("01");
    EXPECT_EQ(refusalOf([&] { save(); }), "No fue posible determinar la cuenta contable para el diferencial "
                                          "cambiario\nNo fue posible incluir el detalle contable del diferencial "
                                          "cambiario.");
    EXPECT_EQ(value("select count(*) from fadocument").integer(), 0);
}

TEST_F(PostingInvoice, OneInstallationChecksTheTotalAgainstItsProductsUnlessTheSaleIsExempt) {
    withQuirk("checksProductAmounts");
    // The line claims 1,500 while the product gives 1,400 × 1.13 = 1,582. The message shows the
    // claimed total first and the calculated one second.
    sell(17, 1).npreciotot = 1500;
    pay("01");
    EXPECT_EQ(refusalOf([&] { save(); }), "El monto total de la factura no coincide con la suma de los montos de cada "
                                          "producto (1500.00 <> 1582.00).\n\nFavor contactar a Dornel Innovación");
    // The same draft, with the same disagreement of 82, is saved once the sale is marked exempt.
    draft.header.vendersinimpuesto = true;
    save();
    EXPECT_EQ(value("select count(*) from fadocument").integer(), 1);
}

TEST_F(PostingInvoice, AnAssociatesBonusAndALoansChargesJoinTheEntry) {
    atInstallation("0033");
    given("update faparametr set nporcentaj = 2");
    // The save takes the parameters as the window read them when it opened.
    till = loadSalesRegister(session, "0001");
    // Nobody pays with form 95 in this test. The bonus takes its two accounts from it: ccuentacon
    // is debited and ccuentapro credited.
    given("insert into faformapag (ccodformpa, cdetformpa, cutilcajas, ccuentacon, ccuentapro) values "
          "('95', 'Bonificación', 'S', '6-01-01-001', '2-01-03-003')");
    given("update asmaestras set cestasocio = '' where cidasociad = '1001'");
    forAssociate();
    sell(9, 1);
    pay("01");
    save();
    // The sale of product 9 comes to 3,000 × 1.13 = 3,390, and 2% of that is 67.80, booked once on
    // each side so that the entry stays balanced.
    EXPECT_THAT(entryLines(), testing::IsSupersetOf({"6-01-01-001|DB|67.8|Bonificación",
                                                     "2-01-03-003|CR|67.8|Provision Por Bonificacion"}));
    expectBooksBalance(db);
}

} // namespace
} // namespace nivar
