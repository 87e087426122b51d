/*
 * Exercises the receipts that print through a graphic layout and fall back to a text job when
 * their format has none. The layout is chosen by the format's creporte and has to be registered in
 * the session's devices; the values it received are then read from the captured report. Captured
 * reports and text jobs are kept apart, so a test can tell which path ran. The mailed variant adds
 * a PDF copy that goes out before the printed receipt, and its checks hold whether or not the
 * sending succeeds.
 */
#include "core/session.h"
#include "output/system/network_mail.h"
#include "receipt_scenario.h"
#include "receipts/layouts/receipt_layouts.h"
#include "support/loopback_smtp.h"

#include <QDir>
#include <QFileInfo>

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
    session.values().vpbc_impresora = "Recibos";
    given("update faencimpre set creporte = 'REMOTE2' where cconsforma = '0002'");
    // This payment receives 500 and applies 0, so 500 is left over, which the receipt shows below
    // as the change.
    given("insert into fapagodocu (nconsdocum, cnumdocume, ccodformpa, nmontoreci, nmontoapli)"
          " values (9002, '000000000000124', '04', 500, 0)");
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEREMOTE", callFor(loanSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    // An assertion that ends the test, because the next line takes the first report and would read
    // past the end of an empty list.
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

TEST_F(GraphicReceipt, ACompanyCodeThatCannotBeReadStopsTheReceiptAsAFailure) {
    // Renaming the column makes the reading itself fail, which is different from finding an empty
    // code. The routine must then tell the user, return false and send neither a report nor a text
    // job.
    given("alter table gecompania rename column ccodiclien to ccodiclienx");
    EXPECT_FALSE(runReceipt(session, "COMPROBANTEREMOTE", callFor(cashSale)));
    EXPECT_THAT(user.told(), ElementsAre("No fue posible obtener el código de la compañía"));
    EXPECT_TRUE(output.reports.empty());
    EXPECT_TRUE(output.jobs.empty());
}

class MailedGraphicReceipt : public GraphicReceipt {
protected:
    void SetUp() override {
        GraphicReceipt::SetUp();
        atInstallation("0045");
        given("update faparametr set cenviamail = 'S'");
        given("update faencimpre set creporte = 'TIQUETE' where cconsforma = '0002'");
        // Registers REMOTE3's layout a second time under the name TIQUETE, the one the format now
        // asks for.
        session.devices->layouts.add({renamed(session.devices->layouts["REMOTE3"], {"TIQUETE"})});
        // The member's identification becomes part of the PDF's file name, so it is given
        // characters that would lead to other folders. The member's row below has to carry the
        // same value, or no mail address would be found for the sale.
        given("update fadocument set cidasociad = '../../1-1111' where nconsdocum = 9001");
        given("insert into asmaestras (cidasociad, cnombrecom, cemailasoc) values ('../../1-1111', 'Ana Mora',"
              " 'ana@correo.test')");
        // Points the output at the test's own folder, where expectMailedAndPrinted looks for PDFs
        // left behind.
        session.settings.set("output/folder", company.folder().path());
    }

    /// The mailed copy was written under a safe name in a folder of its own, which is gone, and then the receipt
    /// was printed.
    void expectMailedAndPrinted() {
        // The order matters: the first report is the PDF for the mail and the second is the paper
        // receipt.
        ASSERT_EQ(output.reports.size(), 2u);
        const QFileInfo mailed(output.reports[0].destination);
        // The copy for the mail has a layout of its own, remote4, although the format names
        // TIQUETE.
        EXPECT_EQ(output.reports[0].layout, "remote4");
        EXPECT_EQ(output.reports[0].output, ReportOutput::Pdf);
        // The six characters of "../../" become six underscores and "1-1111" stays as it is; the
        // document's number and FACTURA.PDF follow.
        EXPECT_EQ(mailed.fileName(), "______1-1111_000000000000123_FACTURA.PDF");
        EXPECT_NE(mailed.absolutePath(), QFileInfo(company.folder().path()).absoluteFilePath());
        EXPECT_FALSE(mailed.absoluteDir().exists()) << mailed.absolutePath().toStdString();
        EXPECT_THAT(QDir(company.folder().path()).entryList({"*.PDF"}, QDir::Files), IsEmpty());
        EXPECT_EQ(output.reports[1].output, ReportOutput::Printer);
    }
};

TEST_F(MailedGraphicReceipt, TheReceiptReachesTheServerAsPdfAndLeavesNoFile) {
    const LoopbackSmtp server;
    // The port is bound as a parameter because it is known only once the local server is running.
    given("update geparamgen set cdireccip = '127.0.0.1', ntipopuert = :port, cusername = 'cuenta',"
          " cpassword = 'secreto', cusamapi = 'N', cenviaxdll = 'N'",
          {{"port", server.account.port}});
    // Replaces the capturing mailer with the real one, which is given the local server's
    // certificate for the connection.
    session.devices->mail = std::make_shared<NetworkMail>("", server.certificate());
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEREMOTE", callFor(cashSale)));
    EXPECT_THAT(user.told(), IsEmpty());
    const QStringList received = server.received();
    ASSERT_GE(received.size(), 2);
    EXPECT_EQ(received[0], "ana@correo.test");
    // The digits 255044462d are the bytes of "%PDF-" in hexadecimal, so the attachment arrived
    // under its name and begins as a PDF does.
    EXPECT_TRUE(received.last().startsWith("______1-1111_000000000000123_FACTURA.PDF 255044462d"))
        << received.last().left(60).toStdString();
    expectMailedAndPrinted();
}

TEST_F(MailedGraphicReceipt, AFailedSendingLeavesNoFileAndTheReceiptIsPrinted) {
    given("update geparamgen set cdireccip = 'correo.example', cusamapi = 'N', cenviaxdll = 'N'");
    // The captured mailer now refuses the message. The receipt still returns true, since a failed
    // sending must not keep the customer from getting the paper copy.
    output.mailFails = true;
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEREMOTE", callFor(cashSale)));
    EXPECT_TRUE(output.mails.empty());
    expectMailedAndPrinted();
}

TEST_F(GraphicReceipt, AFormatWithoutItsLayoutPrintsTheTextReceiptOnTheCurrentPrinter) {
    // The first test finds its layout as REMOTE2; the same name in small letters finds none, so
    // the text receipt prints. The reprint goes to "Laser" without asking the user for a printer.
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

namespace nivar {
namespace {

class GraphicVariants : public GraphicReceipt {};

TEST_F(GraphicVariants, EachPrintsItsOwnLayoutsAndTheTextReceiptOtherwise) {
    struct Case {
        const char* routine;
        const char* layout;
        const char* printed;
        const char* value;
        const char* shown;
    };
    given("update facajas set cdescautor = 'Resolución DGT-R-033-2019' where ccodigocaj = '0002'");
    // An empty printed name marks the case that must fall back to text. REMOTE2 is a registered
    // layout, as the first test shows, but it is not one of those that COMPROBANTEREMOT1 accepts.
    const std::vector<Case> cases{
        {"COMPROBANTEREMOT1", "REMOTE5B", "remote5b", "vlcc_hora", "15:07:09"},
        {"COMPROBANTEREMOT2", "REMOTE7", "remote7", "vpb_impuestos", "Impuestos (+)      455.00"},
        {"COMPROBANTEREMOT4", "REMOTE25", "remote25", "vpb_detapago1", "Efectivo                 5,000.00"},
        {"COMPROBANTEREMOT4", "REMOTE11", "remote11", "vlcc_autorizo", "Resolución DGT-R-033-2019"},
        {"COMPROBANTEREMOT1", "REMOTE2", "", "", ""},
    };
    session.devices->layouts.add({renamed(session.devices->layouts["REMOTE5"], {"REMOTE5B"})});
    for (const Case& scene : cases) {
        given("update faencimpre set creporte = :layout where cconsforma = '0002'", {{"layout", scene.layout}});
        // Both lists are emptied for each case, because the checks below count the reports and
        // read the text job of this run alone.
        output.reports.clear();
        output.jobs.clear();
        EXPECT_TRUE(runReceipt(session, scene.routine, callFor(cashSale))) << scene.routine;
        EXPECT_THAT(user.told(), IsEmpty());
        // Tests the first character: a zero there means an empty string, so the text receipt is
        // expected and there is no layout to compare.
        if (*scene.printed == 0) {
            EXPECT_TRUE(output.reports.empty());
            EXPECT_THAT(spelled(printed()), Mentions("Recibe Conforme"));
            continue;
        }
        ASSERT_EQ(output.reports.size(), 1u) << scene.routine;
        EXPECT_EQ(output.reports[0].layout, scene.printed);
        EXPECT_EQ(output.reports[0].values().text(scene.value), scene.shown) << scene.routine;
    }
}

TEST_F(GraphicVariants, TheirTextReceiptsShowTheElectronicKey) {
    given("update faparametr set cconecthac = 'S'");
    // The key has 47 characters, more than a line of the receipt holds: it prints as 40 characters
    // and then the remaining 7.
    given("update fadocument set cclavenume = '50628122600310100000100001010000001231234567890', ccontigenc = 'N'"
          " where nconsdocum = 9001");
    session.values().vpbc_cutilfactuelec = true;
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEREMOT1", callFor(cashSale)));
    EXPECT_THAT(spelled(printed()), Mentions("ID Clte: 1-1111-1111|\nFactura electrónica No:|\n"
                                             "5062812260031010000010000101000000123123|\n4567890|\nNotas:"));
    // The legend is justified: its four words take 30 characters, and 4, 3 and 3 blanks between
    // them fill the line to 40.
    EXPECT_THAT(spelled(printed()), Mentions("Autorizado    mediante   resolución   N°|"));
    output.jobs.clear();
    EXPECT_TRUE(runReceipt(session, "COMPROBANTEREMOT2", callFor(cashSale)));
    EXPECT_THAT(spelled(printed()), Mentions("Caja   : 0002|\nFactura electrónica No:|"));
    // This variant prints the legend in capitals with single blanks, unlike the justified one
    // above.
    EXPECT_THAT(spelled(printed()), Mentions("|\n|\nAUTORIZADO MEDIANTE RESOLUCIÓN NO|"));
}

} // namespace
} // namespace nivar
