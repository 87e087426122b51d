/*
 * Exercises COMPROBANTE2, the receipt that can carry a warranty and the supplier's name. Its
 * output takes one of two ways: raw bytes among the captured jobs, or, when the print format names
 * a registered layout, a report with named values. The tests choose the way and the lines through
 * the format's row, the installation and the invoice's own data.
 */
#include "core/session.h"
#include "receipt_scenario.h"
#include "receipts/layouts/receipt_layouts.h"

namespace nivar {
namespace {

class SupplierReceipt : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        given("update faparametr set cgarantia = 'Garantía de tres meses en la tienda.'");
        // The supplier is reached through the product: the loan sale's line carries REF-1, whose
        // row carries P001. If one link is broken, the name expected by the financing tests cannot
        // be found.
        given("insert into cpprovedor (ccodprovee, ccompania) values ('P001', 'Electrodomésticos del Norte')");
        given("insert into inproducto (cnumproduc, cnomproduc, ccodprovee) values ('REF-1', 'Refrigeradora', 'P001')");
        given("update fadetadocu set cnumproduc = 'REF-1' where nconsdocum = 9002");
    }
};

TEST_F(SupplierReceipt, AnElectronicTicketOnCreditPrintsItsWarrantyAndTheReceiversLines) {
    given("update faparametr set cconecthac = 'S'");
    given("update fadocument set cclavenume = '50628122600310100000100001040000001241234567890',"
          " ccontigenc = 'N', ctiquefact = '04' where nconsdocum = 9002");
    session.values().vpbc_cutilfactuelec = true;
    ReceiptCall reprint = callFor(loanSale);
    reprint.tbreimpresion = true;
    EXPECT_TRUE(runReceipt(session, "COMPROBANTE2", reprint));
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_TRUE(printsAsExpected(printed(), "supplier_electronic_ticket"));
}

TEST_F(SupplierReceipt, AnInstallationNamesTheCurrencyAndPrintsNarrowerAmounts) {
    // The behaviour is switched on by its own name here, not through an installation's code as in
    // the next test.
    withQuirk("currencyShown");
    given("update faencimpre set cidartimpu = 'S' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTE2", callFor(cashSale)));
    EXPECT_TRUE(printsAsExpected(printed(), "supplier_currency"));
}

TEST_F(SupplierReceipt, AFinancingOrderNamesTheSupplierAndItsCharges) {
    struct Case {
        const char* installation;
        std::vector<const char*> mentioned;
        std::vector<const char*> absent;
    };
    // The function gives 1,500.00 for invoice 9002 and no row for another. It exists in all three
    // cases, so at 0108 the charges are absent because of the installation, not for want of data.
    given("create function USP_Sel_Raziz_GetCargosFactur_Filter(invoice integer) returns table (ntotcargos numeric)"
          " language sql as $$ select 1500.00::numeric where invoice = 9002 $$");
    given("update fadocument set cidcliente = 'C-9' where nconsdocum = 9002");
    // Only the first credit counts towards the balance: the one in state "A" is left out, so
    // installation 1543 prints 800.00 and not 1,000.00.
    given(
        "insert into cccreditos (cctacobrar, cidcliente, nsaldoactu, cestadoact) values ('1', 'C-9', 800, 'N'), ('2', 'C-9', 200, 'A')");
    given(
        "update faencimpre set cnotafactu = 'Crédito sujeto a aprobación de la financiera.' where cconsforma = '0002'");
    // Removing the cash payment leaves the sale with its credit payment alone.
    given("delete from fapagodocu where nconsdocum = 9002 and ccodformpa = '01'");
    // The note is justified to forty columns. Its first line, "Crédito sujeto a aprobación de la",
    // has 33 characters, so seven blanks are shared over five gaps: two more in each of the first
    // two and one in the rest, which gives the uneven spacing expected at 1543.
    const std::vector<Case> cases{
        {"0027", {"Carg. Admin.             +       1,500.00", "IVA                      +"}, {"Saldo en"}},
        {"0108", {"Orden de Financiamiento: 124", "Sr.: Electrodomésticos del Norte"}, {"Carg. Admin."}},
        {"1543",
         {"Saldo en créditos                 800.00", "**TOTAL(IVI)", "Crédito   sujeto   a  aprobación"},
         {"IVA "}},
    };
    for (const Case& scene : cases) {
        atInstallation(scene.installation);
        output.jobs.clear();
        EXPECT_TRUE(runReceipt(session, "COMPROBANTE2", callFor(loanSale))) << scene.installation;
        const QString text = spelled(printed());
        for (const char* mentioned : scene.mentioned)
            EXPECT_THAT(text, Mentions(mentioned)) << scene.installation;
        for (const char* absent : scene.absent)
            EXPECT_THAT(text, testing::Not(Mentions(absent))) << scene.installation;
    }
}

TEST_F(SupplierReceipt, AFormatWithTheFinancingLayoutPrintsItOnTheReceiptPrinter) {
    // The layouts must be registered before the run, since the format's row gives only a name,
    // REMOTE10, to be found among them.
    session.devices->layouts.add(receiptLayouts());
    session.values().vpbc_impresora = "Recibos";
    given("update faencimpre set creporte = 'REMOTE10' where cconsforma = '0002'");
    ReceiptCall call = callFor(loanSale);
    call.tbreimpresion = true;
    EXPECT_TRUE(runReceipt(session, "COMPROBANTE2", call));
    // The report takes the place of the raw receipt; it does not come in addition to it.
    EXPECT_TRUE(output.jobs.empty());
    // This check ends the test when it fails, because the next line takes the first report by
    // index.
    ASSERT_EQ(output.reports.size(), 1u);
    const CapturedOutput::Printed& order = output.reports[0];
    EXPECT_EQ(order.layout, "remote10");
    EXPECT_EQ(order.destination, "Recibos");
    EXPECT_EQ(order.values().text("vlcc_factura"), "124");
    EXPECT_EQ(order.values().text("vlcc_detapa1"), "Efectivo");
    EXPECT_EQ(order.values().text("vlcc_detapa2"), "Crédito");
    EXPECT_EQ(order.values().text("vlcc_detapacre1"), "  P-2026-77 Cuota 12,500.00");
    EXPECT_EQ(order.values().text("vpb_vuelto"), "0.00");
    EXPECT_EQ(order.values().text("vlcc_nombproveed"), "Electrodomésticos del Norte");
    // The date is the session's working date, so the expected text is built from it and holds on
    // whatever day the test runs.
    EXPECT_EQ(order.values().text("vlcc_reimpresion"),
              "**Reimpresión el: " + session.workDate().toString("dd/MM/yyyy") + "**");
    EXPECT_THAT(order.text(), Mentions("Refrigeradora"));
    photograph(order.document);
}

} // namespace
} // namespace nivar
