/*
 * Follows an invoice from factucorreo to the mail dialog and on to the server, as a workbook or,
 * at one installation, as a PDF. Some tests inspect the draft that the captured dialog receives or
 * the workbook by itself. Others install SendingDialogs, which sends straight from the dialog, so
 * that the message passes through met_enviarcorreo to a loopback server or to a mail device that
 * fails. Devices and mail parameters must be in place before factucorreo is called.
 */
#include "core/user_mail.h"
#include "output/system/network_mail.h"
#include "printing/invoice_mail.h"
#include "printing_scenario.h"
#include "sales/saved_invoice.h"
#include "support/loopback_smtp.h"

#include <QFile>

namespace nivar {
namespace {

/// The e-mail dialog as the user works it: types the address and sends.
class SendingDialogs : public OutputDialogs {
public:
    SendingDialogs(Session& session, QString recipient) : session_(session), recipient_(std::move(recipient)) {}

    void composeMail(const MailDraft& draft) override {
        // The draft arrives as const, so the address is typed into a copy. Sending happens before
        // this returns, while the attachment still exists.
        MailDraft typed = draft;
        typed.recipient = recipient_;
        met_enviarcorreo(session_, typed, MailProtocol::Smtp);
    }
    void offerReport(const Layout&, Report, ReportOutput) override {}
    // The remaining dialogs do nothing or answer as if the user had cancelled.
    std::optional<PrinterChoice> choosePrinter(const QString&, bool) override { return std::nullopt; }
    QString chooseSavePath(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }

private:
    Session& session_;
    QString recipient_;
};

class InvoiceMail : public PrintingScenario {};

TEST_F(InvoiceMail, TheDialogOpensWithTheWorkbookWhichIsGoneOnceItCloses) {
    const qint64 id = saved();
    EXPECT_TRUE(factucorreo(session, requestFor(id)));
    ASSERT_EQ(output.drafts.size(), 1);
    const MailDraft& draft = output.drafts[0];
    EXPECT_EQ(draft.subject, "Factura No. 123");
    EXPECT_EQ(draft.body, "Factura No. 123\rEntregar en bodega");
    EXPECT_EQ(draft.recipient, "");
    EXPECT_EQ(draft.vlcc_cliente, "1001");
    EXPECT_TRUE(draft.sendOnly);
    // The path is still known after the dialog has closed, but the file behind it must be gone, so
    // whatever needs the attachment has to read it while the dialog is open.
    EXPECT_TRUE(draft.attachment.endsWith("/FAC123.xlsx"));
    EXPECT_FALSE(QFile::exists(draft.attachment));

    EXPECT_FALSE(factucorreo(session, requestFor(id + 1)));
    EXPECT_THAT(user.told(), ElementsAre("No existe la factura que desea imprimir."));
}

TEST_F(InvoiceMail, EveryFailedStatementIsTold) {
    const qint64 id = saved();
    sweepFailures([&] { factucorreo(session, requestFor(id)); });
    // This installation asks a question, and a Yes leads to the PDF instead of the workbook, so
    // the second sweep covers the statements of that path.
    atInstallation("K001");
    user.standingAnswer = Answer::Yes;
    sweepFailures([&] { factucorreo(session, requestFor(id)); });
}

TEST_F(InvoiceMail, TheWorkbookHoldsTheLinesTotalsAndSignatures) {
    given("update faparametr set cgarantia = :text", {{"text", QString(141, 'g')}});
    const qint64 id = saved({.customer = "C"});
    const Workbook book = invoiceWorkbook(session, loadSavedInvoice(session, id).value(), true);
    const Worksheet& sheet = book.sheet();
    const QStringList lines = sheet.lines();
    EXPECT_EQ(lines.value(1), "No. de Factura:|123|Fecha de Factura:|05/03/2024|Fecha de Impresión:|" +
                                  session.workDate().toString("dd/MM/yyyy"));
    EXPECT_EQ(lines.value(2), "Cliente:|SODA LA ESQUINA S.A.||C001");
    EXPECT_EQ(sheet.value(8, 1).text() + "|" + sheet.value(8, 7).text(), "Artículo 1| ");
    // The tax of 260.00 and the two lines of 1,000.00 make 2,260.00, which is the 2,760.00 paid
    // less the change of 500.00.
    EXPECT_EQ(sheet.value(12, 5).text() + "|" + sheet.value(12, 6).number().toString(2), "Imp. Ventas|260.00");
    EXPECT_EQ(sheet.value(11, 1).text(), "Condiciones de Pago: Efectivo Monto 2,760.00\nVuelto: 500.00");
    // A warranty of 141 characters spans four rows; the signatures come four rows later.
    EXPECT_EQ(sheet.value(22, 1).text() + "|" + sheet.value(22, 4).text(), "Marta Solís Vega|SODA LA ESQUINA S.A.");
    EXPECT_EQ(sheet.value(23, 4).text(), "Recibo conforme:");
    EXPECT_EQ(sheet.protection, "&TILVEN#");
}

TEST_F(InvoiceMail, TheInvoiceArrivesAtTheServerAsWorkbookAndAsPdf) {
    const LoopbackSmtp server;
    // The port is the one the loopback server reports, so it has to be running before the
    // parameters are written.
    given("update geparamgen set cdireccip = '127.0.0.1', ntipopuert = :port, cusername = 'cuenta',"
          " cpassword = 'secreto', cusamapi = 'N', cenviaxdll = 'N'",
          {{"port", server.account.port}});
    // The client is given the server's own certificate, which no public authority has signed for
    // it.
    session.devices->mail = std::make_shared<NetworkMail>("", server.certificate());
    session.devices->dialogs = std::make_shared<SendingDialogs>(session, "ana@valle.example");
    const qint64 id = saved();

    EXPECT_TRUE(factucorreo(session, requestFor(id)));
    QStringList received = server.received();
    ASSERT_GE(received.size(), 5);
    EXPECT_EQ(received[0], "ana@valle.example");
    EXPECT_EQ(received[2], "Factura No. 123");
    // The attachment arrives as its name and its first bytes in hexadecimal. 504b0304 opens a ZIP
    // archive, the container of an xlsx workbook.
    EXPECT_TRUE(received.last().startsWith("FAC123.xlsx 504b0304")) << received.last().left(40).toStdString();

    atInstallation("K001");
    user.willAnswer(Answer::Yes);
    EXPECT_TRUE(factucorreo(session, requestFor(id)));
    received = server.received();
    // 255044462d is the text %PDF- that opens a PDF file.
    EXPECT_TRUE(received.last().startsWith("factura.pdf 255044462d")) << received.last().left(40).toStdString();
    EXPECT_THAT(user.told(), ElementsAre("Mensaje Enviado Exitosamente", "Mensaje Enviado Exitosamente"));
}

TEST_F(InvoiceMail, AFailedSendingIsToldAndTheSaleStays) {
    session.devices->dialogs = std::make_shared<SendingDialogs>(session, "ana@valle.example");
    // The mail device of the fixture stays in place, and mailFails makes it refuse, so the host
    // name is not contacted.
    given("update geparamgen set cdireccip = 'correo.example', cusamapi = 'N', cenviaxdll = 'N'");
    output.mailFails = true;
    const qint64 id = saved();
    EXPECT_FALSE(factucorreo(session, requestFor(id)));
    EXPECT_THAT(user.told(), ElementsAre(Mentions("No se pudo enviar")));
    // The sale was saved before the mail was tried, and a failed sending must not undo it.
    EXPECT_EQ(value("select count(*) from fadocument where nconsdocum = :id", {{"id", id}}).integer(), 1);
}

} // namespace
} // namespace nivar
