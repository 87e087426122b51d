/*
 * Tests payments at the ticket registers, which read their forms, lines and products from
 * assignment tables of their own. ticketOf builds the request that names those tables and the
 * ticket context, and the helpers of SplitScenario then draft and accept payments on it. The cases
 * cover the forms offered, the limits on a credit and the quote of a purchase added to a loan.
 */
#include "split_scenario.h"

namespace nivar {
namespace {

/// The payments of a ticket at register 0005, which offers what the ticket registers' assignments give it.
class TicketRegisterPayments : public SplitScenario {
protected:
    TicketRegisterPayments() {
        given("insert into fppagoxcaj (ccodigocaj, ccodformpa) values ('0005', '98')");
        given("insert into fpprodxcaj (ccodigocaj, ccoddeducc) values ('0005', '0002')");
    }

    PaymentRequest ticketOf(Decimal total, const QString& customer, const QString& kind = "A") {
        // The associate's state is read when the request is built, so changes to asmaestras must
        // come before this call. A customer not found there, such as C-2001, gets empty states.
        const std::optional<Row> associate = db.find("asmaestras", {{"cidasociad", customer}});
        return {.ccodigocaj = "0005",
                .ccodmoneda = "001",
                .nmontotota = total,
                .assignments = {"fppagoxcaj", "fplineaxca", "fpprodxcaj"},
                .context = SellingContext::Tickets,
                .cidasociad = customer,
                .ctipoclien = kind,
                .cestasocio = associate ? associate->text("cestasocio") : QString(),
                .ccondasoci = associate ? associate->text("ccondasoci") : QString()};
    }
};

TEST_F(TicketRegisterPayments, OffersNoProductToANonMemberAndNoCreditToAFormerAssociate) {
    given("update asmaestras set ccondasoci = '02' where cidasociad = '1002'");
    const struct {
        QString customer, kind, forms;
    } cases[] = {
        {"1001", "A", "01 02 98 99"},
        {"C-2001", "C", "01 02 99"},
        {"1002", "A", "01 02 99"},
        // Associate 1012 has retired.
        {"1012", "A", "01 02 98"},
    };
    for (const auto& each : cases) {
        // The installation's own rules of invoicing do not reach the ticket registers.
        atInstallation("E048");
        split.emplace(session, ticketOf(1300, each.customer, each.kind));
        EXPECT_EQ(split->forms().sorted({"ccodformpa"}).texts("ccodformpa").join(' '), each.forms)
            << qPrintable(each.customer);
    }
}

TEST_F(TicketRegisterPayments, ACreditIsHeldToTheLinesRulesAndTheAvailableAmount) {
    start(ticketOf(300000, "1001"));
    enterCredit("01", 300000, 12);
    // Read while no loan has been added, so that it holds again once crprestamo is emptied further
    // down.
    const Decimal available = split->credit().available().nmontodisp;
    ASSERT_GT(available, 0);
    // The one-loan line lends up to its maximum of 300,000.00, which is not reached.
    given("insert into crprestamo (cnumoperac, cidasociad, ccodigolin, nsaldocred, nmontoapro, ncuotapres, nnumcuotas,"
          " npagosefec, ccoditaint, coperaanul, dfechaform) values ('X1', '1001', '01', 1000, 1000, 46, 24, 0, '0001',"
          " 'N', " +
          sampleDaySql() + ")");
    // Turns the check of the available amount off, leaving the line's maximum as the limit under
    // test. The 1000 owed + 299000 reaches 300000 exactly and is refused, while a cent less
    // passes.
    given("update fpparametr set cvalidispo = 'N'");
    start(ticketOf(300000, "1001"));
    enterCredit("01", 299000, 12);
    EXPECT_EQ(refusal(), "El saldo del crédito más el monto de esta factura excede el máximo permitido.\n"
                         "Puede facturar hasta por un monto de 299,000.00");
    enterCredit("01", *Decimal::parse(u"298999.99"), 12);
    split->accept();
    ASSERT_EQ(lines().size(), 1u);
    // The purchase joins the existing loan, so it is not a new credit, and with the check off no
    // available amount is kept on the line.
    EXPECT_FALSE(lines()[0].nuevo_credito);
    EXPECT_FALSE(lines()[0].held.has_value());

    given("update fpparametr set cvalidispo = 'S'");
    given("delete from crprestamo");
    // With the loan gone and the check back on, one unit over the available amount is refused and
    // the exact amount passes, this time as a new credit.
    start(ticketOf(available + 1, "1001"));
    enterCredit("01", available + 1, 12);
    EXPECT_EQ(refusal(), "El monto del crédito excede el disponible");
    enterCredit("01", available, 12);
    split->accept();
    EXPECT_TRUE(lines()[0].nuevo_credito);
    ASSERT_TRUE(lines()[0].held.has_value());
    EXPECT_EQ(lines()[0].held->available, available);
}

TEST_F(TicketRegisterPayments, APurchaseAddedToTheLinesOneLoanIsQuotedWithinThatLoansTerms) {
    // 4 of 24 fortnights paid at the 18% of rate 0001; tickets spread the new balance over the 20 left at that rate.
    given("insert into crprestamo (cnumoperac, cidasociad, ccodigolin, nsaldocred, nmontoapro, ncuotapres, nnumcuotas,"
          " npagosefec, ccoditaint, coperaanul, dfechaform) values ('P-1', '1001', '01', 1500, 1800, 69, 24, 4, '0001',"
          " 'N', " +
          sampleDaySql() + ")");
    PaymentRequest request = ticketOf(1000, "1001");
    // ticketOf leaves the payment frequency unset, and the quote here is worked out in fortnights.
    request.nfrecupago = 15;
    start(request);
    // The 12 asked for gives way to the loan's remaining term: 1500 + 1000 = 2500 over 24 - 4 = 20
    // fortnights at 0.75% gives 135.07, quoted as 135.
    enterCredit("01", 1000, 12);
    EXPECT_EQ(draft().nsaldocred, 2500);
    EXPECT_EQ(draft().ncuotapres, 135);
}

} // namespace
} // namespace nivar
