/*
 * Carries an invoice from its start through lines, payment, save and print to the next one, and
 * checks what is refused on the way. pressNewOrSave is the hinge: it starts an invoice when none
 * is under entry and otherwise saves the current one. The fixture stands in for the surroundings:
 * payment answers the payment request, saveFailure and quoteStale turn a save down, and saved,
 * prints and mails record what was handed over. Further tests look at parts used by the cycle:
 * totals, balances per currency, the journal entry counter and the display of a stored invoice.
 */
#include "entry_scenario.h"
#include "sales/entry/entry_services.h"
#include "sales/invoice_number.h"

namespace nivar {
namespace {

class InvoiceCycle : public EntryScenario {
protected:
    /// One line of product 1 at 1000 under entry.
    void oneLine(Decimal quantity = 1) {
        entry().pressNewLine();
        entry().enterCode(product(1));
        entry().enterQuantity(quantity);
        // The second press finishes the line. It leaves no empty line that would count, since the
        // saving tests find exactly one.
        entry().pressNewLine();
    }
};

TEST_F(InvoiceCycle, StartsAnInvoiceWithItsNumberAndACashSale) {
    InvoiceEntry& entry = signOn();
    entry.pressNewOrSave();
    EXPECT_TRUE(entry.entering());
    EXPECT_FALSE(entry.mayClose());
    // The number is proposed anew after the start and is still the same, so starting an invoice
    // does not use it up.
    EXPECT_EQ(entry.draft().header.cnumdocume, proposeInvoiceNumber(session, entry.till()));
    EXPECT_EQ(entry.draft().customer.cnombrecli, "VENTA DE CONTADO");
    EXPECT_EQ(entry.draft().header.ccodvendor, "ADMIN");
    EXPECT_EQ(entry.draft().header.ccodtipcli, "0001");
    // The cursor is asked to go to the customer's identifier, the first thing to enter.
    EXPECT_EQ(entry.takeFocusRequest(), "cidasociad");
}

TEST_F(InvoiceCycle, AsksWhetherTheSaleIsExempt) {
    given("update facajas set cimpuestos = 'S', cautosave = 'N'");
    // The answer has to be ready before pressNewOrSave, which asks the question while it starts
    // the invoice.
    user.willAnswer(Answer::Yes);
    signOn().pressNewOrSave();
    EXPECT_TRUE(entry().draft().header.vendersinimpuesto);
    entry().pressNewLine();
    entry().enterCode(product(9));
    // With the sale exempt, the line's total is 3000 and contains no tax.
    EXPECT_EQ(entry().line().npreciotot, 3000);
    EXPECT_EQ(entry().line().nimpuestos, 0);
}

TEST_F(InvoiceCycle, RefusesAnInvoiceThatIsNotReady) {
    startManual();
    // The refusals appear one at a time. Each step below removes the cause of the last one or adds
    // a new one, so the order of the steps matters.
    EXPECT_EQ(refusalOf([&] { entry().pressNewOrSave(); }), "No se ha incluido ningún producto en la factura");
    oneLine();
    EXPECT_EQ(refusalOf([&] { entry().pressNewOrSave(); }), "No se ha incluído el pago de la factura");
    payment = [](const PaymentRequest&) {
        // 1500 is applied to a sale of 1000, which is more than there is to collect.
        return PaymentLine{.ccodformpa = "01", .nmontoreci = 1500, .nmontoapli = 1500};
    };
    entry().pressPay();
    EXPECT_EQ(refusalOf([&] { entry().pressNewOrSave(); }), "El monto pagado excede el monto a cobrar");
    payment = {};
    entry().pressPay();
    // 5000 received for a sale of 1000 leaves 4000 to give back.
    payCash(Decimal(5000));
    // The change is more than the register holds in cash.
    EXPECT_EQ(refusalOf([&] { entry().pressNewOrSave(); }), "El monto del vuelto excede el saldo en efectivo");
    // The payment of 5000 still stands, yet the refusal is now about the name: the name is checked
    // before the change.
    entry().setCustomerName("");
    EXPECT_EQ(refusalOf([&] { entry().pressNewOrSave(); }), "No se ha definido el nombre del cliente");
    // saved also records attempts that fail, so an empty list means that all these refusals came
    // before the save was reached.
    EXPECT_THAT(saved, IsEmpty());
}

TEST_F(InvoiceCycle, ACreditNeedsACustomer) {
    startManual();
    oneLine();
    // creditSale() refuses at once without a customer. A credit chosen in the payment dialog gets
    // as far as the save and is stopped there.
    EXPECT_EQ(refusalOf([&] { entry().creditSale(); }), "Debe seleccionar el cliente para realizar el crédito");
    payment = [](const PaymentRequest& request) {
        return PaymentLine{.ccodformpa = "99", .nmontoreci = request.nmontotota, .nmontoapli = request.nmontotota};
    };
    entry().pressPay();
    EXPECT_EQ(refusalOf([&] { entry().pressNewOrSave(); }), "No se ha incluído el código del cliente.");
    // Entering the customer now keeps the line and the payment, so the same invoice can be saved
    // without paying again.
    entry().enterCustomer("1001");
    entry().pressNewOrSave();
    ASSERT_EQ(saved.size(), 1);
    // The payment form 99 is what makes the document a credit.
    EXPECT_EQ(saved[0].ctipdocume(), "CR");
    EXPECT_EQ(saved[0].customer.cidasociad, "1001");
}

TEST_F(InvoiceCycle, SavesPrintsAndStartsTheNext) {
    startManual();
    entry().enterCustomer("1001");
    oneLine(2);
    payCash();
    entry().pressNewOrSave();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].customer.cidasociad, "1001");
    EXPECT_EQ(saved[0].lines.size(), 1);
    // Two units at 1000 each.
    EXPECT_EQ(saved[0].calcular_totales().nmontotota, 2000);
    EXPECT_EQ(prints.size(), 1);
    EXPECT_THAT(mails, IsEmpty()) << "The register does not mail its invoices";
    EXPECT_THAT(user.notices, Contains("Factura guardada satisfactoriamente... "));
    // The next invoice is under entry, empty.
    EXPECT_TRUE(entry().entering());
    EXPECT_THAT(entry().draft().lines, IsEmpty());
    EXPECT_THAT(entry().draft().payments, IsEmpty());
    EXPECT_EQ(entry().draft().customer.cnombrecli, "VENTA DE CONTADO");
}

TEST_F(InvoiceCycle, ARegisterThatMailsItsInvoicesMailsEachSavedOneAfterItsPrint) {
    given("update faparametr set cenvfactur = 'S'");
    startManual();
    oneLine();
    payCash();
    // Read before the save, because afterwards the draft is already the next invoice with its own
    // number.
    const QString number = entry().draft().header.cnumdocume;
    entry().pressNewOrSave();
    ASSERT_EQ(prints.size(), 1);
    EXPECT_FALSE(prints[0].reprint);
    EXPECT_EQ(mails, QStringList{number});
}

TEST_F(InvoiceCycle, AFailedSaveKeepsTheInvoiceForASecondTry) {
    startManual();
    oneLine();
    payCash();
    saveFailure = "No fue posible guardar la factura";
    EXPECT_EQ(refusalOf([&] { entry().pressNewOrSave(); }), "No fue posible guardar la factura");
    EXPECT_TRUE(entry().entering());
    EXPECT_EQ(entry().draft().lines.size(), 1);
    EXPECT_EQ(entry().draft().payments.size(), 1);
    saveFailure.reset();
    entry().pressNewOrSave();
    // Both attempts are recorded, the failed one first. They carry the same number, so a second
    // try does not skip one.
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0].header.cnumdocume, saved[1].header.cnumdocume);
}

TEST_F(InvoiceCycle, ACreditRefusedForItsQuoteIsToldAloneAndThePaymentDialogOpensOnIt) {
    startManual();
    oneLine();
    payCash();
    payment = nullptr;
    // payCash() has left its own request in the list; without clearing it, the dialog opened by
    // the refused save could not be counted alone.
    requests.clear();
    quoteStale = true;
    // No refusalOf here: this refusal does not come out as an error. It is told to the user, and
    // the payment dialog follows.
    entry().pressNewOrSave();
    EXPECT_THAT(user.told(),
                ElementsAre("El crédito del asociado cambió desde que se calculó la cuota. Debe calcularse "
                            "la cuota de nuevo en la forma de pago."));
    ASSERT_EQ(requests.size(), 1u) << "the payment dialog opens on the sale's payments";
    EXPECT_EQ(requests[0].lines.size(), 1u);
    EXPECT_TRUE(entry().entering());
    quoteStale = false;
    entry().pressNewOrSave();
    EXPECT_EQ(saved.size(), 2u);
    // The dialog was opened with no answer set, and the earlier payment is still there for the
    // second save.
    EXPECT_FALSE(saved.back().payments.empty());
}

TEST_F(InvoiceCycle, PrintsOnceAsNewWhateverTheInstallationPrintsAfterASave) {
    // The copies, questions and printer of each installation are the print's own.
    startManual();
    for (const char* installation : {"1619", "0143", "0200", "0001"}) {
        atInstallation(installation);
        // No new start is needed in the loop, because each save leaves the next invoice under
        // entry.
        oneLine();
        payCash();
        // Cleared for each installation, so that the count of 1 belongs to this save.
        prints.clear();
        entry().pressNewOrSave();
        ASSERT_EQ(prints.size(), 1) << installation;
        EXPECT_FALSE(prints[0].reprint);
    }
    EXPECT_THAT(user.questions, IsEmpty());
}

TEST_F(InvoiceCycle, AddsUpTheLinesAndThePayments) {
    InvoiceDraft draft;
    draft.lines = {{.ncantidad = 2,
                    .npreciouni = 10,
                    .nmtoimpues = Decimal::parse(u"2.60").value(),
                    .npreciotot = Decimal::parse(u"22.60").value()},
                   {.ncantidad = 1,
                    .npreciouni = 5,
                    .nmontodesc = Decimal::parse(u"0.50").value(),
                    .nmtoimpues = Decimal::parse(u"0.59").value(),
                    .npreciotot = Decimal::parse(u"5.09").value()}};
    draft.payments = {{.ccodformpa = "01", .nmontoreci = 30, .nmontoapli = Decimal::parse(u"27.69").value()}};
    // Net is before the discount: 2 x 10 + 1 x 5 = 25. The tax is 2.60 + 0.59 = 3.19 and the total
    // 22.60 + 5.09 = 27.69, which equals 25 - 0.50 + 3.19. The change is what was received less
    // the total, 30 - 27.69 = 2.31.
    const InvoiceTotals totals = draft.calcular_totales();
    EXPECT_EQ(totals.nmontoneto, 25);
    EXPECT_EQ(totals.nmontodesc, Decimal::parse(u"0.50").value());
    EXPECT_EQ(totals.nmontoimpu, Decimal::parse(u"3.19").value());
    EXPECT_EQ(totals.nmontotota, Decimal::parse(u"27.69").value());
    EXPECT_EQ(totals.nmontovuel, Decimal::parse(u"2.31").value());
}

TEST_F(InvoiceCycle, EachCurrencyShowsItsOwnBalance) {
    given("insert into fasaldocaj (ccodigocaj, ccodmoneda, nsaldoefec, nsaldodocu, nmontoinic, dfechainic) "
          "values ('0001', '001', 150, 20, 170, " +
          sampleDaySql() + ")");
    signOn();
    EXPECT_EQ(entry().period().balances.cash, 150);
    entry().setCurrency("002");
    EXPECT_EQ(entry().period().balances.cash, 0);
    // Exactly two rows for the register: the one inserted for 001 and one more. Switching currency
    // must neither merge nor repeat them, and going back finds the old figures.
    EXPECT_EQ(value("select count(*) from fasaldocaj where ccodigocaj = '0001'").integer(), 2);
    entry().setCurrency("001");
    EXPECT_EQ(entry().period().balances.documents, 20);
}

TEST_F(InvoiceCycle, TakesTheJournalEntryNumberUnderLock) {
    given("update cotipasien set nconsecuti = 41 where ctipasient = 'FAC'");
    {
        Transaction transaction(db, {.requestsUnderCounters = 2});
        // nconsecuti holds the next number to give: 41 is handed out with ten digits and 42 is
        // stored.
        EXPECT_EQ(getasiento(session, "FAC").cnumasient, "0000000041");
        transaction.commit();
    }
    EXPECT_EQ(value("select nconsecuti from cotipasien where ctipasient = 'FAC'").integer(), 42);
    {
        // A save that fails gives the number back.
        Transaction transaction(db, {.requestsUnderCounters = 2});
        // The transaction ends without a commit, so the step from 42 to 43 is undone and the next
        // save gets 42.
        getasiento(session, "FAC");
    }
    EXPECT_EQ(value("select nconsecuti from cotipasien where ctipasient = 'FAC'").integer(), 42);
    given("update cotipasien set nconsecuti = 0 where ctipasient = 'FAC'");
    // A counter at 0 counts as 1: number 1 is given and 2 is stored.
    EXPECT_EQ(getasiento(session, "FAC").cnumasient, "0000000001");
    EXPECT_EQ(value("select nconsecuti from cotipasien where ctipasient = 'FAC'").integer(), 2);
    session.interfase = "PM30";
    // Under this interface no number is given at all, and callers must be ready for an empty
    // result.
    EXPECT_TRUE(getasiento(session, "FAC").isEmpty());
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

TEST_F(InvoiceCycle, ASavedInvoiceIsShownAndPrintedAgain) {
    // 500 is the internal key that showSaved takes; 000000000000077 is the number that is printed
    // and mailed.
    given("insert into fadocument (nconsdocum, cnumdocume, ccodigocaj, cidcliente, cnombrecli, cstatdocum, "
          "nmontotota, ccodtipcli, dfechacrea) values (500, '000000000000077', '0001', 'C001', 'SODA LA ESQUINA S.A.', "
          "'A', 2000, '0002', " +
          sampleDaySql() + ")");
    given("insert into fadetadocu (nconsdocum, norden, cnumproduc, cdescprodu, ncantidad, npreciouni, npreciotot) "
          "values (500, 1, '" +
          product(1) + "', 'ARROZ \"EL VALLE\"', 2, 1000, 2000)");
    given("update faparametr set cenvfactur = 'S'");
    signOn();
    // Nothing has been chosen yet, so there is nothing to print again.
    EXPECT_EQ(refusalOf([&] { entry().reprint(); }), "Debe seleccionar la factura a imprimir");
    entry().showSaved(500);
    ASSERT_TRUE(entry().saved());
    EXPECT_EQ(entry().saved()->cstatdocum, "A");
    EXPECT_EQ(entry().draft().customer.cidasociad, "C001");
    // The insert gives no ctipoclien; the type is found when the invoice is loaded.
    EXPECT_EQ(entry().draft().customer.ctipoclien, "C");
    EXPECT_THAT(lines(), ElementsAre("0001|2|1000|2000|"));
    // The double quotes in the stored description are dropped when the line is shown.
    EXPECT_EQ(entry().draft().lines[0].cdescprodu, "ARROZ EL VALLE");
    EXPECT_FALSE(entry().entering());

    entry().reprint();
    ASSERT_EQ(prints.size(), 1);
    EXPECT_TRUE(prints[0].reprint);
    EXPECT_EQ(mails, QStringList{"000000000000077"}) << "Mailed again after the print, which asks its own question";
    // Another register's invoice is not there.
    given("update fadocument set ccodigocaj = '0002'");
    // The key 500 still exists, but the invoice is looked up together with the register.
    EXPECT_EQ(refusalOf([&] { entry().showSaved(500); }), "La factura seleccionada no existe.");
}

} // namespace
} // namespace nivar
