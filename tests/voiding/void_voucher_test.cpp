/*
 * Posts a client's sale and checks what its void prints. Two tests render the voucher directly
 * from the saved invoice with voidVoucherText. The others go through voidInvoice or
 * imprimirAnulacion and read what the session's output collected: raw jobs for a receipt format,
 * reports for a graphical one, mails where the PDF is sent. The register's format and the
 * installation decide which path is taken, so each test sets them before it prints.
 */
#include "void_scenario.h"

#include "voiding/layouts/voiding_layouts.h"
#include "voiding/void_voucher.h"

namespace nivar {
namespace {

class VoidVoucher : public VoidScenario {
protected:
    // The base constructor has already added the printing layouts; the void's own are added to
    // them.
    VoidVoucher() { session.devices->layouts.add(voidingLayouts()); }

    PostedInvoice clientSale() {
        forClient();
        sell(9, 2);
        sell(5, 1);
        // The sale comes to 7,180.00, so this cheque leaves 8,000 - 7,180 = 820.00 of change for
        // the voucher to show.
        pay("02", 8000).cdocumento = "CH-5";
        return save();
    }
    /// The register prints on the 40-column receipt format.
    void onReceipts() {
        given("update faparacaja set cconsforma = '0002' where ccodigocaj = '0001'");
        // The base fixture positions a field only in format 0001, so 0002 needs its own before a
        // voucher can print on it.
        given("update fadetimpre set nrowparame = 1, ncolparame = 1 where cconsforma = '0002' and cparametro = '04'");
    }
};

TEST_F(VoidVoucher, TheTextVoucherListsTheVoidedInvoice) {
    const PostedInvoice posted = clientSale();
    const std::optional<SavedInvoice> invoice = loadSavedInvoice(session, posted.nconsdocum);
    // The time starts with a space because it is joined straight to the date: "04/05/2026" and "
    // 10:15:00" give "04/05/2026 10:15:00".
    const Tape tape = voidVoucherText(*invoice, "Almacén central", QDate(2026, 5, 4), " 10:15:00");
    const QStringList lines = QString::fromLatin1(tape.bytes()).split("\r\n");
    EXPECT_EQ(lines.mid(0, 12),
              QStringList({"", "\x0f***** ANULACIÓN DE FACTURA *****", "ALMACÉN CENTRAL",
                           "Fecha  : 04/05/2026 10:15:00", "Factura: 1", "Caja   : 0001", "Cliente: CLIENTE C001",
                           "ID Clte: C001", "", "Artículo                        Precio  ", QString(40, '-'),
                           "CAFÉ MOLIDO 500    2.0000      6,000.00"}));
    EXPECT_THAT(lines, Contains("**TOTAL                         7,180.00"));
    EXPECT_THAT(lines, Contains("Cheque                          8,000.00"));
    EXPECT_THAT(lines, Contains("**VUELTO**                        820.00"));
    EXPECT_TRUE(QString::fromLatin1(tape.bytes()).endsWith("***** FINAL DE ANULACIÓN DE FACTURA *****\x0c"));
    // 10, two articles, 9, one payment and 7.
    EXPECT_EQ(tape.counted(), 29);
}

TEST_F(VoidVoucher, StoredTextsCannotOpenTheDrawer) {
    const PostedInvoice posted = clientSale();
    // Closes the SQL literal, concatenates ESC, "p0" and BEL, and reopens it, so the rows store
    // real control characters. ESC p is the printer command that pulses a cash drawer.
    const QString pulse = "' || chr(27) || 'p0' || chr(7) || '";
    given("update fadocument set cnombrecli = 'ANA" + pulse + "MORA', cidcliente = 'C" + pulse + "1'");
    given("update fadetadocu set cdescprodu = 'CAF" + pulse + "É'");
    // Loaded only after the updates, so the voucher is made from the altered texts.
    std::optional<SavedInvoice> invoice = loadSavedInvoice(session, posted.nconsdocum);
    const Tape tape = voidVoucherText(*invoice, "Almacén" + QString(QChar(27)) + "i", QDate(2026, 5, 4), "");
    const QStringList lines = QString::fromLatin1(tape.bytes()).split("\r\n");
    EXPECT_EQ(lines.mid(2, 1), QStringList({"ALMACÉN I"}));
    // Each control character becomes one space and the printable "p0" between them stays, harmless
    // without its ESC.
    EXPECT_EQ(lines.mid(6, 2), QStringList({"Cliente: ANA p0 MORA", "ID Clte: C p0 1"}));
    EXPECT_TRUE(lines.value(11).startsWith("CAF p0 É ")) << lines.value(11).toStdString();
    EXPECT_EQ(tape.bytes().count('\x1b'), 0);
    EXPECT_EQ(tape.bytes().count('\x07'), 0);
}

TEST_F(VoidVoucher, AReceiptRegisterPrintsTheTextAfterTheVoid) {
    onReceipts();
    const PostedInvoice posted = clientSale();
    ASSERT_TRUE(voidInvoice(posted));
    ASSERT_EQ(output.jobs.size(), 1u);
    EXPECT_EQ(output.jobs[0].printer, "Recibos");
    // The literal is split because "\x1bC" would take the C as a further hex digit. ESC C sets the
    // page length in lines, and 29 is what the tape counted for this same sale in the first test.
    EXPECT_TRUE(output.jobs[0].bytes.startsWith(QByteArray("\x1b"
                                                           "C") +
                                                char(29)));
    EXPECT_THAT(output.jobs[0].text(), Mentions("ANULACI"));

    // Without a positioned field the format is not defined, and the void still stands.
    given("update fadetimpre set nrowparame = 0 where cconsforma = '0002'");
    const PostedInvoice second = clientSale();
    // Read and dropped, so that the exact list below holds only what the second void tells.
    user.told();
    ASSERT_TRUE(voidInvoice(second));
    EXPECT_THAT(user.told(),
                ElementsAre("No está definido el formato de impresión de la caja 0001",
                            "No fue posible imprimir el comprobante.", "Factura anulada satisfactoriamente."));
    atInstallation("0354");
    EXPECT_TRUE(imprimirAnulacion(session, {.nconsdocum = second.nconsdocum, .ccodigocaj = "0001"}));
    // The failed print added no job, so the second one comes from this call: at this installation
    // the missing positioned field does not stop the voucher.
    EXPECT_EQ(output.jobs.size(), 2u);
}

TEST_F(VoidVoucher, AGraphicalRegisterPrintsTheVoidLayout) {
    // Without onReceipts the register keeps format 0001, so the void yields a report instead of a
    // job.
    const PostedInvoice posted = clientSale();
    ASSERT_TRUE(voidInvoice(posted));
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports[0].layout, "farefacanu");
}

TEST_F(VoidVoucher, OneInstallationMailsThePdfAndShowsTheLayout) {
    atInstallation("K001");
    given(
        "update ccclientes set ccontact3 = 'cliente@example.com', cemailcocc = 'copia@example.com' where cidcliente = "
        "'C001'");
    const PostedInvoice posted = clientSale();
    // Marked by hand because voidInvoice prints too, which would upset the counts below.
    given("update fadocument set cstatdocum = 'A'");
    EXPECT_TRUE(imprimirAnulacion(
        session,
        {.nconsdocum = posted.nconsdocum, .ccodigocaj = "0001", .sendElectronic = true, .observations = "POR ERROR"}));
    ASSERT_EQ(output.mails.size(), 1u);
    EXPECT_EQ(output.mails[0].to, "cliente@example.com");
    EXPECT_EQ(output.mails[0].subject, "Trámite electrónico de anulación de factura");
    EXPECT_EQ(output.mails[0].files.size(), 1);
    // Written in a folder of its own, which is gone with the mail.
    const QFileInfo pdf(output.mails[0].attachments.value(0));
    EXPECT_EQ(pdf.fileName(), "000000000000001.PDF");
    EXPECT_NE(pdf.absolutePath(), QDir::tempPath());
    EXPECT_FALSE(pdf.exists());
    EXPECT_FALSE(QDir(pdf.absolutePath()).exists());
    ASSERT_EQ(output.reports.size(), 2u);
    EXPECT_EQ(output.reports[1].layout, "fcanulacio");
    // The payment code "02" of clientSale reaches the layout as its description.
    EXPECT_EQ(output.reports[1].values().text("vpbc_formpago"), "Cheque");
    EXPECT_THAT(output.reports[1].text(), Mentions("POR ERROR"));
}

} // namespace
} // namespace nivar
