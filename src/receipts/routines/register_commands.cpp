#include "core/session.h"
#include "output/printer_command.h"
#include "receipts/blocks.h"
#include "receipts/registry.h"

namespace nivar::receipt {
namespace {

/// A one-line job of a register's command, or of the built-in one.
bool printCommand(Session& session, const QByteArray& command, const QByteArray& builtIn,
                  const std::optional<Format>& format) {
    // The job's one line is its page length.
    Tape tape;
    tape.commandLine(command.isEmpty() ? builtIn : command);
    return printTape(
        session, tape,
        {.printer = session.values().vpbc_impresora.trimmed(), .pageLength = format && format->wantsPageLength()});
}

bool openDrawer(Session& session, const ReceiptCall& call) {
    std::optional<Format> format;
    QString command;
    try {
        format = findFormat(session, call.plcc_usaglobal, call.plcc_ccodbodega, call.plcc_ccodigocaj);
    } catch (const DbError&) {
        stop("Inconsistencia al consultar parámetros de impresión.");
    }
    try {
        command = session.db
                      .value("select cabrircaja from facajas where ccodigocaj = :register",
                             {{"register", call.plcc_ccodigocaj.trimmed()}})
                      .text();
    } catch (const DbError&) {
        stop("Inconsistencia al consultar parámetro de cajas.");
    }
    return printCommand(session, printerCommand(command), defaultDrawerPulse(), format);
}
// The register's drawer.
NIVAR_RECEIPT("PROC_ABRIRCAJA", openDrawer);

bool cutPaper(Session& session, const ReceiptCall& call) {
    const RegisterCommands commands = readRegisterCommands(session, call.plcc_ccodigocaj);
    return printCommand(session, commands.cut, defaultPaperCut(),
                        findFormat(session, call.plcc_usaglobal, call.plcc_ccodbodega, call.plcc_ccodigocaj));
}
// The register's cutter.
NIVAR_RECEIPT("PROC_CORTARPAPEL", cutPaper);

} // namespace
} // namespace nivar::receipt
