/*
 * Drives the output windows of a form session, which are the print options, preview, printer
 * chooser and mail dialogs, and checks what reaches the recorded printers, files and mails. Each
 * test first queues with inDialog the keys or checks for the windows it expects, then makes the
 * call that opens them, so the scripts must be in place before that call. The user's answers are
 * likewise queued ahead, and the notices and messages are compared afterwards. The fixture swaps
 * in its own dialogs and registers one report layout, on which the report tests depend.
 */
#include "core/mailing.h"
#include "core/reports.h"
#include "core/session.h"
#include "forms/printing/window_dialogs.h"
#include "output/files.h"
#include "output/layout.h"
#include "output/system/cups_spooler.h"
#include "support/form_scenario.h"

#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QTemporaryDir>

namespace nivar {
namespace {

/// The real windows, except the desktop's file dialog.
struct TestDialogs : WindowDialogs {
    using WindowDialogs::WindowDialogs;
    QString chooseSavePath(const QString&, const QString&, const QString&) override { return path; }
    QString path;
};

class OutputWindows : public FormScenario {
protected:
    // The default initializer of dialogs runs before this body, so the pointer is already set
    // although it is declared further down. Sharing it with the session lets a test change path
    // after the session has taken it.
    OutputWindows() {
        session.devices->dialogs = dialogs;
        // The name "numbers" must match the one in the Report from numbers(), and both columns
        // read its single field, n.
        session.devices->layouts.add(
            {{.names = {"numbers"},
              .title = "Números de factura",
              .columns = {banded::column("n", "Factura"), banded::amount("n", "Monto").total()}}});
        given("update geparamgen set cdireccip = 'correo.example', cusamapi = 'N', cenviaxdll = 'N'");
    }
    // The 150 rows make the report long enough for the preview test to land on page 3.
    Report numbers() { return {"numbers", db.query("select generate_series(1, 150) as n")}; }

    std::shared_ptr<TestDialogs> dialogs = std::make_shared<TestDialogs>(workspace);
};

TEST_F(OutputWindows, ThePreviewPagesZoomsAndPrints) {
    inDialog("Prints_Reportes", [&](Form& dialog) {
        photograph(dialog);
        type("{Enter}");
    });
    inDialog("wpreview", [&](Form& preview) {
        photograph(preview);
        // The page is read on most of the screen, not in the strip that its bar would need.
        EXPECT_GT(preview.height(), preview.screen()->availableGeometry().height() * 3 / 4);
        type("{End}{PgDown}{PgUp}");
        EXPECT_EQ(preview["pagina"].text(), "3");
        click("cmdAcercar");
        EXPECT_EQ(preview.control<QLabel>("zoom").text(), "125 %");
        type("{Ctrl+P}{Esc}");
    });
    // This window opens from the preview's Ctrl+P, so it runs nested inside the preview's script,
    // and the Esc typed there closes the preview only afterwards.
    inDialog("impresoras", [&](Form& chooser) {
        photograph(chooser);
        type("{Down}{Tab}2{Enter}");
    });
    param_impresion(session, numbers());
    ASSERT_EQ(output.reports.size(), 2);
    EXPECT_EQ(output.reports[1].destination, "Recibos");
    // The printer picked in the chooser stays the session's current one after the job.
    EXPECT_EQ(currentPrinter(session), "Recibos");
}

TEST_F(OutputWindows, AFailedOutputLeavesTheDialogOpenForAnother) {
    // Three attempts run in one dialog: the first Enter fails at the printer, the second meets the
    // existing PDF and is answered No, and the third is answered Yes and writes over it. The
    // answers are used in the order queued.
    output.printersRefuseData = true;
    dialogs->path = company.folder().filePath("old.pdf");
    writeFile(dialogs->path, "old");
    user.willAnswer(Answer::No);
    user.willAnswer(Answer::Yes);
    inDialog("Prints_Reportes", [&](Form& dialog) {
        type("{Enter}");
        dialog["OpgReptOut"].enter(int(ReportOutput::Pdf));
        type("{Enter}");
        // Still the three bytes of "old", so answering No left the file untouched.
        EXPECT_EQ(QFileInfo(dialogs->path).size(), 3);
        type("{Enter}");
    });
    // With true as the third argument the first Enter prints, where the preview test, without it,
    // gets the preview from the same key.
    param_impresion(session, numbers(), true);
    EXPECT_THAT(user.told(), ElementsAre(Mentions("No se pudo imprimir en Laser")));
    EXPECT_GT(QFileInfo(dialogs->path).size(), 1000);
}

TEST_F(OutputWindows, AReportPrintedToTheFilePrinterSaysWhereTheFileIs) {
    session.devices->currentPrinter = Spooler::filePrinter();
    inDialog("Prints_Reportes", "{Enter}");
    param_impresion(session, numbers(), true);
    printReport(session, numbers());
    // The file takes the layout's title, not the report's name "numbers", and both ways of
    // printing give the same notice.
    EXPECT_THAT(user.notices, ElementsAre("El reporte fue guardado en /tmp/nivar-guardados/Números de factura.pdf",
                                          "El reporte fue guardado en /tmp/nivar-guardados/Números de factura.pdf"));
}

// A receipt saved to a file leaves the job as a printer takes it and its text to read; the notice named only the text.
TEST_F(OutputWindows, AReceiptPrintedToTheFilePrinterSaysWhereItsTwoFilesAre) {
    const QTemporaryDir folder;
    // A real spooler replaces the fixture's so that actual files land in the temporary folder,
    // which is deleted when the test ends.
    session.devices->spooler = std::make_shared<CupsSpooler>(folder.path(), session.devices->viewer);
    EXPECT_TRUE(printRaw(session, Spooler::filePrinter(), "\033@Tiquete de Autobus\r\n"));
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 2);
    // Only the last suffix is cut, so this is the full path that the .prn and .txt files share.
    const QString name = folder.filePath(QFileInfo(files[0]).completeBaseName());
    EXPECT_EQ(files, QStringList({QFileInfo(name).fileName() + ".prn", QFileInfo(name).fileName() + ".txt"}));
    EXPECT_THAT(output.openedFiles, ElementsAre(name + ".txt"));
    EXPECT_THAT(user.notices, ElementsAre("El comprobante fue guardado en " + name +
                                          ".txt\nEl archivo para la impresora es " + name + ".prn"));

    // A job with no text to read leaves the printer's file alone.
    user.notices.clear();
    EXPECT_TRUE(printRaw(session, Spooler::filePrinter(), "\033p0\x19\xfa"));
    QStringList added = QDir(folder.path()).entryList(QDir::Files);
    // The first job's two files are still in the folder; taking them out of the list leaves just
    // what the second job added.
    added.removeAll(QFileInfo(name).fileName() + ".prn");
    added.removeAll(QFileInfo(name).fileName() + ".txt");
    ASSERT_EQ(added.size(), 1);
    EXPECT_TRUE(added[0].endsWith(".prn"));
    EXPECT_THAT(user.notices, ElementsAre("El comprobante fue guardado en " + folder.filePath(added[0])));
}

TEST_F(OutputWindows, WithoutPrintersTheChooserOffersAFile) {
    output.installedPrinters.clear();
    inDialog("impresoras", "{Enter}");
    EXPECT_EQ(receiptPrinter(session), Spooler::filePrinter());
    // The chooser is scripted again because the file printer picked above is not remembered for
    // the next call; Esc then yields an empty name.
    inDialog("impresoras", "{Esc}");
    EXPECT_EQ(receiptPrinter(session), "");
    // A printer named here is returned as it is, with no chooser scripted, even though the
    // installed list is empty.
    session.values().vpbc_impresora = "Caja1";
    EXPECT_EQ(receiptPrinter(session), "Caja1");
}

TEST_F(OutputWindows, TheMailDialogChecksBeforeItSendsAndStaysOpen) {
    given("update asmaestras set cemailasoc = 'socia@valle.example'");
    // The first F2 is refused for want of an address, F3 opens the search scripted below, which
    // supplies it, and the next F2 is refused for want of a subject. The cursor must then be on
    // TxtAsunto, since the text typed next goes wherever the focus is.
    inDialog("enviarcorreo", [&](Form& dialog) {
        type("{F2}{F3}{F2}");
        EXPECT_EQ(focused(), "TxtAsunto");
        dialog["opgProtocolo"].enter(1);
        type("Estado de cuenta{F2}");
        EXPECT_THAT(output.mails, IsEmpty());
        photograph(dialog);
        // The test changes nothing between the protocol refusal and this F2, yet the mail now goes
        // out.
        type("{F2}{Esc}");
    });
    inDialog("busquedas", "{Enter}{Enter}");
    enviarcorreo(session, {.attachment = company.folder().filePath("REGDB.INI"), .body = "Uno\n\"dos\""});
    EXPECT_THAT(user.told(),
                ElementsAre("Dirección de correo electrónico no ingresada.", "Asunto del mensaje no ingresado.",
                            Mentions("debe cambiarse a SMTP"), "Mensaje Enviado Exitosamente"));
    EXPECT_EQ(output.mails.at(0).to, "socia@valle.example");
    EXPECT_EQ(output.mails.at(0).body, "Uno\n\"dos\"");
    // The attachment is keyed by its bare file name, not by the path given in the draft.
    EXPECT_THAT(output.mails.at(0).files.keys(), ElementsAre("REGDB.INI"));
}

TEST_F(OutputWindows, OneInstallationMailsTheClientsOwnAddress) {
    atInstallation("K001");
    // The draft's recipient is deliberately different from anything on file: the address box must
    // come up empty rather than show it, and the user is told to type the address.
    const MailDraft draft{.recipient = "otro@valle.example", .sendOnly = true, .vlcc_cliente = "nadie"};
    inDialog("enviarcorreo", [&](Form& dialog) {
        EXPECT_TRUE(dialog["TxtEmail"].isEmpty());
        EXPECT_FALSE(dialog.control("Cmbcadjuntar").isVisible());
        click("CmdSalir");
    });
    enviarcorreo(session, draft);
    EXPECT_THAT(user.told(), ElementsAre(Mentions("deberá teclearla")));

    // Without the column the address lookup itself fails, which gives another message than a
    // client for whom no address is found.
    given("alter table ccclientes rename column cemail to other");
    enviarcorreo(session, draft);
    EXPECT_THAT(user.told(), Contains("Hubo problemas para recuperar la dirección del cliente"));
}

} // namespace
} // namespace nivar
