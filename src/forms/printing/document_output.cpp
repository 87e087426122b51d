/*
 * Prints a document or saves it as a PDF through the spooler, then tells the user where it went.
 * Both jobs run inside `withProgress`, which hands them a callback to report through and to learn
 * from its result whether to go on. A job that throws skips the steps after it, so the closing
 * notice appears only for one that returned.
 */
#include "forms/printing/document_output.h"
#include "core/session_core.h"

#include <QFileInfo>
#include <QProgressDialog>

namespace nivar {

void withProgress(QWidget& over, const QString& label, const std::function<void(const Progress&)>& job) {
    QProgressDialog dialog(label, "Cancelar", 0, 1, &over);
    dialog.setWindowTitle(over.windowTitle());
    dialog.setWindowModality(Qt::WindowModal);
    // In milliseconds: a job expected to end sooner shows no dialog.
    dialog.setMinimumDuration(700);
    job([&](qsizetype done, qsizetype total) {
        dialog.setMaximum(int(total));
        // For a modal dialog Qt handles pending events inside `setValue`, which lets a click on
        // Cancelar be seen by the next line.
        dialog.setValue(int(done));
        return !dialog.wasCanceled();
    });
}

void printDocument(Form& form, const Document& document, const PrinterChoice& choice) {
    Devices& devices = *form.session.devices;
    QString saved;
    withProgress(form, "Imprimiendo...",
                 [&](const Progress& progress) { saved = devices.spooler->print(document, choice, progress); });
    // Reached only when printing has returned, so a cancelled job leaves the current printer as it
    // was.
    devices.currentPrinter = choice.printer;
    // The desktop may have no program that opens the file printer's copy, so the user is told where it is.
    form.session.user.notice(saved.isEmpty() ? "El reporte fue enviado a " + choice.printer + '.'
                                             : "El reporte fue guardado en " + saved);
}

void saveDocument(Form& form, const Document& document) {
    Devices& devices = *form.session.devices;
    const QString name = document.title().isEmpty() ? LayoutRegistry::key(document.report().layout) : document.title();
    const QString path = devices.dialogs->chooseSavePath(name, "pdf", "Guardar como");
    // An empty path means that none was chosen; stopping here keeps the checks below to a real
    // one.
    refuseIf(path.isEmpty(), {});
    refuseIf(QFileInfo::exists(path) &&
                 !form.session.user.confirm("El archivo ya existe. ¿Desea reemplazarlo?", "Guardar como", Answer::No),
             {});
    withProgress(form, "Creando el archivo PDF...",
                 [&](const Progress& progress) { devices.spooler->savePdf(document, path, progress); });
    form.session.user.notice("El reporte fue guardado en " + path);
}

} // namespace nivar
