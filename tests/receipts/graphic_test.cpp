#include "receipt_scenario.h"
#include "receipts/layouts/receipt_layouts.h"

namespace nivar {
namespace {

class GraphicReceipt : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        session.devices->layouts.add(receiptLayouts());
        given("update gecompania set cdireccion = 'Avenida Central 10, frente al parque de la ciudad',"
              " cnumerofax = '2222-4444', cemail = 'tienda@asociacion.test'");
        given("update faparametr set cgarantia = 'Garantía de tres meses en la tienda.'");
    }
};

TEST_F(GraphicReceipt, AReceiptLayoutGetsThePaymentsChangeAndInstalment) {
    session.vpbc_impresora = "Recibos";
    given("update faencimpre set creporte = 'REMOTE2' where cconsforma = '0002'");
    given("insert into fapagodocu (nconsdocum, cnumdocume, ccodformpa, nmontoreci, nmontoapli)"
          " values (9002, '000000000000124', '04', 500, 0)");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEREMOTE", callFor(loanSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    ASSERT_EQ(output.reports.size(), 1u);
    const CapturedOutput::Printed& receipt = output.reports[0];
    EXPECT_EQ(receipt.layout, "remote2");
    EXPECT_EQ(receipt.destination, "Recibos");
    EXPECT_EQ(receipt.values().text("vpb_detapago1"), "Efectivo                    10,000.00");
    EXPECT_EQ(receipt.values().text("vpb_detapago2"), "Crédito                    290,000.00");
    EXPECT_EQ(receipt.values().text("vpb_vuelto"), "**VUELTO**   500.00");
    // The credit is not the lowest payment form: no instalment.
    EXPECT_EQ(receipt.values().text("vlcc_cuota"), "");
    EXPECT_EQ(receipt.values().text("vpb_impuestos"), "Impuestos (+)    0.00");
    photograph(receipt.document);
}

TEST_F(GraphicReceipt, AnInstallationMailsTheReceiptToTheAssociateUnderASafeName) {
    atInstallation("0045");
    given("update faparametr set cenviamail = 'S'");
    given("update faencimpre set creporte = 'TIQUETE' where cconsforma = '0002'");
    session.devices->layouts.add({renamed(session.devices->layouts["REMOTE3"], {"TIQUETE"})});
    given("update fadocument set cidasociad = '../../1-1111' where nconsdocum = 9001");
    given("insert into asmaestras (cidasociad, cnombrecom, cemailasoc) values ('../../1-1111', 'Ana Mora',"
          " 'ana@correo.test')");
    session.settings.set("output/folder", company.folder().path());
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEREMOTE", callFor(cashSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    ASSERT_EQ(output.reports.size(), 2u);
    EXPECT_EQ(output.reports[0].layout, "remote4");
    EXPECT_EQ(output.reports[0].destination, company.folder().filePath("______1-1111_000000000000123_FACTURA.PDF"));
    EXPECT_EQ(output.reports[1].output, ReportOutput::Printer);
    EXPECT_FALSE(QFile::exists(output.reports[0].destination));
}

TEST_F(GraphicReceipt, AFormatWithoutItsLayoutPrintsTheTextReceiptOnTheCurrentPrinter) {
    given("update faencimpre set creporte = 'remote2', cidartimpu = 'S' where cconsforma = '0002'");
    ReceiptCall reprint = callFor(cashSale);
    reprint.tbreimpresion = true;
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEREMOTE", reprint));
    EXPECT_EQ(output.printerQuestions, 0);
    EXPECT_EQ(output.jobs.back().printer, "Laser");
    EXPECT_TRUE(printsAsExpected(printed(), "remote_text"));
}

} // namespace
} // namespace nivar
