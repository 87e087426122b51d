/*
 * Takes reports, raw print jobs and workbooks to the workstation's devices. Printing, dialogs and
 * viewers are reached through devicesOf, which throws while a transaction is open, so callers
 * finish theirs first. A report is completed with the common values and paired with its layout,
 * then goes to the dialog, a printer or a PDF file. The printer last accepted in
 * chooseCurrentPrinter is kept in the session's devices and proposed the next time. Workbooks are
 * shown, or checked, saved and announced when a path is given.
 */
#include "core/reports.h"
#include "core/output_files.h"

#include "core/session.h"
#include <QDir>
#include <QFileInfo>

#include "output/raw_printer.h"
#include "output/workbook.h"

namespace nivar {
namespace {

Devices& devicesOf(Session& session) {
    session.db.endMoment();
    // A logic_error and not a Refusal, because the user can do nothing about it: the calling code
    // has to end its transaction first. Otherwise a dialog waiting for an answer would keep the
    // transaction, and its locks, open.
    if (session.db.inTransaction())
        throw std::logic_error("Nothing is printed while a transaction is open.");
    return *session.devices;
}

/// With the values that every layout may read.
Report headed(Session& session, Report report) {
    const Values common{
        {"vpbc_nomempresa", session.values().vpbc_nomempresa}, {"vpbc_nomusuario", session.vpbc_nomusuario},
        {"vpbc_codusuario", session.vpbc_codusuario},          {"vpbc_codiclient", session.vpbc_codiclient},
        {"vpbc_rutalogo", session.values().vpbc_rutalogo},     {"printed_at", session.clock()}};
    for (const auto& [name, value] : common) {
        // A value that the report already carries wins, so a report can bring its own
        // `vpbc_nomusuario` or `printed_at`.
        if (!report.values.has(name))
            report.values.set(name, value);
    }
    return report;
}

Document composed(Session& session, Report report) {
    // The layout is looked up before the report is moved away. The call to devicesOf also makes
    // the transaction check for printReport, printReportAsking and fun_genfilepdf, which then use
    // the session's devices directly.
    const Layout& layout = devicesOf(session).layouts[report.layout];
    return {layout, headed(session, std::move(report))};
}

std::optional<PrinterChoice> chooseCurrentPrinter(Session& session, bool askCopies) {
    const auto choice = devicesOf(session).dialogs->choosePrinter(currentPrinter(session), askCopies);
    // A cancelled dialog leaves the printer chosen earlier in place.
    if (choice)
        session.devices->currentPrinter = choice->printer;
    return choice;
}

/// The file printer's copy can be left unopened, when the desktop has no program for it: the user is told where it is.
void print(Session& session, const Document& document, const PrinterChoice& choice) {
    const QString saved = session.devices->spooler->print(document, choice, {});
    if (!saved.isEmpty())
        session.user.notice("El reporte fue guardado en " + saved);
}

} // namespace

void param_impresion(Session& session, Report report, bool pdirecto) {
    Devices& devices = devicesOf(session);
    const Layout& layout = devices.layouts[report.layout];
    devices.dialogs->offerReport(layout, headed(session, std::move(report)),
                                 pdirecto ? ReportOutput::Printer : ReportOutput::Preview);
}

void printListing(Session& session, Report report) {
    // Only listings are refused when empty; param_impresion offers a report without rows as it
    // comes. The test has to stand before the move, which gives the rows away.
    refuseIf(report.rows.empty(), "No existen datos para imprimir");
    param_impresion(session, std::move(report));
}

void printReport(Session& session, Report report, const QString& printer, int copies) {
    const Document document = composed(session, std::move(report));
    print(session, document, {printer.isEmpty() ? currentPrinter(session) : printer, copies});
}

bool printReportAsking(Session& session, Report report, int copies) {
    const Document document = composed(session, std::move(report));
    auto choice = chooseCurrentPrinter(session, true);
    // A `copies` above 1 overrides the dialog: with 3 asked by the caller and 2 typed by the user,
    // 3 are printed. With the caller's 1, the user's 2 stands.
    if (choice && copies > 1)
        choice->copies = copies;
    if (choice)
        print(session, document, *choice);
    return choice.has_value();
}

void fun_genfilepdf(Session& session, Report report, const QString& path) {
    session.devices->spooler->savePdf(composed(session, std::move(report)), path, {});
}

bool layoutExists(Session& session, const QString& name) {
    return session.devices->layouts.contains(name);
}

QString GetPrnName(Session& session) {
    return session.devices->spooler->defaultPrinter();
}

// The printer chosen in this session comes first, then the workstation's default, then the file
// printer, so a workstation without any printer still has somewhere to print.
QString currentPrinter(Session& session) {
    if (!session.devices->currentPrinter.isEmpty())
        return session.devices->currentPrinter;
    const QString standard = GetPrnName(session);
    return standard.isEmpty() ? Spooler::filePrinter() : standard;
}

QString choosePrinter(Session& session) {
    // Unlike setUpPrinter, this does not keep the choice as the session's current printer. A
    // cancelled dialog gives the name held by a default PrinterChoice.
    return devicesOf(session).dialogs->choosePrinter(currentPrinter(session), false).value_or(PrinterChoice()).printer;
}

QString receiptPrinter(Session& session) {
    // A printer set in the session's values goes ahead of the dialog, so the user is not asked at
    // each receipt.
    const QString forced = session.values().vpbc_impresora.trimmed();
    return forced.isEmpty() ? choosePrinter(session) : forced;
}

/// The file printer's copy can be left unopened, when the desktop has no program for it: the user is told where it is,
/// and where the job that a printer takes is, when that is another file.
bool printRaw(Session& session, const QString& printer, const QByteArray& bytes) {
    Spooler& spooler = *devicesOf(session).spooler;
    const bool printed = printRaw(spooler, printer, bytes);
    const SavedRawJob saved = spooler.savedRawJob();
    // The notice is for a job that went to the file printer and left a file; for a real printer,
    // or a failure, the result is returned without a word.
    if (!printed || printer != Spooler::filePrinter() || saved.printable.isEmpty())
        return printed;
    if (saved.readable.isEmpty())
        session.user.notice("El comprobante fue guardado en " + QDir::toNativeSeparators(saved.printable));
    else
        session.user.notice("El comprobante fue guardado en " + QDir::toNativeSeparators(saved.readable) +
                            "\nEl archivo para la impresora es " + QDir::toNativeSeparators(saved.printable));
    return printed;
}

void setUpPrinter(Session& session) {
    chooseCurrentPrinter(session, false);
}

void showWorkbook(Session& session, const Workbook& workbook, const QString& name) {
    // The desktop may have no program that opens it, so the user is told where it is, as for a report's file.
    if (const QString saved = devicesOf(session).viewer->show(workbook, name); !saved.isEmpty())
        session.user.notice("El archivo fue guardado en " + QDir::toNativeSeparators(saved));
}

QString chooseSavePath(Session& session, const QString& proposedName, const QString& extension, const QString& title) {
    return devicesOf(session).dialogs->chooseSavePath(proposedName, extension, title);
}

namespace {

/// Where a workbook given the path that a cloud installation typed is saved: its folder and name, as ".xlsx".
QString savedPath(const QString& cloudPath) {
    const QFileInfo typed(QDir::fromNativeSeparators(cloudPath.trimmed()));
    // Only the last extension is replaced: `/datos/ventas.marzo.xls` becomes
    // `/datos/ventas.marzo.xlsx`. workbookRefused and deliverWorkbook both go through here, so the
    // path checked is the path written.
    return QDir(typed.path()).filePath(typed.completeBaseName() + ".xlsx");
}

} // namespace

bool workbookRefused(Session& session, const QString& cloudPath) {
    QString reason;
    // fnc_existearchivo answers true when the file must not be written, so its false is the way
    // on.
    if (!fnc_existearchivo(savedPath(cloudPath), "S", reason))
        return false;
    session.user.tell({reason, Icon::Warning});
    return true;
}

bool deliverWorkbook(Session& session, const Workbook& workbook, const QString& name,
                     const std::optional<QString>& cloudPath, const SavedWorkbookNotice& notice) {
    // No path and a blank path are different cases: without one the workbook is shown and the
    // delivery counts as done, while a blank one is a name that the user cleared and ends in a
    // message and false.
    if (!cloudPath) {
        showWorkbook(session, workbook, name);
        return true;
    }
    const Message inconsistent{"Se produjo una inconsistencia al guardar el archivo.", Icon::Stop};
    // A cleared name saves nothing, which is said as a save that left no file.
    if (cloudPath->trimmed().isEmpty()) {
        session.user.tell(inconsistent);
        return false;
    }
    if (workbookRefused(session, *cloudPath))
        return false;
    const QString path = savedPath(*cloudPath);
    workbook.save(path);
    // The disk is asked, so that success is told only when the file is really there.
    if (!QFileInfo::exists(path)) {
        session.user.tell(inconsistent);
        return false;
    }
    if (notice.opened)
        devicesOf(session).viewer->open(path);
    const QFileInfo saved(path);
    // `saying` gets the path without its extension, `/datos/ventas` for `/datos/ventas.xlsx`,
    // while the standard text shows the full name.
    session.user.tell(
        notice.saying ? notice.saying(QDir::toNativeSeparators(saved.absoluteDir().filePath(saved.completeBaseName())))
                      : Message("Archivo de Excel generado correctamente en la siguiente ruta: \n\n" +
                                    QDir::toNativeSeparators(saved.absoluteFilePath()),
                                Icon::Information));
    return true;
}

const Message workbookNotMade{"No se puede crear la hoja de excel, por favor verifique", Icon::None};

// Tries the workbook out by saving it in `scratch`. Only a Refusal counts as one that cannot be
// made; other exceptions pass through to the caller. The folder belongs to the caller because the
// file named in `made` lasts only as long as it does. `made` is left untouched when the save is
// refused.
bool workbookCanBeMade(const Workbook& workbook, QTemporaryDir& scratch, QString* made) {
    if (!scratch.isValid())
        return false;
    const QString path = scratch.filePath("libro.xlsx");
    try {
        workbook.save(path);
    } catch (const Refusal&) {
        return false;
    }
    if (made)
        *made = path;
    return QFileInfo::exists(path);
}

bool saveWorkbookAs(Session& session, const Workbook& workbook, const QString& name) {
    // `name` comes without its extension; the check and the save both add ".xlsx", so that they
    // look at the same file.
    if (const QString reason = validararchivo(name + ".xlsx", true); !reason.isEmpty()) {
        session.user.tell({reason, Icon::Stop});
        return false;
    }
    const QString path = QDir::fromNativeSeparators(name) + ".xlsx";
    workbook.save(path);
    session.user.tell({"El archivo fue guardado en " + QDir::toNativeSeparators(path) + " exitosamente ", Icon::Warning,
                       " Mensaje del sistema"});
    return true;
}

} // namespace nivar

namespace nivar {

std::optional<Workbook> exportedWorkbook(Session& session, const std::function<Workbook()>& make) {
    session.user.notice("Exportando el reporte a Excel\nUn momento por favor...");
    Workbook workbook;
    try {
        workbook = make();
    } catch (...) {
        // The notice is cleared on this way out too; otherwise it would stay on the screen after a
        // failed export.
        session.user.notice({});
        throw;
    }
    session.user.notice({});
    // A workbook that cannot be made is said before it is shown or saved, and nothing is written.
    if (QTemporaryDir scratch; !workbookCanBeMade(workbook, scratch)) {
        session.user.tell(workbookNotMade);
        return std::nullopt;
    }
    return workbook;
}

} // namespace nivar
