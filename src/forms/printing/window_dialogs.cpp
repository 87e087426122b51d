/*
 * Answers the output questions of the program's work by opening windows over one workspace.
 * Reports, printers and mail go to the program's own dialogs; the file and folder questions go to
 * Qt's, and their answer is an empty string when the user cancels.
 */
#include "forms/printing/window_dialogs.h"

#include "core/session_core.h"
#include "core/system_devices.h"
#include "forms/form.h"
#include "forms/printing/mail_dialog.h"
#include "forms/printing/printer_chooser.h"
#include "forms/printing/report_dialog.h"
#include "output/files.h"

#include <QFileDialog>

namespace nivar {

// The print and the printer's choice that the program's work offers are what an action leads to, opened of its own.
void WindowDialogs::offerReport(const Layout& layout, Report report, ReportOutput preselected) {
    showReportDialog(workspace_, layout, std::move(report), preselected, Form::Opened::OfItsOwn);
}

std::optional<PrinterChoice> WindowDialogs::choosePrinter(const QString& proposed, bool askCopies) {
    return askPrinter(workspace_, proposed, askCopies, Form::Opened::OfItsOwn);
}

void WindowDialogs::composeMail(const MailDraft& draft) {
    showMailDialog(workspace_, draft);
}

QString WindowDialogs::chooseSavePath(const QString& proposedName, const QString& extension, const QString& title) {
    // The extension serves as the label of the file type too: "pdf" gives "Archivos PDF (*.pdf)".
    QFileDialog dialog(dialogOwner(), title,
                       unusedPath(outputFolder(workspace_.session.settings), proposedName, extension),
                       QString("Archivos %1 (*.%2)").arg(extension.toUpper(), extension));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets this one.
    dialog.setDefaultSuffix(extension);
    // The name of an existing file is returned without the dialog asking first.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const FocusReturn back;
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString WindowDialogs::chooseFolder(const QString& start, const QString& title) {
    return QFileDialog::getExistingDirectory(dialogOwner(), title, start);
}

} // namespace nivar
