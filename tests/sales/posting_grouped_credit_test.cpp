#include "payments/split/payment_split.h"
#include "posting_scenario.h"
#include "printing/invoice_print.h"
#include "printing/layouts/printing_layouts.h"

namespace nivar {
namespace {

/// Line 01 keeps an associate's purchases in one loan, at 18% a year, repaid every fortnight.
class GroupedCredit : public PostingScenario {
protected:
    GroupedCredit() { session.devices->layouts.add(printingLayouts()); }

    struct Page {
        Decimal instalment, total;
    };

    /// A new invoice of that amount to the associate, on a purchase at half its price.
    void startSale(const QString& associate, Decimal amount) {
        startNewInvoice();
        forAssociate(associate);
        sellAt(1, 1, amount, 0, amount / 2);
    }

    /// What the invoice, with its payments as they stand, asks of the dialog at that register.
    PaymentRequest paymentAt(const SalesRegister& own) const {
        return {.ccodigocaj = own.ccodigocaj,
                .ccodmoneda = "001",
                .nmontotota = total(),
                .lines = draft.payments,
                .cidasociad = draft.customer.cidasociad,
                .ctipoclien = "A",
                .nfrecupago = draft.customer.nfrecupago};
    }
    /// The dialog at that register, opened on the invoice's payments as they stand.
    PaymentSplit dialogAt(const SalesRegister& own) { return PaymentSplit(session, paymentAt(own)); }

    /// On the loan of 1,500.00 that line 01 keeps for associate 1001 at installation 0325, a new invoice of 1,000.00
    /// that the cashier takes on credit in those amounts, each in 24 payments, and then deletes the first of them.
    PaymentSplit& firstCreditDeleted(std::initializer_list<int> amounts) {
        atInstallation("0325");
        sellOnCredit("1001", 1500, 24);
        startSale("1001", 1000);
        PaymentSplit& split = dialog.emplace(session, paymentAt(till));
        split.start();
        for (const int amount : amounts)
            takeCredit(split, amount, 24);
        user.willAnswer(Answer::Yes);
        split.remove(0);
        return split;
    }

    /// The dialog has taken a credit back onto its credit page, said so, and quoted it afresh.
    void expectQuotedAgainOnThePage(const PaymentSplit& split, Decimal amount, Decimal total, Decimal instalment) {
        ASSERT_TRUE(split.requoted());
        EXPECT_THAT(split.requoted()->text, Mentions("La cuota se calculó de nuevo"));
        EXPECT_EQ(split.draft.ccodformpa, "99");
        EXPECT_TRUE(split.sale().lines.empty());
        EXPECT_EQ(split.draft.nmontoapli, amount);
        EXPECT_EQ(split.draft.nsaldocred, total);
        EXPECT_EQ(split.draft.ncuotapres, instalment);
    }

    /// The credit on the page taken, and the rest of the invoice paid in cash.
    void acceptAndPayTheRest(PaymentSplit& split) {
        split.accept();
        split.choose("01");
        split.accept();
        ASSERT_TRUE(split.finished());
        draft.payments = split.sale().lines;
    }

    /// The invoice financed on line 01 in that many payments as the credit page of that register takes it. Answers
    /// what the page showed.
    Page quoteAt(const SalesRegister& own, int payments) {
        PaymentSplit split = dialogAt(own);
        split.start();
        split.choose("99");
        split.draft.ccodigolin = "01";
        split.credit().lineChosen();
        split.draft.nnumepagos = payments;
        split.credit().termEntered();
        const Page page{split.draft.ncuotapres, split.draft.nsaldocred};
        split.accept();
        draft.payments = split.sale().lines;
        return page;
    }

    /// Sells that amount to the associate, financed on line 01 in that many payments as the credit page takes it,
    /// and saves the invoice. Answers what the page showed.
    Page sellOnCredit(const QString& associate, Decimal amount, int payments) {
        startSale(associate, amount);
        const Page page = quoteAt(till, payments);
        posted = save();
        return page;
    }

    /// Registers 0001 and 0002 each quote associate 1001 a purchase of 1,000.00 on the loan of 1,500.00 that line 01
    /// keeps: an instalment of 114.00 on 2,500.00. Answers their invoices.
    std::vector<InvoiceDraft> quotedAtBothRegisters() {
        atInstallation("0325");
        sellOnCredit("1001", 1500, 24);
        std::vector<InvoiceDraft> sales;
        for (const SalesRegister& own : {till, second}) {
            startSale("1001", 1000);
            const Page page = quoteAt(own, 24);
            EXPECT_EQ(page.instalment, 114);
            EXPECT_EQ(page.total, 2500);
            sales.push_back(draft);
        }
        return sales;
    }

    /// Takes that much of the invoice on line 01 in that many payments on the dialog's credit page. Answers what the
    /// page showed before the credit was accepted.
    Page takeCredit(PaymentSplit& split, Decimal amount, int payments) {
        split.choose("99");
        split.draft.ccodigolin = "01";
        split.credit().lineChosen();
        split.draft.nmontoapli = amount;
        split.credit().amountEntered();
        split.draft.nnumepagos = payments;
        split.credit().termEntered();
        const Page page{split.draft.ncuotapres, split.draft.nsaldocred};
        split.accept();
        return page;
    }

    /// Another register sells associate 1001 that much on line 01, which its loan keeps. The invoice under way stays.
    void soldAtTheOtherRegister(Decimal amount) {
        const InvoiceDraft mine = draft;
        startSale("1001", amount);
        quoteAt(second, 24);
        salvar(session, second, draft);
        draft = mine;
    }

    /// Registers 0001 and 0002 save their invoices at once. Answers the refusals, of which there must be one.
    QStringList raceToSave(const std::vector<InvoiceDraft>& sales) {
        std::mutex told;
        QStringList refusals;
        const int sold = race(2, [&](Workstation& at, int number) {
            const SalesRegister own = loadSalesRegister(at.session, number == 0 ? "0001" : "0002");
            try {
                salvar(at.session, own, sales[std::size_t(number)]);
            } catch (const Refusal& refusal) {
                const std::scoped_lock lock(told);
                refusals += refusal.message.text;
                throw;
            }
        });
        EXPECT_EQ(sold, 1);
        return refusals;
    }

    QString loan() { return rows("select ncuotapres || '|' || nsaldocred from crprestamo").join(';'); }

    /// The invoice just saved, as the associate gets it.
    Row printed() {
        output.reports.clear();
        const PrintRequest request{.nconsdocum = posted.nconsdocum,
                                   .ccodigocaj = till.ccodigocaj,
                                   .ccodbodega = "0001",
                                   .ctipoclien = "A",
                                   .cidasociad = draft.customer.cidasociad,
                                   .cnombrecli = draft.customer.cnombrecli,
                                   .cnumdocume = posted.cnumdocume,
                                   .dfechacrea = session.workDate(),
                                   .ccodmoneda = "001"};
        EXPECT_TRUE(imprimir(session, request));
        return output.reports.empty() ? Row() : output.reports.front().values();
    }

    Decimal loanInstalment(const QString& associate) {
        return value("select ncuotapres from crprestamo where cidasociad = :associate", {{"associate", associate}})
            .number();
    }

    PostedInvoice posted;
    std::optional<PaymentSplit> dialog;
    const SalesRegister second = loadSalesRegister(session, "0002");
    const QString requote = "El crédito del asociado cambió desde que se calculó la cuota. Debe calcularse la cuota de "
                            "nuevo en la forma de pago.";
};

TEST_F(GroupedCredit, ThePageQuotesTheInstalmentThatTheLoanKeepsAndTheInvoicePrints) {
    for (const auto& [installation, associate] : {std::pair{"0325", "1001"}, std::pair{"0001", "1002"}}) {
        SCOPED_TRACE(installation);
        atInstallation(installation);
        const Page first = sellOnCredit(associate, 1500, 24);
        EXPECT_EQ(first.instalment, 69);
        EXPECT_EQ(loanInstalment(associate), first.instalment);

        // The second purchase is added to the same loan, whose whole balance bears the line's interest.
        const Page second = sellOnCredit(associate, 1000, 24);
        EXPECT_EQ(second.total, 2500);
        EXPECT_EQ(second.instalment, 114);
        EXPECT_EQ(value("select count(*) from crprestamo where cidasociad = :associate", {{"associate", associate}})
                      .integer(),
                  1);
        EXPECT_EQ(loanInstalment(associate), second.instalment);
        const Row print = printed();
        EXPECT_THAT(print.optional("vlcc_pagos").text(), Mentions(" Cuota 114.00 "));
        if (QString(installation) == "0325") {
            EXPECT_THAT(print.text("vlcc_texto"), Mentions("la suma de 114 colones durante 24 Quincenas"));
        }
    }
}

TEST_F(GroupedCredit, AnInstalmentQuotedOnALoanThatHasChangedSinceIsRefusedAndQuotedAgain) {
    const std::vector<InvoiceDraft> sales = quotedAtBothRegisters();
    draft = sales[0];
    save();
    EXPECT_EQ(loan(), "114.00|2500.00");

    // Register 0002 told its member 114.00, which the loan, now of 2,500.00, no longer gives.
    const Table before = businessDigest(db);
    draft = sales[1];
    EXPECT_THAT(refusalOf([&] { salvar(session, second, draft); }), Mentions(requote));
    EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());

    // Opened again, the dialog quotes the credit on the loan as it now stands, and that is what the loan keeps.
    PaymentSplit split = dialogAt(second);
    split.start();
    expectQuotedAgainOnThePage(split, 1000, 3500, 160);
    split.accept();
    draft.payments = split.sale().lines;
    posted = salvar(session, second, draft);
    EXPECT_EQ(loan(), "160.00|3500.00");
    EXPECT_THAT(printed().optional("vlcc_pagos").text(), Mentions(" Cuota 160.00 "));
    expectBooksBalance(db);
}

TEST_F(GroupedCredit, OfTwoRegistersThatQuotedOneLoanAtOnceOnlyTheFirstToPostKeepsItsInstalment) {
    const std::vector<InvoiceDraft> sales = quotedAtBothRegisters();
    EXPECT_THAT(raceToSave(sales), ElementsAre(requote));
    EXPECT_EQ(loan(), "114.00|2500.00");
    EXPECT_EQ(value("select count(*) from fadocument").integer(), 2);
    expectBooksBalance(db);
}

TEST_F(GroupedCredit, EveryCreditOfASaleIsHeldToTheQuoteWorkedOnTheLoanAsTheEarlierOnesLeaveIt) {
    atInstallation("0325");
    sellOnCredit("1001", 1500, 24);
    startSale("1001", 1000);
    PaymentSplit split = dialogAt(till);
    split.start();
    EXPECT_EQ(takeCredit(split, 400, 24).instalment, 87);
    const Page second = takeCredit(split, 600, 24);
    EXPECT_EQ(second.instalment, 114);
    EXPECT_EQ(second.total, 2500);
    draft.payments = split.sale().lines;
    ASSERT_EQ(draft.payments.size(), 2u);
    EXPECT_TRUE(draft.payments[0].quoted && draft.payments[1].quoted);

    // In the other order each credit would leave the loan otherwise than it was quoted.
    InvoiceDraft swapped = draft;
    std::swap(swapped.payments[0], swapped.payments[1]);
    const Table before = businessDigest(db);
    EXPECT_EQ(refusalOf([&] { salvar(session, till, swapped); }), requote);
    EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());

    save();
    EXPECT_EQ(loan(), "114.00|2500.00");
    expectBooksBalance(db);
}

TEST_F(GroupedCredit, DeletingACreditQuotesTheOneAfterItAgainWhichIsRefusedWhereTheLoanChangesSince) {
    PaymentSplit& split = firstCreditDeleted({400, 600});

    // The credit left is back on the credit page, quoted on the loan without the one deleted.
    expectQuotedAgainOnThePage(split, 600, 2100, 96);
    EXPECT_EQ(split.draft.nnumepagos, 24);
    acceptAndPayTheRest(split);

    // Another register adds 1,000.00 to the loan before this one saves.
    soldAtTheOtherRegister(1000);
    EXPECT_EQ(loan(), "114.00|2500.00");
    const Table before = businessDigest(db);
    EXPECT_EQ(refusalOf([&] { save(); }), requote);
    EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());

    PaymentSplit again = dialogAt(till);
    again.start();
    EXPECT_EQ(again.draft.ncuotapres, 142);
    EXPECT_EQ(again.draft.nsaldocred, 3100);
    again.accept();
    draft.payments = again.sale().lines;
    save();
    EXPECT_EQ(loan(), "142.00|3100.00");
    expectBooksBalance(db);
}

TEST_F(GroupedCredit, OfThreeCreditsTheOneBetweenIsTakenAgainAndTheLastIsQuotedOnThePage) {
    PaymentSplit& split = firstCreditDeleted({200, 300, 500});
    ASSERT_EQ(split.sale().lines.size(), 1u);
    const PaymentLine& between = split.sale().lines[0];
    EXPECT_EQ(between.nmontoapli, 300);
    ASSERT_TRUE(between.quoted);
    EXPECT_EQ(between.quoted->earlier, 0);
    EXPECT_EQ(split.draft.nmontoapli, 500);
    EXPECT_EQ(split.draft.nsaldocred, 2300);
    const Decimal instalment = split.draft.ncuotapres;
    acceptAndPayTheRest(split);
    save();
    EXPECT_EQ(loan(), instalment.toString(2) + "|2300.00");
    expectBooksBalance(db);
}

TEST_F(GroupedCredit, OfTwoRegistersThatQuotedTheAssociatesFirstLoanAtOnceOnlyTheFirstToPostOpensIt) {
    atInstallation("0325");
    // Neither credit is held to an available amount, whose check locks the associate as well.
    given("update faparametr set cvalidispo = 'N'");
    std::vector<InvoiceDraft> sales;
    for (const SalesRegister& own : {till, second}) {
        startSale("1001", 1000);
        EXPECT_EQ(quoteAt(own, 24).total, 1000);
        sales.push_back(draft);
    }
    EXPECT_THAT(raceToSave(sales), ElementsAre(requote));
    EXPECT_THAT(rows("select nsaldocred from crprestamo"), ElementsAre("1000"));
    EXPECT_EQ(value("select count(*) from fadocument").integer(), 1);
    expectBooksBalance(db);
}

TEST_F(GroupedCredit, ACreditQuotedOnALoanThatOwesNothingAnyMoreIsRefusedAlone) {
    atInstallation("0325");
    sellOnCredit("1001", 1500, 24);
    for (const char* change : {"nsaldocred = 0", "coperaanul = 'S'"}) {
        SCOPED_TRACE(change);
        startSale("1001", 1000);
        quoteAt(till, 24);
        given(QString("update crprestamo set ") + change);
        const Table before = businessDigest(db);
        EXPECT_EQ(refusalOf([&] { save(); }), requote);
        EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
        given("update crprestamo set nsaldocred = 1500, coperaanul = 'N'");
    }
}

TEST_F(GroupedCredit, ACreditOnTheLinesOneLoanThatCarriesNoQuoteIsRefusedWithNothingWrittenAndQuotedAgain) {
    atInstallation("0325");
    // Where the sale would open the line's loan, and then where it would extend it.
    for (const bool owing : {false, true}) {
        SCOPED_TRACE(owing ? "extending" : "opening");
        startSale("1001", 1000);
        quoteAt(till, 24);
        ASSERT_EQ(draft.payments.size(), 1u);
        draft.payments[0].quoted.reset();
        const Table before = businessDigest(db);
        EXPECT_EQ(refusalOf([&] { save(); }), requote);
        EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());

        // The dialog takes it back onto the credit page and quotes it, and that posts.
        PaymentSplit split = dialogAt(till);
        split.start();
        expectQuotedAgainOnThePage(split, 1000, owing ? 2000 : 1000, owing ? 91 : 46);
        split.accept();
        draft.payments = split.sale().lines;
        ASSERT_EQ(draft.payments.size(), 1u);
        EXPECT_TRUE(draft.payments[0].quoted);
        save();
    }
    EXPECT_EQ(loan(), "91.00|2000.00");
    expectBooksBalance(db);
}

TEST_F(GroupedCredit, ACreditOnTheLinesOneLoanIsQuotedWhereItCanBeAcceptedAndRefusedWhereItsQuoteWasRefused) {
    atInstallation("0325");
    sellOnCredit("1001", 1500, 24);
    {
        // No rate for a term of 24 fortnights: the page says so, and the credit is accepted with its quote; the
        // posting refuses it for its rate.
        given("update crtipotasa set nrangofina = 300 where ccodigolin = '01'");
        startSale("1001", 1000);
        PaymentSplit split = dialogAt(till);
        split.start();
        takeCredit(split, 1000, 24);
        EXPECT_THAT(user.told(), Contains("No hay tasa de interés registrada para las condiciones de esta solicitud"));
        ASSERT_EQ(split.sale().lines.size(), 1u);
        EXPECT_TRUE(split.sale().lines[0].quoted);
        draft.payments = split.sale().lines;
        const Table before = businessDigest(db);
        EXPECT_THAT(refusalOf([&] { save(); }), Mentions("No está definida la tasa de interés para la línea"));
        EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
        given("update crtipotasa set nrangofina = 9999 where ccodigolin = '01'");
    }
    {
        // Line 01 by the amount, with no rate for the loan's balance once extended: the page is refused the
        // instalment, and so is the credit, in the same words.
        given("update crcodlinea set ctasarefer = 'P' where ccodigolin = '01'");
        given("update crtipotasa set nrangofina = 2000 where ccodigolin = '01'");
        startSale("1001", 1000);
        PaymentSplit split = dialogAt(till);
        split.start();
        const QString refused = "No está definida la tasa de interés para la línea seleccionada.";
        EXPECT_EQ(refusalOf([&] { takeCredit(split, 1000, 24); }), refused);
        EXPECT_THAT(user.told(), Contains(refused));
        EXPECT_TRUE(split.sale().lines.empty());
    }
}

} // namespace
} // namespace nivar
