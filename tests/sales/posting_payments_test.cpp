/*
 * Posts sales under the payment forms that have rules of their own and compares the balances,
 * loans, payables and journal lines with worked amounts. A test first changes the settings in the
 * database, then fills the shared draft, and then saves it or expects its refusal. The races give
 * each thread a copy of the draft and the settings of its own register, and post through salvar.
 * Two tests do without a sale and call the entry check and getplazo directly.
 */
#include "posting_scenario.h"

#include "base/texts.h"
#include "credit/availability.h"
#include "sales/posting/receivables.h"

namespace nivar {
namespace {

class PostingPayments : public PostingScenario {
protected:
    QString saleRefusal() {
        return refusalOf([&] { save(); });
    }
    // Gives cash first and documents second for register 0001 in currency 001, so "-1610|5000"
    // means 1,610 paid out of the cash and 5,000 held in documents.
    QStringList tillBalances() {
        return rows("select nsaldoefec, nsaldodocu from fasaldocaj where ccodigocaj = '0001' and ccodmoneda = '001'");
    }
    /// Sells product 9, CAFÉ MOLIDO, at 3,000.00 and 13%: 3,390.00.
    void sellCoffee() { sell(9, 1); }
};

TEST_F(PostingPayments, CashAndChequeMoveTheirBalancesAndGiveChangeFromTheCash) {
    sellCoffee();
    pay("02", 5000).cdocumento = "CH-9";
    save();
    // The cheque of 5,000 goes whole to the documents, and its change of 5,000 − 3,390 = 1,610
    // leaves the cash, which therefore falls below zero.
    EXPECT_THAT(tillBalances(), ElementsAre("-1610|5000"));
    EXPECT_THAT(entryLines(), Contains("1-01-01-001|DB|5000|Pago Factura No. 1 con Forma 02 CH-9"));
    EXPECT_THAT(entryLines(), Contains("1-01-01-001|CR|1610|Vuelto Factura No. 1 con Forma 02 CH-9"));

    // Where cheques are cash.
    atInstallation("0040");
    startNewInvoice();
    sellCoffee();
    pay("02", 5000);
    save();
    // Here the cheque enters the cash and its change leaves it, a net 3,390: −1,610 + 3,390 =
    // 1,780. The documents keep the 5,000 of the first sale.
    EXPECT_THAT(tillBalances(), ElementsAre("1780|5000"));
    expectBooksBalance(db, {BooksRule::RegisterDocuments});
}

TEST_F(PostingPayments, TheAccountPaymentTakesTheFormsAccountUnlessTheCashierMayChoose) {
    // The cashier asks for 6-01-01-004 each time. It is kept when the form allows a choice, and at
    // installation 0135 even when the form does not; in the first case the form's own account
    // replaces it.
    const std::tuple<const char*, const char*, const char*> cases[]{
        {"N", "0001", "6-01-01-001"}, {"S", "0001", "6-01-01-004"}, {"N", "0135", "6-01-01-004"}};
    int invoice = 0;
    for (const auto& [mayChoose, installation, debited] : cases) {
        given("update faformapag set cpermimodi = :may where ccodformpa = '51'", {{"may", mayChoose}});
        atInstallation(installation);
        startNewInvoice();
        sellCoffee();
        pay("51").ccuentacon = "6-01-01-004";
        const PostedInvoice posted = save();
        ++invoice;
        EXPECT_THAT(
            entryLines(zeroPadded(invoice, 10)),
            Contains(QString(debited) + "|DB|3390|Pago Cuenta Contable. Factura No. " + QString::number(invoice)));
        // The replaced account must also come back in the posted payments, not just stand in the
        // entry, so that whoever uses the result sees the account debited.
        EXPECT_EQ(posted.payments[0].ccuentacon, debited);
    }
    given("update faformapag set ccuentacon = '', cpermimodi = 'N' where ccodformpa = '51'");
    atInstallation("0001");
    startNewInvoice();
    sellCoffee();
    pay("51");
    EXPECT_THAT(saleRefusal(), Mentions("Deben definirse la cuenta contable en el mantenimiento de Definición de "
                                        "Formas de Pago"));
}

TEST_F(PostingPayments, OneInstallationChargesAnAccountPaymentToTheCustomersPurchaseOrder) {
    withQuirk("purchaseOrders");
    given("insert into cpregistpo (cnumordenp, nsaldorden) values ('PO-1', 10000)");
    sellCoffee();
    PaymentLine& payment = pay("51");
    payment.numerorden = "PO-1";
    payment.nsaldorden = 10000;
    save();
    // The order's balance falls by the sale: 10,000 − 3,390 = 6,610. The row in cpordfactu ties
    // the invoice to the order and keeps the balance before and after.
    EXPECT_THAT(rows("select nsaldorden from cpregistpo"), ElementsAre("6610"));
    EXPECT_THAT(rows("select cnumfactur, cnumordenp, nmontofact, nsaldoante, nsaldoactu from cpordfactu"),
                ElementsAre("000000000000001|PO-1|3390|10000|6610"));
}

TEST_F(PostingPayments, ACommissionedCardKeepsTheNetAndBooksCommissionAndRetention) {
    atInstallation("0374");
    given("update faformapag set ccuentacoc = '6-01-01-004', ccuentacor = '1-01-03-004', nporcencom = 3.5, "
          "nporcenret = 1.25 where ccodformpa = '04'");
    InvoiceLine& line = sell(5, 1);
    // On 12,345.67 both percentages fall between cents: 3.5% is 432.09845, booked as 432.10, and
    // 1.25% is 154.320875, booked as 154.32. Together they are 586.42, which leaves 11,759.25 for
    // the card's own line.
    line.npreciouni = line.npreciotot = 12345.67_d;
    pay("04").cdocumento = "V-5";
    save();
    EXPECT_THAT(rows("select nmontoreci, nmontoapli, nmontcomre from fapagodocu"),
                ElementsAre("11759.25|11759.25|586.42"));
    EXPECT_THAT(
        entryLines(),
        testing::IsSupersetOf({"1-01-01-001|DB|11759.25|Pago Factura No. 1 con Forma 04 V-5",
                               "6-01-01-004|DB|432.1|Pago Comisión de operador uso de tarjeta en Factura No. 1",
                               "1-01-03-004|DB|154.32|Pago retención de impuestos uso de tarjeta en Factura No. 1"}));
    // The documents hold the net amount, which is what the row keeps as received.
    EXPECT_THAT(tillBalances(), ElementsAre("0|11759.25"));
    expectBooksBalance(db);
}

TEST_F(PostingPayments, BalancesInFavourAndDeductionsAreDrawnOnlyWhileTheyCoverThePayment) {
    // The sale of 3,390 is 390 more than this balance.
    given("update ccclientes set nmntsalcxp = 3000 where cidcliente = 'C001'");
    forClient();
    sellCoffee();
    pay("50");
    EXPECT_THAT(saleRefusal(), Mentions("El saldo a favor del cliente no cubre el monto del pago."));

    // One cent less than the sale, so the comparison has to be exact and may not allow for
    // rounding.
    given("update dededucaso set nmtoprinci = 3389.99 where cidasociad = '1001' and ccoddeducc = '0002'");
    forAssociate();
    // A refused save leaves the draft as it was. The coffee stays for the next attempt, but the
    // payment in favour must go before the deduction is added.
    draft.payments.clear();
    PaymentLine& deduction = pay("98");
    deduction.ccodigolin = "0002001";
    deduction.cdocumento = "0002";
    EXPECT_THAT(saleRefusal(), Mentions("no cubre el monto aplicado"));
    deduction.cdocumento = "0009";
    // The balance now covers the sale, so the unknown movement type is what is left to refuse.
    given("update dededucaso set nmtoprinci = 5000 where cidasociad = '1001' and ccoddeducc = '0002'");
    EXPECT_THAT(saleRefusal(), Mentions("No existe el tipo de movimiento 0009"));
    EXPECT_EQ(value("select count(*) from fadocument").integer(), 0);
}

TEST_F(PostingPayments, DeductionTypesWithoutTheirOwnCounterShareOne) {
    forAssociate();
    for (int invoice = 1; invoice <= 2; ++invoice) {
        startNewInvoice();
        sellCoffee();
        PaymentLine& deduction = pay("98", 1000);
        deduction.ccodigolin = "0002001";
        deduction.cdocumento = "0001";
        // Cash covers the 2,390 that the deduction of 1,000 leaves of each invoice.
        pay("01");
        save();
    }
    EXPECT_THAT(rows("select nnumconsec, ctipomovim from dehistosoc order by nnumconsec"),
                ElementsAre("1|0001", "2|0001"));
    // The two movements took 1 and 2 from the shared counter, which holds the next number to give.
    EXPECT_THAT(rows("select nconsecut1 from deparamgen"), ElementsAre("3"));
}

TEST_F(PostingPayments, EachCreditLinePostsItsOwnLoanAndTheEntryNamesThem) {
    forAssociate();
    sell(9, 10);
    payOnCredit(10000);
    payOnCredit({}, 12, "02").nuevo_credito = true;
    const PostedInvoice posted = save();
    EXPECT_THAT(rows("select ccodformpa, cdocumento, ccodigolin, nmontoapli from fapagodocu"),
                ElementsAre("99|CRED000001|01|10000", "99|CRED000002|02|23900"));
    // With a single credit the invoice's header names the loan. With two it names neither a loan
    // nor a line, and the payment rows and the entry's description carry both numbers.
    EXPECT_THAT(rows("select coalesce(cnumoperac, ''), ccodigolin from fadocument"), ElementsAre("|"));
    EXPECT_THAT(rows("select cdescrip02 from coasientos"),
                ElementsAre("Crédito No. CRED000001 Crédito No. CRED000002"));
    EXPECT_THAT(rows("select cnumoperac, nmontoapro from crprestamo order by cnumoperac"),
                ElementsAre("CRED000001|10000", "CRED000002|23900"));
    EXPECT_EQ(posted.print.vlcn_numpagos, "12");
    expectBooksBalance(db);
}

TEST_F(PostingPayments, TwoRegistersSellingToOneAssociateLoseNoAmountAndShareNoNumber) {
    // On a line that keeps more than one loan, whose credits are held to no quote, both extend the loan.
    given("update crcodlinea set nnumcreaut = 2 where ccodigolin = '01'");
    forAssociate();
    sellCoffee();
    payOnCredit();
    save();
    const int sold = race(2, [&](Workstation& at, int number) {
        const SalesRegister own = loadSalesRegister(at.session, number == 0 ? "0001" : "0002");
        InvoiceDraft sale = draft;
        sale.payments[0].ccodigocaj = own.ccodigocaj;
        // The loan opened by the sale above must be extended, so the copy is told not to open
        // another.
        sale.payments[0].nuevo_credito = false;
        salvar(at.session, own, sale);
    });
    EXPECT_EQ(sold, 2);
    // Three sales of 3,390 make 10,170 on one loan. If the racing sales had both started from the
    // same balance, one of the amounts would be missing.
    EXPECT_THAT(rows("select cnumoperac, nsaldocred from crprestamo"), ElementsAre("CRED000001|10170"));
    // The sale that opened the loan has no receipt here; the two that extended it take one number
    // each.
    EXPECT_THAT(rows("select cnumrecibo from crregitran order by cnumrecibo"), ElementsAre("FACT000001", "FACT000002"));
    expectBooksBalance(db);
}

TEST_F(PostingPayments, RegistersDrawingOnBalancesInFavourAtOnceNumberTheirMovementsApart) {
    // Registers with numbers and entry types of their own share no counter, so their sales run side by side.
    given("insert into cotipasien (ctipasient, cdesasien, cutilconta, nconsecuti) values ('FA2', 'Caja 2', 'S', 1)");
    given("update facajas set ctipasifac = 'FA2' where ccodigocaj = '0002'");
    given("update faparametr set cmantipoas = 'S'");
    given("update faparacaja set cconsgener = 'C'");
    given("update ccclientes set nmntsalcxp = 100000");
    std::vector<InvoiceDraft> sales;
    // The clients and the products differ, so neither a customer's balance nor a product's stock
    // makes one register wait for the other.
    for (const auto& [client, product] : {std::pair{"C001", 9}, std::pair{"C002", 10}}) {
        startNewInvoice();
        forClient(client);
        sell(product, 1);
        pay("50");
        // Both drafts are built before the race, since the fixture has just one draft to build
        // them in.
        sales.push_back(draft);
    }
    const int sold = race(2, [&](Workstation& at, int number) {
        const SalesRegister own = loadSalesRegister(at.session, number == 0 ? "0001" : "0002");
        InvoiceDraft sale = sales[std::size_t(number)];
        sale.payments[0].ccodigocaj = own.ccodigocaj;
        for (int round = 0; round < 10; ++round)
            salvar(at.session, own, sale);
    });
    EXPECT_EQ(sold, 2);
    // Two registers with ten rounds each make 20 movements, and 20 distinct numbers mean that none
    // was given twice.
    EXPECT_THAT(rows("select count(distinct nnumconsec), count(*) from cctranscxp"), ElementsAre("20|20"));
    expectBooksBalance(db);
}

TEST_F(PostingPayments, ACreditThatAnotherRegisterHasLeftWithoutRoomIsRefusedAndLeavesNothing) {
    // Both registers' dialogs held a credit of 150,000 to the 200,000 that the associate had.
    forAssociate();
    sellAt(13, 1, 150000, 0, 100000);
    payOnCredit().held = HeldCredit{.available = calcular_disponible(session, "1001", "01")};
    ASSERT_EQ(draft.payments[0].held->available, 200000);
    // The copy keeps the credit as it was quoted before the first sale, so the second attempt
    // stands for a register whose dialog saw the same 200,000.
    const InvoiceDraft accepted = draft;
    save();

    const Table before = businessDigest(db);
    draft = accepted;
    // After the first sale 50,000 of the credit are left. The quote in the draft would still allow
    // 150,000, so the refusal must come from checking the credit again during the posting.
    EXPECT_EQ(saleRefusal(), "El monto del crédito excede el disponible.\n\nNo fue posible guardar las formas de pago");
    EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
    // What is left still fits.
    draft.lines[0].npreciouni = draft.lines[0].npreciotot = draft.payments[0].nmontoreci =
        draft.payments[0].nmontoapli = 50000;
    // The credit's amount has changed since it was quoted, so its terms are worked out again
    // before the save.
    requoteCredits();
    save();
    // The 50,000 are exactly what was left, so a credit may use the available amount to the last
    // cent.
    EXPECT_THAT(rows("select nsaldocred from crprestamo"), ElementsAre("200000"));
    expectBooksBalance(db);
}

TEST_F(PostingPayments, RegistersLendingToOneAssociateAtOnceStayWithinTheAvailableCredit) {
    // On a line that keeps a loan for each purchase, held to no quote, every register lends what the credit allows.
    given("update crcodlinea set nnumcreaut = 4 where ccodigolin = '01'");
    forAssociate();
    sellAt(13, 1, 80000, 0, 50000);
    payOnCredit().held = HeldCredit{.available = 200000};
    for (int run = 0; run < 3; ++run) {
        // Without this the loans of one run would use up the credit of the next: 160,000 lent
        // leave 40,000, too little for a single sale.
        given("delete from crprestamo");
        const int sold = race(4, [&](Workstation& at, int number) {
            const SalesRegister own = loadSalesRegister(at.session, number % 2 == 0 ? "0001" : "0002");
            InvoiceDraft sale = draft;
            sale.payments[0].ccodigocaj = own.ccodigocaj;
            salvar(at.session, own, sale);
        });
        // Two loans of 80,000 fit in 200,000 and a third would make 240,000. Which two of the four
        // sales succeed does not matter.
        EXPECT_EQ(sold, 2);
        EXPECT_THAT(rows("select sum(nsaldocred) from crprestamo"), ElementsAre("160000"));
    }
}

TEST_F(PostingPayments, ASupplierPaymentSettlesTheOldestPayablesFirstAndKeepsTheExcess) {
    given("insert into cpdocument (cllavedocu, ccodprovee, cnumdocume, ccodmoneda, cstatdocum, nsaldodocu, dfechdocum, "
          "dfechapago, nfrecupago) values "
          "('A', '0001', 'OLD', '001', 'V', 100, '2026-01-01', '2026-02-01', 30), "
          "('B', '0001', 'NEW', '001', 'P', 80, '2026-02-01', null, 0)");
    given("update cpparametr set nconotadeb = 0, nconspagos = 0");
    InvoiceLine& line = sell(5, 1);
    line.npreciouni = line.npreciotot = 150;
    PaymentLine& payment = pay("05");
    payment.ccodigolin = "0001";
    payment.cdetalleli = "Distribuidora La Cosecha S.A.";
    save();
    // The 150 paid first close A, the older payable, with 100. The other 50 go to B, which keeps
    // 80 − 50 = 30 and its state P.
    EXPECT_THAT(rows("select cllavedocu, nsaldodocu, cstatdocum, ntotapagos from cpdocument order by cllavedocu"),
                ElementsAre("A|0|C|1", "B|30|P|1"));
    EXPECT_THAT(rows("select cllavedocu, nnumdocume, nconspagos, nmontoapli, nsaldoactu from cppagosapl "
                     "order by nnumdocume"),
                ElementsAre("A|0|0|100|0", "B|1|0|50|30"));
    // These counters also hold the next number, but zero is given out as it stands, unlike the
    // invoice's. The two notes took 0 and 1, and the one payment they share took 0.
    EXPECT_THAT(rows("select nconotadeb, nconspagos from cpparametr"), ElementsAre("2|1"));
    EXPECT_THAT(entryLines(), testing::IsSupersetOf({"2-01-01-001|DB|100|ND cancelacion retenciones en facturacion. "
                                                     "Cuenta por pagar OLD",
                                                     "2-01-01-001|DB|50|ND cancelacion retenciones en facturacion. "
                                                     "Cuenta por pagar NEW"}));
    expectBooksBalance(db);
}

TEST_F(PostingPayments, AClientsCreditBecomesAReceivableWithItsPlan) {
    forClient();
    draft.header.cnotadocum = "Pedido de la semana";
    sellCoffee();
    PaymentLine& credit = pay("99");
    credit.ccodigolin = "01";
    credit.nnumepagos = 3;
    credit.cfrecupago = "Q";
    const PostedInvoice posted = save();
    // The receivable's number is written back into the payment, as a loan's number is.
    EXPECT_EQ(posted.payments[0].cdocumento, "1");
    EXPECT_THAT(rows("select cctacobrar, nsaldoactu, nplazo, cobservaci, cnumasient from cccreditos"),
                ElementsAre("1|3390|3|Cuenta generada por compra de factura 1, Pedido de la semana|0000000001"));
    // The 3,390 are split into three instalments of 1,130, and the frequency Q sets them 15 days
    // apart, counted from the day of the sale.
    EXPECT_THAT(rows("select ncuotainic, dfechafina - " + sampleDaySql() + " from ccplanpago order by dfechafina"),
                ElementsAre("1130|15", "1130|30", "1130|45"));
    EXPECT_THAT(entryLines(), Contains("1-01-03-001|DB|3390|Factura No. 1"));

    Transaction transaction(db);
    Creditos(session).anular_credito("C001", "1");
    transaction.commit();
    // Annulling keeps the receivable with state A and no balance, while the rows of its plan are
    // deleted.
    EXPECT_THAT(rows("select cestadoact, nsaldoactu from cccreditos"), ElementsAre("A|0"));
    EXPECT_EQ(value("select count(*) from ccplanpago").integer(), 0);
}

TEST_F(PostingPayments, TheEntryCheckSumsTheLinesWrittenSoFar) {
    const EntryKey entry{"FAC", "0000000099"};
    Transaction transaction(db);
    // An entry without lines yet passes the check, as zero equals zero.
    verificar_asiento(db, entry);
    JournalLines lines;
    lines.debit("1-01-01-001", 100);
    // One cent short of the debit, which is enough for the entry to be refused.
    lines.credit("4-01-01-001", 99.99_d);
    writeEntryLines(db, entry, lines);
    EXPECT_THAT(refusalOf([&] { verificar_asiento(db, entry); }), Mentions("el asiento contable está descuadrado"));
}

TEST_F(PostingPayments, AProcedureOfTheDatabaseMovesTheBalancesOfAClientsCredit) {
    // The function adds its fifth argument to the documents, and does so just when the second is
    // 99 and the fourth is C. The balance therefore moves only if the sale passes its arguments in
    // this order.
    given("create function Usp_Gen_Raziz_FactActSaldoCaj_Filter(varchar, varchar, varchar, varchar, numeric) "
          "returns integer language sql as 'update fasaldocaj set nsaldodocu = nsaldodocu + $5 "
          "where ccodigocaj = $1 and ccodmoneda = $3 and $2 = ''99'' and $4 = ''C'' returning 1'");
    forClient();
    sellCoffee();
    PaymentLine& credit = pay("99");
    credit.ccodigolin = "01";
    credit.nnumepagos = 1;
    save();
    EXPECT_THAT(tillBalances(), ElementsAre("0|3390"));
}

TEST(PostingTerm, getplazoCountsTheInstalmentsOfEachMethod) {
    struct Case {
        Decimal amount, rate, instalment;
        const char* method;
        int count;
        const char* message;
    };
    // At 12% a year, 30 of 360 days cost 1%, so 1,000 owe 10 of interest in the first period. An
    // instalment of 10 or less never reduces the debt, hence −1. Without interest the count is
    // rounded up: 100 / 30 gives 4 and 90 / 30 gives 3.
    const Case cases[]{
        {100, 0, 30, "ST", 4, ""},
        {90, 0, 30, "ST", 3, ""},
        {100, 0, 25, "CN", 4, ""},
        {100, 0, 30, "CN", 4, ""},
        {1000, 12, 100, "CN", 11, ""},
        {1000, 12, 10, "CN", -1, "La cuota es muy pequeña para este monto."},
        {1000, 12, 9, "CN", -1, "La cuota es muy pequeña para este monto."},
        {1000, 12, 100, "CF", 11, ""},
        {1000, 12, 10.01_d, "CF", -1, ""},
        {1000, 12, 100, "CD", -1, "Cuando el tipo de cuota de la línea es descendente debe incluir el plazo.."},
        {1000, 12, 100, "", 0, ""},
        {0, 12, 100, "ST", 0, ""},
        {0, 12, 100, "CN", 0, ""},
        {0, 12, 100, "CF", 0, ""},
    };
    for (const Case& each : cases) {
        // A fresh message for each case keeps the text of one refusal from reaching the next. A
        // count of −1 can come without a message, so the count is what tells of failure.
        QString message;
        EXPECT_EQ(getplazo(each.amount, each.rate, each.instalment, 360, 30, each.method, &message), each.count)
            << each.method << " " << each.instalment.toString().toStdString();
        EXPECT_EQ(message, each.message);
    }
}

} // namespace
} // namespace nivar
