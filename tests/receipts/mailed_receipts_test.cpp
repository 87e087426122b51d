/*
 * Follows a receipt that is mailed before it is printed, with a real mail client talking to a
 * server on the same machine. The fixture prepares the installation, the associate's address, the
 * tax function and the client; serverAccount() then writes the connection data, and its password
 * decides whether the server accepts the sending. Both routines run in every test. A mailed
 * receipt leaves two captured reports, first the PDF and then the printed layout, and
 * expectMailedAndPrinted() depends on that order.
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

/// At the installation that mails its receipts, the layouts of the receipts with tax by rate and with the parking
/// stay are mailed to the associate as a PDF file through a real server, and then printed.
class MailedLayoutReceipt : public ReceiptScenario {
protected:
    void SetUp() override {
        ReceiptScenario::SetUp();
        atInstallation("0045");
        session.devices->layouts.add(receiptLayouts());
        session.values().vpbc_impresora = "Recibos";
        // Points the output at the company's folder, which is where expectMailedAndPrinted() looks
        // for PDF files left behind.
        session.settings.set("output/folder", company.folder().path());
        given("update faparametr set cenviamail = 'S'");
        // The identity is that of the customer of the loan sale; through it the invoice leads to a
        // mail address.
        given("insert into asmaestras (cidasociad, cnombrecom, cemailasoc) values ('2-0222-0222', 'Luis Campos',"
              " 'luis@correo.test')");
        // The tax report's routine, which the tax report's schema brings.
        given("create function usp_sel_fact_obtenerimpuestosventas(invoice bigint)"
              " returns table (nimpuestos numeric, nmonto numeric) language sql as $$"
              " select 13::numeric, sum(d.nmtoimpues) from fadetadocu d where d.nconsdocum = invoice $$");
        session.devices->mail = std::make_shared<NetworkMail>("", server.certificate());
    }

    // The port is taken from the running server. The password is a parameter so that the same
    // account can be accepted or refused.
    void serverAccount(const QString& password) {
        given("update geparamgen set cdireccip = '127.0.0.1', ntipopuert = :port, cusername = 'cuenta',"
              " cpassword = :password, cusamapi = 'N', cenviaxdll = 'N'",
              {{"port", server.account.port}, {"password", password}});
    }

    /// The PDF file was made under the associate's and the invoice's names in a folder of its own, which is gone
    /// with it, and then the layout was printed.
    void expectMailedAndPrinted(const QString& layout) {
        // Fatal, since both reports are indexed below. It ends only this helper, and the loop of
        // the calling test goes on.
        ASSERT_EQ(output.reports.size(), 2u) << layout.toStdString();
        const QFileInfo mailed(output.reports[0].destination);
        // The attachment has a layout of its own, the same for both routines, while the printed
        // report uses the one named in the format.
        EXPECT_EQ(output.reports[0].layout, "remote4");
        EXPECT_EQ(output.reports[0].output, ReportOutput::Pdf);
        // Made of the associate's identity, the invoice number filled with zeros to fifteen
        // digits, so 124 becomes 000000000000124, and a fixed ending.
        EXPECT_EQ(mailed.fileName(), "2-0222-0222_000000000000124_FACTURA.PDF");
        EXPECT_FALSE(mailed.absoluteDir().exists()) << mailed.absolutePath().toStdString();
        EXPECT_THAT(QDir(company.folder().path()).entryList({"*.PDF"}, QDir::Files), IsEmpty());
        EXPECT_EQ(output.reports[1].layout, layout);
        EXPECT_EQ(output.reports[1].output, ReportOutput::Printer);
        EXPECT_TRUE(output.jobs.empty());
    }

    // As a member it is built before SetUp runs, which already needs its certificate.
    const LoopbackSmtp server;
    const std::vector<std::pair<QString, QString>> routines{{"COMPPELTROVA", "REMOTE23"},
                                                            {"COMPROBANTECLINICA", "REMOTE16"}};
};

TEST_F(MailedLayoutReceipt, TheReceiptReachesTheServerAsPdfAndLeavesNoFile) {
    serverAccount("secreto");
    for (const auto& [routine, layout] : routines) {
        output.reports.clear();
        given("update faencimpre set creporte = :layout where cconsforma = '0002'", {{"layout", layout + ".FRX"}});
        EXPECT_TRUE(runReceipt(session, routine, callFor(loanSale))) << routine.toStdString();
        EXPECT_THAT(user.told(), IsEmpty());
        const QStringList received = server.received();
        // Guards the reads of the first and last entries: the first is the recipient, the last the
        // attachment's name with the start of its content.
        ASSERT_GE(received.size(), 2);
        EXPECT_EQ(received[0], "luis@correo.test");
        // The hexadecimal digits spell "%PDF-", the opening of any PDF file, so the content is
        // checked as well as the name.
        EXPECT_TRUE(received.last().startsWith("2-0222-0222_000000000000124_FACTURA.PDF 255044462d"))
            << received.last().left(60).toStdString();
        expectMailedAndPrinted(layout.toLower());
    }
}

TEST_F(MailedLayoutReceipt, ASendingThatTheServerRefusesLeavesNoFileAndTheReceiptIsPrinted) {
    serverAccount("otra clave");
    for (const auto& [routine, layout] : routines) {
        output.reports.clear();
        given("update faencimpre set creporte = :layout where cconsforma = '0002'", {{"layout", layout + ".FRX"}});
        EXPECT_TRUE(runReceipt(session, routine, callFor(loanSale))) << routine.toStdString();
        // Nothing arrived, and yet the helper below expects the same two reports: the PDF is made
        // before the sending fails, is removed all the same, and the print still follows.
        EXPECT_THAT(server.received(), IsEmpty());
        expectMailedAndPrinted(layout.toLower());
    }
}

TEST_F(MailedLayoutReceipt, AFailedReadOfTheAddressMailsNothingAndStillPrints) {
    // Makes the read of the address fail with a database error, which is not the same as an
    // associate without an address. No server account is needed, as the sending is never reached.
    given("alter table asmaestras rename column cemailasoc to cemailasocx");
    for (const auto& [routine, layout] : routines) {
        output.reports.clear();
        given("update faencimpre set creporte = :layout where cconsforma = '0002'", {{"layout", layout + ".FRX"}});
        EXPECT_TRUE(runReceipt(session, routine, callFor(loanSale))) << routine.toStdString();
        EXPECT_THAT(user.told(), ElementsAre(Mentions("cemailasoc")));
        // A single report means that no PDF was made; the one there is the print on the receipt
        // printer.
        ASSERT_EQ(output.reports.size(), 1u);
        EXPECT_EQ(output.reports[0].layout, layout.toLower());
        EXPECT_EQ(output.reports[0].destination, "Recibos");
    }
}

} // namespace
} // namespace nivar
