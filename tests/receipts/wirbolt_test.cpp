/*
 * Prints the receipt COMPROWIRBOLT for the sample sales and checks its page length, its article
 * lines and the values it hands to a layout. The fixture supplies the association's names and tax
 * line as session settings and the rest as database rows, so both must be in place before
 * runReceipt is called. Tests then vary the print format's row or the installation, which together
 * decide how a line looks.
 */
#include "core/session.h"
#include "receipt_scenario.h"
#include "receipts/layouts/receipt_layouts.h"

namespace nivar {
namespace {

class WirboltReceipt : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        session.settings.set("receipts/association_name_1", "Asociación Solidarista de");
        session.settings.set("receipts/association_name_2", "Empleados de Wirbolt");
        session.settings.set("receipts/association_short_name", "Asewir");
        // Longer than a line of the receipt, so it is split between words: the layout test finds
        // the first 40 characters, up to "de la", in vlcc_autoriz1.
        session.settings.set("receipts/tax_office_line",
                             "Autorizado mediante oficio 01-2003 de la Administración Tributaria");
        given("update faencimpre set ccortar = 'N', cidartimpu = 'S', cfirma = 'S' where cconsforma = '0002'");
        // 24 instalments of 12,500.00 make the 300,000.00 financed that the loan's lines show.
        given("update crprestamo set nnumcuotas = 24 where cnumoperac = 'P-2026-77'");
    }
};

TEST_F(WirboltReceipt, ALoanSaleWithTheAssociationsHeadingWithoutCutOrDrawer) {
    given("update fadocument set cidasociad = null, cidcliente = 'CL-9' where nconsdocum = 9002");
    ReceiptCall reprint = reprintOf(loanSale);
    EXPECT_TRUE(runReceipt(session, "COMPROWIRBOLT", reprint));
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_EQ(output.printerQuestions, 1);
    // From 10: one item, the totals as 9, two payments and the loan's two lines, and the foot as 7.
    EXPECT_EQ(pageLength(printed()), 10 + 1 + 9 + 4 + 7);
    EXPECT_TRUE(printsAsExpected(printed(), "wirbolt_loan"));
}

TEST_F(WirboltReceipt, TheArticleLinesByTheFormatAndTheInstallation) {
    // The same bread, 1.5 units, in three forms: four decimals with the '*' mark, four decimals
    // without it at E006 although the format asks for marks, and rounded to a whole 2 at 0115 with
    // marks off.
    const struct {
        QString installation;
        QString marks;
        QString line;
    } cases[] = {
        {"0001", "S", "Pan                 1.5000*     2,260.00"},
        {"E006", "S", "Pan                 1.5000      2,260.00"},
        {"0115", "N", "Pan                      2     2,260.00"},
    };
    for (const auto& each : cases) {
        output.jobs.clear();
        atInstallation(each.installation);
        // Written on every pass, because the row keeps the value of the case before.
        given("update faencimpre set cidartimpu = :marks where cconsforma = '0002'", {{"marks", each.marks}});
        EXPECT_TRUE(runReceipt(session, "COMPROWIRBOLT", callFor(cashSale)));
        EXPECT_THAT(spelled(printed()), Mentions("|\n" + each.line + "|\n")) << each.installation.toStdString();
    }
}

TEST_F(WirboltReceipt, TheLayoutNumbersThePaymentsByTheirFormAndKeepsTheLastLoan) {
    session.devices->layouts.add(receiptLayouts());
    session.values().vpbc_impresora = "Recibos";
    // The .FRX ending does not prevent the layout from being found.
    given("update faencimpre set creporte = 'REMOTE8.FRX' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROWIRBOLT", callFor(loanSale)));
    EXPECT_TRUE(output.jobs.empty());
    ASSERT_EQ(output.reports.size(), 1u);
    const Row values = output.reports[0].values();
    EXPECT_EQ(values.text("vlcc_detapa1"), "Efectivo");
    EXPECT_EQ(values.text("vlcc_detapa2"), "Crédito");
    EXPECT_EQ(values.text("vlcc_mtopa2"), "290,000.00");
    EXPECT_EQ(values.text("vlcc_detapa3"), "");
    EXPECT_EQ(values.text("vlcc_detapacre1"), "  P-2026-77 Cuota 12,500.00");
    EXPECT_EQ(values.text("vlcc_detapacre2"), "  Financ. 300,000.00");
    // The setting holds "Asewir"; the layout receives it in capitals.
    EXPECT_EQ(values.text("vlcc_sigla"), "ASEWIR");
    EXPECT_EQ(values.text("vlcc_autoriz1"), "Autorizado mediante oficio 01-2003 de la");
    EXPECT_EQ(values.text("vpb_vuelto"), "0.00");
    photograph(output.reports[0].document);
}

} // namespace
} // namespace nivar
