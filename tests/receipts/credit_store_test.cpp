/*
 * Prints the loan sale through COMPROTROVIMELCACXC as a saved invoice, a quick sale and a reprint,
 * and checks the mark, the credit line and the printer question. The call's fields decide which
 * copy it is, while the loan, payment and installation data decide which amounts and names appear.
 */
#include "core/session_core.h"
#include "receipt_scenario.h"

namespace nivar {
namespace {

/// The store's credit invoice over the loan sale, whose cash payment sorts before the loan.
class CreditStoreReceipt : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        atInstallation("0143");
        given("insert into crcodlinea (ccodigolin, cdetalleli) values ('L1', 'Electrodom')");
        given("update crprestamo set ccodigolin = 'L1' where cnumoperac = 'P-2026-77'");
        // 2.5 × 120,000 keeps the line at the sale's 300,000.00 while giving it a fractional
        // quantity.
        given("update fadetadocu set cnumproduc = '000REF-1', ncantidad = 2.5, npreciouni = 120000"
              " where nconsdocum = 9002");
    }

    // Mark "1" prints (ORIGINAL) and "2" prints (COPIA). Naming the printer in the call avoids the
    // question to the user, which the first test checks.
    ReceiptCall saved(const QString& mark) const {
        ReceiptCall call = callFor(loanSale);
        call.plcc_raziz = false;
        call.prp_original = mark;
        call.prp_nomimpre = "Recibos";
        return call;
    }
};

TEST_F(CreditStoreReceipt, TheOriginalFinancesTheLoansAmountOnItsCreditLine) {
    EXPECT_TRUE(runReceipt(session, "COMPROTROVIMELCACXC", saved("1")));
    EXPECT_TRUE(printsAsExpected(printed(), "trovimelcacxc_original"));
    EXPECT_EQ(output.printerQuestions, 0);
    EXPECT_EQ(output.jobs.back().printer, "Recibos");

    // The copy differs only in its mark.
    const QByteArray original = output.jobs.back().bytes;
    output.jobs.clear();
    EXPECT_TRUE(runReceipt(session, "COMPROTROVIMELCACXC", saved("2")));
    QByteArray copy = printed();
    // QByteArray::replace changes copy in place and returns it, so the whole jobs are compared and
    // a single other byte of difference fails.
    EXPECT_EQ(copy.replace("(COPIA)", "(ORIGINAL)"), original);
}

TEST_F(CreditStoreReceipt, AQuickSaleIsTheOriginalAndAReprintTheMarkedCopy) {
    ReceiptCall quick = callFor(loanSale);
    EXPECT_TRUE(runReceipt(session, "COMPROTROVIMELCACXC", quick));
    EXPECT_THAT(spelled(printed()), Mentions("|\nFactura de: CREDITO (ORIGINAL)|\n"));

    output.jobs.clear();
    // The quick sale may already have asked for a printer, so the reprint's question is measured
    // from this count.
    const int asked = output.printerQuestions;
    ReceiptCall reprint = callFor(loanSale);
    reprint.tbreimpresion = true;
    reprint.plcc_raziz = false;
    EXPECT_TRUE(runReceipt(session, "COMPROTROVIMELCACXC", reprint));
    const QString text = spelled(printed());
    EXPECT_THAT(text, Mentions("|\n*****Reimpresion el: "));
    EXPECT_THAT(text, Mentions("|\nFactura de: CREDITO (COPIA)|\n"));
    EXPECT_THAT(text, Mentions("|\n  Reimpresion|\n"));
    EXPECT_EQ(output.printerQuestions, asked + 1);
}

TEST_F(CreditStoreReceipt, WithoutALoanTheLineAndInstalmentsAreBlank) {
    // Removes the loan's payment and leaves the cash one. The financing sentence still prints,
    // with gaps where the line and the instalments would stand.
    given("delete from fapagodocu where nconsdocum = 9002 and ccodformpa = '99'");
    given("update fadocument set cnotadocum = 'Entrega el lunes' where nconsdocum = 9002");
    EXPECT_TRUE(runReceipt(session, "COMPROTROVIMELCACXC", saved("1")));
    const QString text = spelled(printed());
    EXPECT_THAT(text, Mentions("|\n   esta  factura  como   un   crédito    |\n"
                               "                    |\n      a ser rebajados  en  cuotas     |\n"));
    EXPECT_THAT(text, Mentions("|\nNotas: Entrega el lunes|\n"));
    EXPECT_THAT(text, testing::Not(Mentions("MONTO FINANCIADO")));
}

TEST_F(CreditStoreReceipt, AtTheCashiersInstallationTheRegisterLineAndTheTotalsNameTheCashier) {
    // Replaces the 0143 set by the fixture.
    atInstallation("0229");
    EXPECT_TRUE(runReceipt(session, "COMPROTROVIMELCACXC", saved("1")));
    const QString text = spelled(printed());
    EXPECT_THAT(text, Mentions("|\nCaja   : 0002 Cajero : Lucía Brenes Mora|\n"));
    EXPECT_THAT(text,
                Mentions("|\nDescuento               -           0.00|\nImpuestos                          I.V.A.|\n"
                         "Subtotal   "));
}

} // namespace
} // namespace nivar
