/*
 * Prints the narrow receipt and compares it with stored printouts or with fragments of its text.
 * Two database functions feed it, one for the allowance and one for administrative charges, and
 * each test creates the ones it needs before running the receipt. The tests also cover what
 * happens when those functions return no row or fail, which ends differently for each: a failed
 * charge counts as zero, while a failed allowance stops the receipt.
 */
#include "core/session.h"
#include "receipt_scenario.h"
#include "receipts/layouts/receipt_layouts.h"

namespace nivar {
namespace {

/// The receipt for narrower paper, with the associate's restaurant allowance.
class TomvelikReceipt : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        // Three copies of the sentence make the guarantee long enough to wrap, and the page length
        // of the closed reprint counts its three pieces.
        given("update faparametr set cgarantia = repeat('Garantía de tres meses. ', 3)");
    }

    /// The routine that reads the allowance, which the standard schema lacks.
    void withAllowance() {
        // The row exists only for invoice 9002 at register 0002, so a loan sale there gets
        // 12,500.00 and any other invoice gets an empty result rather than an error.
        given("create function USP_SEL_Facturacion_Saldo_Producto_FILTER(invoice integer, register varchar)"
              " returns table (nmtoprinci numeric) language sql as"
              " $$ select 12500.00::numeric where invoice = 9002 and register = '0002' $$");
    }
};

TEST_F(TomvelikReceipt, AMixedSaleOnAMarkingFormatPrintsTheAllowanceOnNarrowPaper) {
    withAllowance();
    given("update faencimpre set cidartimpu = 'S' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTETOMVELIK", callFor(loanSale)));
    EXPECT_TRUE(printsAsExpected(printed(), "tomvelik_mixed_allowance"));
}

TEST_F(TomvelikReceipt, AClosedCashSaleReprintsWithoutAllowance) {
    // The routine is there but has no row for this invoice: an empty line.
    withAllowance();
    // The sale is closed before the call is built, because the reprint has to find the invoice
    // among the closed ones.
    closeCashSale();
    given("update faencimpre set ccortar = 'N' where cconsforma = '0002'");
    ReceiptCall call = reprintOf(cashSale);
    EXPECT_TRUE(runReceipt(session, "COMPROBANTETOMVELIK", call));
    EXPECT_TRUE(printsAsExpected(printed(), "tomvelik_closed_reprint"));
    // 10, three items, 9, the payment and the warranty's three pieces, and 7.
    EXPECT_EQ(pageLength(printed()), 10 + 3 + 9 + 1 + 3 + 7);

    // With "T" the closed invoice is not found.
    output.jobs.clear();
    // The same call ran successfully just above, so this switch alone makes the difference between
    // a printed receipt and the message.
    call.plcc_raziz = true;
    EXPECT_FALSE(runReceipt(session, "COMPROBANTETOMVELIK", call));
    EXPECT_THAT(user.told(), ElementsAre("No existe la factura que desea imprimir."));
}

TEST_F(TomvelikReceipt, InstallationsChangeTheirOwnLines) {
    struct Case {
        const char* installation;
        std::vector<QString> mentioned;
    };
    // Only invoice 9002 has charges. They appear as 1,500.00 in the fragment expected for
    // installation 0027.
    given("create function USP_Sel_Raziz_GetCargosFactur_Filter(invoice integer) returns table (ntotcargos numeric)"
          " language sql as $$ select 1500.00::numeric where invoice = 9002 $$");
    // A bar marks the end of each printed line, so a fragment fixes the spacing and the order of
    // neighbouring lines. Separate fragments of one case are searched for independently, and their
    // order on the receipt is not checked.
    const std::vector<Case> cases{
        {"0381",
         {"|\nRefrigeradora     1.00    300,000.00|\n--------------------------------|\n"
          "Subtotal                     300,000.00|\nDescuento            -             0.00|\n"
          "IVA                  +            0.00|\n**TOTAL(IVI)                 300,000.00|\n"
          "Efectivo                      10,000.00|\nCrédito                      290,000.00|\n"
          "  P-2026-77 Cuota 12,500.00|\nAsiento: 124|"}},
        {"0027",
         {"|\nIVA               +        0.00|\nCarg. Admin.             +       1,500.00|\n"
          "**TOTAL              300,000.00|"}},
        {"0008",
         {"|\nSubtotal                      300,000.00|\nDescuento               -           0.00|\n"
          "IVA                     +           0.00|\n**TOTAL**             300,000.00|",
          "|\n|\nDe acuerdo a resolucion N 11-97 D.G.T.D |\npublicada en la Gaceta 171 del 05/09/1997|"}},
        {"E006", {"|\n--------------------------------|\n|\n|\n|\n**TOTAL              300,000.00|"}},
        {"1583",
         {"|\nSubtotal             300,000.00|\n**TOTAL(IVI)                  300,000.00|",
          "  meses.|\n|\nSaldo Cliente:                    500.00|\n|\n|\n De acuerdo"}},
        {"0001",
         {"|\nRefrigerador   1.00  300,000.00|\n--------------------------------|\n"
          "Subtotal             300,000.00|\nIVA               +        0.00|\n**TOTAL              300,000.00|\n"
          "  P-2026-77 Cuota 12,500.00|\nAsiento: 124|\n--------------------------------|",
          "  meses.|\n|\n|\n De acuerdo a resolucion N 11-97|\n D.G.T.D publicada en la Gaceta|\n"
          " 171 del 05/09/1997|\n |\n |\n"}},
    };
    for (const Case& scene : cases) {
        SCOPED_TRACE(scene.installation);
        atInstallation(scene.installation);
        // The jobs of the previous installation are dropped, so that a fragment cannot be found in
        // an earlier receipt.
        output.jobs.clear();
        ReceiptCall call = callFor(loanSale);
        // This balance is what the fragment for installation 1583 expects as "Saldo Cliente:
        // 500.00".
        call.nsaldoactu = Decimal(500);
        EXPECT_TRUE(runReceipt(session, "COMPROBANTETOMVELIK", call));
        for (const QString& text : scene.mentioned)
            EXPECT_THAT(spelled(printed()), Mentions(text));
    }
}

TEST_F(TomvelikReceipt, AFailedReadOfTheChargesCountsAsNone) {
    atInstallation("0027");
    // PostgreSQL accepts the definition, and the division fails only when the receipt calls the
    // function. That gives a failed read, as distinct from a missing function or an empty result.
    given("create function USP_Sel_Raziz_GetCargosFactur_Filter(invoice integer) returns table (ntotcargos numeric)"
          " language sql as $$ select 1 / 0::numeric $$");
    // Both routines must treat the failure alike: the receipt still prints, the charges line shows
    // 0.00, and the user is told the database's error. Messages are cleared in each round so that
    // the error found belongs to the routine under test.
    for (const char* routine : {"COMPROBANTETOMVELIK", "COMPROBANTE2"}) {
        SCOPED_TRACE(routine);
        output.jobs.clear();
        user.messages.clear();
        EXPECT_TRUE(runReceipt(session, routine, callFor(loanSale)));
        EXPECT_THAT(spelled(printed()), Mentions("Carg. Admin.             +           0.00|"));
        EXPECT_THAT(user.told().join("\n"), Mentions("division by zero"));
    }
}

TEST_F(TomvelikReceipt, TheFinancingLayoutGetsTheAllowance) {
    withAllowance();
    session.devices->layouts.add(receiptLayouts());
    session.values().vpbc_impresora = "Recibos";
    // With a report named in the format, the routine produces a report and no raw printer job,
    // which is why the jobs are expected to be empty and the reports to hold one entry.
    given("update faencimpre set creporte = 'REMOTE10' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTETOMVELIK", callFor(loanSale)));
    EXPECT_TRUE(output.jobs.empty());
    ASSERT_EQ(output.reports.size(), 1u);
    const CapturedOutput::Printed& order = output.reports[0];
    EXPECT_EQ(order.destination, "Recibos");
    EXPECT_EQ(order.values().text("vlcc_saldo"), "Disponible consumo soda:12,500.00");
    EXPECT_THAT(order.text(), Mentions("Disponible consumo soda:12,500.00"));
    photograph(order.document, "-allowance");

    // A failed read of the allowance stops the receipt with the statement's error.
    output.reports.clear();
    // The old function has to go first, since a plain create is refused while one with the same
    // name and argument types exists.
    given("drop function USP_SEL_Facturacion_Saldo_Producto_FILTER(integer, varchar)");
    given("create function USP_SEL_Facturacion_Saldo_Producto_FILTER(invoice integer, register varchar)"
          " returns table (nmtoprinci numeric) language sql as $$ select 1 / 0::numeric $$");
    EXPECT_FALSE(runReceipt(session, "COMPROBANTETOMVELIK", callFor(loanSale)));
    EXPECT_TRUE(output.reports.empty());
    EXPECT_THAT(user.told(), Contains("division by zero"));
}

} // namespace
} // namespace nivar
