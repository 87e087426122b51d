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

    /// Sells that amount to the associate, financed on line 01 in that many payments as the credit page takes it,
    /// and saves the invoice. Answers what the page showed.
    Page sellOnCredit(const QString& associate, Decimal amount, int payments) {
        startNewInvoice();
        forAssociate(associate);
        sellAt(1, 1, amount, 0, amount / 2);
        PaymentSplit split(session, {.ccodigocaj = till.ccodigocaj,
                                     .ccodmoneda = "001",
                                     .nmontotota = total(),
                                     .cidasociad = associate,
                                     .ctipoclien = "A",
                                     .nfrecupago = draft.customer.nfrecupago});
        split.start();
        split.choose("99");
        split.draft.ccodigolin = "01";
        split.credit().lineChosen();
        split.draft.nnumepagos = payments;
        split.credit().termEntered();
        const Page page{split.draft.ncuotapres, split.draft.nsaldocred};
        split.accept();
        draft.payments = split.sale().lines;
        posted = save();
        return page;
    }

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

} // namespace
} // namespace nivar
