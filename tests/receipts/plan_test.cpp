/*
 * Checks the receipts COMPROBANTE3 and COMPROBANTE4 for cash, credit and consignment sales.
 * PlanReceipt prepares products, the loan's dates and an instalment in transit, and BonusReceipt
 * uses the same data for the second routine. Most tests look for pieces of the printed text; the
 * longer credit receipts are compared whole with a stored expectation. The consignment test also
 * switches to a layout halfway, after which its receipt arrives as a report.
 */
#include "core/session.h"
#include "receipt_scenario.h"
#include "receipts/layouts/receipt_layouts.h"

namespace nivar {
namespace {

class PlanReceipt : public ReceiptScenario {
protected:
    // The base SetUp has to run first, because the updates below change the rows of its sample
    // sales.
    void SetUp() override {
        ReceiptScenario::SetUp();
        given("update gecompania set cdireccion = 'Avenida Central 10', cnumerofax = '2222-4444',"
              " cemail = 'tienda@asociacion.test'");
        given("insert into inproducto (cnumproduc, cnomproduc, nimpuestos) values ('REF-1', 'Refrigeradora', 13),"
              " ('ARZ', 'Arroz', 13), ('FRJ', 'Frijoles', 0)");
        given("update fadetadocu set cnumproduc = 'REF-1' where nconsdocum = 9002");
        // "GONE" is left out of the insert above, which gives the cash sale one line without a
        // product.
        given("update fadetadocu set cnumproduc = case norden when 1 then 'ARZ' when 2 then 'FRJ' else 'GONE' end"
              " where nconsdocum = 9001");
        given("update crprestamo set dfeprimabo = '2027-01-15', dfechavenc = '2028-12-15'"
              " where cnumoperac = 'P-2026-77'");
        // The two rows differ in status alone. Only the one with T is in transit, so the amount is
        // 12,500; counting both would give 25,000 and a wrong real financing.
        given("insert into plenvitran (cidasociad, cnumoperac, cstatuspla, corigdeduc, ncuotareal) values"
              " ('2-0222-0222', 'P-2026-77', 'T', 'CR', 12500), ('2-0222-0222', 'P-2026-77', 'P', 'CR', 12500)");
        given("update faparametr set cgarantia = 'Garantía de tres meses en la tienda.'");
    }
};

TEST_F(PlanReceipt, ACreditSalePrintsItsPlanTheInstalmentsInTransitAndTheWarranty) {
    given("update faencimpre set cidartimpu = 'S', cfirma = 'S', ccortar = 'N' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTE3", callFor(loanSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_TRUE(printsAsExpected(printed(), "plan_credit_sale", true));
}

TEST_F(PlanReceipt, ACashSaleLeavesOutLinesWithoutProductAndKeepsTheTaxMark) {
    EXPECT_TRUE(runReceipt(session, "COMPROBANTE3", callFor(cashSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    const QString text = spelled(printed());
    EXPECT_THAT(text, Mentions("Factura: 123 Factura  Contado"));
    EXPECT_THAT(text, Mentions("*Arroz blanco 2     2.0000     1,000.00"));
    // The blanks matter: mark and name fill 20 characters together, so a mark before "Frijoles"
    // would leave 11 blanks and not 12. Its product has a rate of 0, while "Arroz", with 13,
    // carries the mark.
    EXPECT_THAT(text, Mentions("Frijoles            1.0000       500.00"));
    // The sale's third line has no product row and does not print.
    EXPECT_THAT(text, testing::Not(Mentions("Pan")));
    EXPECT_THAT(text, Mentions("  Pl. Tránsito: 0.00|\n  Fin. Real: 0.00|"));
    // The guarantee is stored by SetUp, yet this cash sale does not print it.
    EXPECT_THAT(text, testing::Not(Mentions("Garantía")));
}

// The voucher is tried with the installation's quirk on and the sale marked with cprodconsi. The
// title, the labels and the closing line change, and the company's legal id goes away.
TEST_F(PlanReceipt, AConsignmentSaleIsAVoucherWithoutTaxValue) {
    withQuirk("consignmentVouchers");
    given("update fadocument set cprodconsi = 'S' where nconsdocum = 9001");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTE3", callFor(cashSale)));
    const QString text = spelled(printed());
    EXPECT_THAT(text, Mentions("COMPROBANTE DE PRODUCTOS EN CONSIGNACIÓN|\n----"));
    EXPECT_THAT(text, Mentions("Consecutivo: 123 Estatus  Contado"));
    EXPECT_THAT(text, Mentions("Este documento no tiene valor tributario|"));
    EXPECT_THAT(text, testing::Not(Mentions("C. Jurídica")));

    // From here on the loan sale goes through a layout. The quirk stays on, but the mark was set
    // on sale 9001 and not on this one.
    session.devices->layouts.add(receiptLayouts());
    session.values().vpbc_impresora = "Recibos";
    given("update faencimpre set creporte = 'COMPRODEWN' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTE3", callFor(loanSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports[0].destination, "Recibos");
    // The layout gets the amount as text without a label: 300,000 - 12,500 = 287,500.00.
    EXPECT_EQ(output.reports[0].values().text("vlcc_finanrealmonto"), "287,500.00");
    // The first payment's date comes from dfeprimabo, 2027-01-15.
    EXPECT_EQ(output.reports[0].values().text("vlcc_ppago"), "P. Pago P-2026-77 15/01/2027");
    photograph(output.reports[0].document);
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

// Adds no set-up of its own: the products, the loan and the instalment in transit are those of
// PlanReceipt, so a change there reaches these tests too.
class BonusReceipt : public PlanReceipt {};

TEST_F(BonusReceipt, CashAndCreditTogetherPrintTheCreditsPlanSignatureAndBonusBalance) {
    // The member has one row with just a bonus and another with just a payment, so reading a
    // single row would miss one side of the balance.
    given("insert into fabitacben (cidasociad, nmontoboni, npagobonif) values ('2-0222-0222', 15000, 0),"
          " ('2-0222-0222', 0, 4500)");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTE4", callFor(loanSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_TRUE(printsAsExpected(printed(), "bonus_cash_and_credit", true));
}

// The sale is paid in cash, so the receipt says so in its title and has no "Efectivo" line. The
// in-transit row that SetUp stores belongs to the loan and must not show here.
TEST_F(BonusReceipt, ACashSaleHasNoCashLineNoTransitAndNoSignature) {
    session.settings.set("receipts/tax_office_line", "Autorizado por la oficina tributaria, resolución 11-97");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTE4", callFor(cashSale)));
    const QString text = spelled(printed());
    EXPECT_THAT(text, Mentions("<15>|\n  FACTURA DE CONTADO|"));
    EXPECT_THAT(text, Mentions("Factura: 123 Factura  Contado"));
    EXPECT_THAT(text, testing::Not(Mentions("Efectivo")));
    EXPECT_THAT(text, testing::Not(Mentions("Transito")));
    EXPECT_THAT(text, testing::Not(Mentions("Firma")));
    EXPECT_THAT(text, Mentions("Autorizado por la oficina tributaria, resolución 11-97|"));
    // The test inserts no bonus rows, and the balance is expected as 0.00, not as a blank.
    EXPECT_THAT(text, Mentions("  Monto Bonificacion Acumulado: 0.00|"));
}

} // namespace
} // namespace nivar
