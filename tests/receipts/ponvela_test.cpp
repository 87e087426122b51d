/*
 * Prints the scenario's two invoices with COMPROBANTEPONVELA and checks the bytes the output
 * captured. The fixture adds the association's settings to the rows the base class saves. A test
 * then changes those rows by SQL, runs the receipt and compares the whole job with a kept text or
 * looks for fragments of it. The helper that reads the job expects exactly one, so a second print
 * in the same test needs the list cleared first.
 */
#include "core/session_core.h"
#include "receipt_scenario.h"

namespace nivar {
namespace {

/// The association's receipt with its own heading and return policy.
class PonvelaReceipt : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        session.settings.set("receipts/association_abbreviated_name", "Asoc. Solid. Empl. Ponvela");
        session.settings.set("receipts/store_address", "Barrio Amón, calle 3, San José");
        session.settings.set("receipts/tax_office_line",
                             "Autorizado mediante oficio 01-2001 de la Administración Tributaria del 05/03/2001");
        session.settings.set("receipts/deposit_account_1", "001-0123456-7");
        session.settings.set("receipts/deposit_account_2", "100-01-000-123456-8");
    }
};

TEST_F(PonvelaReceipt, AClosedSalePrintsOnAFirstPrintWithTheOfficesAuthorisation) {
    // This has to come before the updates: it inserts the closed rows anew, and an update run
    // earlier would find no invoice 9001 in these tables.
    closeCashSale();
    given("update fahdocumen set cnotadocum = 'Entregar en bodega norte, lado de la puerta principal' where"
          " nconsdocum = 9001");
    given("update fahdetadoc set ncantidad = 150 where nconsdocum = 9001 and norden = 3");
    given("update faencimpre set cidartimpu = 'S', ccortar = 'N' where cconsforma = '0002'");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEPONVELA", callFor(cashSale)));
    EXPECT_TRUE(printsAsExpected(printed(), "ponvela_closed_cash_sale"));
    // The byte after ESC C is 20 here; the 3 in the middle matches the three item lines of invoice
    // 9001.
    EXPECT_EQ(pageLength(printed()), 10 + 3 + 7);
}

TEST_F(PonvelaReceipt, ADocumentInContingencyCountsAsElectronic) {
    electronicInvoicing();
    given("update fadocument set cclavenume = '', ccontigenc = 'S' where nconsdocum = 9002");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEPONVELA", callFor(loanSale)));
    const QString text = spelled(printed());
    EXPECT_THAT(text, Mentions("|\n|\n|\nFactura electrónica No:|\n|\n|\nFactura. # 124 Efectivo|"));
    EXPECT_THAT(text, Mentions("|\n|\n(*)Comprobante provisional Sin Internet|\nDespues de 8 dias"));
    // Both payments summed, with no line of their own.
    EXPECT_THAT(text, Mentions("|\n            Pago con =     300,000.00|\n            Vuelto   =           0.00|\n"
                               "----------------------------------------|"));
    EXPECT_THAT(text, Mentions("|\n1     Refrigeradora       300,000.00|"));

    // Accepted: the resolution after an empty line.
    output.jobs.clear();
    // The key has 47 digits. A printed line takes 40 of them, so the last seven, 4567890, stand
    // alone on the next line, as the final check expects.
    given("update fadocument set cclavenume = '50628122600310100000100001010000001241234567890', ccontigenc = 'N'"
          " where nconsdocum = 9002");
    // With no payment row left, the heading ends after the invoice number, where the first print
    // had Efectivo.
    given("delete from fapagodocu where nconsdocum = 9002");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEPONVELA", callFor(loanSale)));
    EXPECT_THAT(spelled(printed()), Mentions("|\n|\n|\nAUTORIZADO MEDIANTE RESOLUCIÓN NO|\n"
                                             "DGT-R-48-2016 DEL 07 DE OCTUBRE 2016|\nDespues"));
    EXPECT_THAT(spelled(printed()), Mentions("|\n4567890|\nFactura. # 124 |"));
}

} // namespace
} // namespace nivar
