#include "core/session_core.h"
#include "receipt_scenario.h"

namespace nivar {
namespace {

/// The receipt with the tax breakdown that the invoice asked for, and the payroll-deduction authorisation.
class TrumbalioReceipt : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        employer();
        given("update faparametr set cgarantia = repeat('Garantía de 3 meses. ', 4)");
    }
};

TEST_F(TrumbalioReceipt, AClosedCashSaleReprintsWithoutBreakdownOrAuthorisation) {
    closeCashSale();
    given("update facajas set cabrircaja = '' where ccodigocaj = '0002'");
    ReceiptCall call = reprintOf(cashSale);
    call.nsaldoactu = Decimal(4321);
    EXPECT_TRUE(runReceipt(session, "COMPROTRUMBALIO", call));
    EXPECT_TRUE(printsAsExpected(printed(), "trumbalio_closed_cash_reprint"));
}

TEST_F(TrumbalioReceipt, AnElectronicSaleOnCreditPrintsTheRegistersLegendAfterTheAuthorisation) {
    electronicInvoicing();
    given("update fadocument set cclavenume = '50628122600310100000100001010000001241234567890', ccontigenc = 'N',"
          " cdesglofac = 'S' where nconsdocum = 9002");
    given("update facajas set cdescautor = 'Autorizada mediante resolución dgt-R-033-2019 del 20 de junio de 2019'"
          " where ccodigocaj = '0002'");
    given("update faencimpre set ccortar = 'N', cidartimpu = 'S' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROTRUMBALIO", callFor(loanSale)));
    EXPECT_TRUE(printsAsExpected(printed(), "trumbalio_electronic_credit"));
    // 10, the key as 4, one item, 9, two payments and the loan's, 3 of the guarantee, the legal block's 3, 3 and
    // 2, and 7.
    EXPECT_EQ(pageLength(printed()), 10 + 4 + 1 + 9 + 3 + 3 + 3 + 3 + 2 + 7);

    // Without a legend of its own the register gets the fixed resolution.
    output.jobs.clear();
    given("update facajas set cdescautor = '' where ccodigocaj = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROTRUMBALIO", callFor(loanSale)));
    EXPECT_THAT(spelled(printed()), Mentions("|\n|\n|\n|\nAUTORIZADA MEDIANTE RESOLUCIÓN NO|\n"
                                             "DGT-R-033-2019 DEL 20 DE JUNIO 2019,|\nVERSIÓN 4.3|"));
}

TEST_F(TrumbalioReceipt, ADocumentNotAcceptedPrintsNoKeyAndTheProvisionalLegend) {
    electronicInvoicing();
    given("update fadocument set ccontigenc = 'S' where nconsdocum = 9001");
    EXPECT_TRUE(runReceipt(session, "COMPROTRUMBALIO", callFor(cashSale)));
    const QString text = spelled(printed());
    EXPECT_THAT(text, Mentions("|\nFactura: 123|\nCaja   : 0002|"));
    EXPECT_THAT(text, Mentions("  Cédula No: _________________________|\n |\n |\n |\n|\n|\n|\n"
                               "(*)Comprobante provisional Sin Internet|\n |"));
    EXPECT_THAT(text, testing::Not(Mentions("Autorizo a")));
    // Four empty lines stand between the article count and the total without a breakdown.
    EXPECT_THAT(text, Mentions("Total Artículos     4.5000|\n|\n|\n|\n|\n|\n**TOTAL"));
}

} // namespace
} // namespace nivar
