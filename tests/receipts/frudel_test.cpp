/*
 * Runs the COMPROFRUDEL receipt on prepared sales and checks the job it prints, either whole
 * against a named expectation or by fragments of its spelled text. The fixture adds the member
 * 2-0222-0222, the customer of the loan sale, with a department. Each test changes rows or the
 * call first and runs the receipt afterwards, since the output is judged from what that run
 * printed.
 */
#include "core/session_core.h"
#include "receipt_scenario.h"

namespace nivar {
namespace {

/// The member's receipt with the department and the void banner.
class FrudelReceipt : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        // The department may already exist, so a duplicate is passed over; the member's row below
        // refers to it by 'D-7'.
        given("insert into asdepartam (cinstdepto, cnombdepto) values ('D-7', 'Mantenimiento')"
              " on conflict do nothing");
        given("insert into asmaestras (cidasociad, cnombrecom, cinstdepto) values ('2-0222-0222',"
              " 'Luis Alberto Campos Rojas', 'D-7')");
    }
};

TEST_F(FrudelReceipt, AMixedSalePrintsTheMemberAndThePaymentConditions) {
    EXPECT_TRUE(runReceipt(session, "COMPROFRUDEL", callFor(loanSale)));
    EXPECT_TRUE(printsAsExpected(printed(), "frudel_mixed_sale"));
}

TEST_F(FrudelReceipt, OnlyTheExplicitVoidMarkPrintsTheBanner) {
    // The "T" of the sale's callers is not a void mark.
    ReceiptCall call = reprintOf(cashSale);
    call.extra = "T";
    closeCashSale();
    EXPECT_TRUE(runReceipt(session, "COMPROFRUDEL", call));
    EXPECT_THAT(spelled(printed()), testing::Not(Mentions("A N U L A D A")));
    EXPECT_TRUE(printsAsExpected(printed(), "frudel_closed_cash_reprint"));

    // The first job is dropped so that printed() reads the second run. The call keeps its "T",
    // which leaves tlanula as the only difference between the two runs.
    output.jobs.clear();
    call.tlanula = 1;
    EXPECT_TRUE(runReceipt(session, "COMPROFRUDEL", call));
    EXPECT_THAT(spelled(printed()), Mentions("*****|\n*** F A C T U R A   A N U L A D A ***|\n"));
}

TEST_F(FrudelReceipt, AnElectronicDocumentInContingencyPrintsTheProvisionalLine) {
    electronicInvoicing();
    given("update fadocument set cclavenume = '', ccontigenc = 'S', ctiquefact = '' where nconsdocum = 9002");
    withQuirk("builtInDrawer");
    EXPECT_TRUE(runReceipt(session, "COMPROFRUDEL", callFor(loanSale)));
    const QString text = spelled(printed());
    EXPECT_THAT(text, Mentions("|\nFactura electrónica No:|\n|\nClave numérica:|\n|\n|\n|\nFecha de Emision: "));
    EXPECT_THAT(text, Mentions("comprador.|\n(*)Comprobante provisional Sin Internet|\n |\n |\n |\n |\n |\n"
                               "<27>p<0><200><255>|"));
    EXPECT_TRUE(text.endsWith("<27>p<0><200><255>|\n"));
}

} // namespace
} // namespace nivar
