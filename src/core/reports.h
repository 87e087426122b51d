#pragma once

#include "core/user.h"

#include <QTemporaryDir>

#include <functional>

#include "output/devices.h"

/// How rules and forms print. Each call refuses a layout that is not known and an output that failed; none may be
/// made while a transaction is open. A file saved is an output done, whether or not the desktop opens it: the call
/// that saved it tells the user where it is, once.
namespace nivar {

class Session;

/// Opens the report dialog, where the user previews, prints or saves the report. With `pdirecto` the printer is
/// preselected in place of the preview.
void param_impresion(Session& session, Report report, bool pdirecto = false);
/// As param_impresion, but refuses a report without rows: "No existen datos para imprimir".
void printListing(Session& session, Report report);

/// Prints without a dialog, on that printer or else the current one, in that many copies.
void printReport(Session& session, Report report, const QString& printer = {}, int copies = 1);
/// Prints on the printer that the user chooses, which becomes the current one. False when the user cancels.
/// More than one copy given here overrides the dialog's count.
bool printReportAsking(Session& session, Report report, int copies = 1);
/// Writes the report as a PDF file, without a dialog.
void fun_genfilepdf(Session& session, Report report, const QString& path);
bool layoutExists(Session& session, const QString& name);

/// The default printer's name; empty when there is none.
QString GetPrnName(Session& session);
/// The page printer last chosen, or the default one; the file printer at a workstation that has neither.
QString currentPrinter(Session& session);
/// Asks for a printer; empty when the user cancels.
QString choosePrinter(Session& session);
/// The forced printer `vpbc_impresora`, or else the user's choice.
QString receiptPrinter(Session& session);
/// Sends the bytes unchanged, as one job. False, without a message, when the printer did not take them.
bool printRaw(Session& session, const QString& printer, const QByteArray& bytes);
/// The printer set-up: the user chooses the current printer.
void setUpPrinter(Session& session);

/// Saves the workbook as a new file of that name and opens it in the desktop's viewer, where it can; tells where the
/// file is, opened or not.
void showWorkbook(Session& session, const Workbook& workbook, const QString& name);
/// Asks where to save a file with that extension, under the dialog's title; empty when the user cancels.
QString chooseSavePath(Session& session, const QString& proposedName, const QString& extension,
                       const QString& title = "Guardar como");
/// What a workbook saved where a cloud installation said tells the user.
struct SavedWorkbookNotice {
    /// The message, given the saved file without its extension; without, "Archivo de Excel generado correctamente en
    /// la siguiente ruta: " and the file.
    std::function<Message(const QString& saved)> saying;
    /// Whether the saved file is opened on the desktop before the message, which is said either way.
    bool opened = false;
};
/// Whether a workbook cannot be saved where a cloud installation typed (a folder and a name whose extension does not
/// count): `fnc_existearchivo`'s reason is then said.
bool workbookRefused(Session& session, const QString& cloudPath);
/// The one delivery of a workbook: shown under the name, or, given the path that a cloud installation typed, saved
/// there as ".xlsx" unless `workbookRefused`, with the notice. False when the path is refused or the save failed,
/// after its message; an empty path saves nothing and says "Se produjo una inconsistencia al guardar el archivo.".
bool deliverWorkbook(Session& session, const Workbook& workbook, const QString& name,
                     const std::optional<QString>& cloudPath, const SavedWorkbookNotice& notice = {});
/// Saves the workbook under the name (without its extension) after `validararchivo`, replacing what is there, with
/// "El archivo fue guardado en " and the file. False after the refusal's message.
bool saveWorkbookAs(Session& session, const Workbook& workbook, const QString& name);

/// Writes the workbook to a temporary folder first, as an export does before it asks or shows anything: false when it
/// cannot be made there. With `made`, the file is left at that path until `made` is destroyed.
bool workbookCanBeMade(const Workbook& workbook, QTemporaryDir& scratch, QString* made = nullptr);
/// The plain box of an export whose workbook cannot be made.
extern const Message workbookNotMade;
/// Makes an export's workbook under the notice "Exportando el reporte a Excel", the notice gone after, and says
/// `workbookNotMade` when it cannot be made: nothing then.
std::optional<Workbook> exportedWorkbook(Session& session, const std::function<Workbook()>& make);

} // namespace nivar
