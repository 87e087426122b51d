/*
 * Looks up a routine's Frame in the receipt registry and lets its fields decide the identity's
 * sign, the way the paper ends and the printer used. A caller gets the row from frameOf and passes
 * it to the other functions, which keep no state of their own. frameTrailer only writes to the
 * tape and frameSend prints it, so the trailer has to be written first.
 */
#include "receipts/frames/fiscal_frame.h"

#include "core/session.h"
#include "receipts/frames/register_titled.h"

namespace nivar::receipt {
namespace {

const QByteArray dc2("\x12");

} // namespace

const Frame& frameOf(const QString& routine) {
    // An unregistered routine and a registered one without a frame both end in the exception. The
    // returned reference points into the registry's own entry, not to a copy.
    if (const ReceiptRoutine* found = findReceiptRoutine(routine); found && found->traits.frame)
        return *found->traits.frame;
    throw std::logic_error(("no frame for " + routine).toStdString());
}

qint64 frameIdentity(const Frame& frame, qint64 passed) {
    return frame.absoluteIdentity ? std::abs(passed) : passed;
}

void frameTrailer(Tape& tape, const Frame& frame, bool cuts, const RegisterCommands& commands, const Table& payments) {
    switch (frame.trailer) {
    case Trailer::A:
        // Neither of the register's commands is sent.
        paperEnd(tape, cuts, {},
                 {.beforeBuiltInCut = 0,
                  .beforeFormFeed = 0,
                  .after = 0,
                  .builtInCut = QByteArray("\x1b"
                                           "C"),
                  .uncutEnding = dc2,
                  .formFeedAfterCut = false});
        return;
    case Trailer::B:
        paperEnd(tape, cuts, commands.cut,
                 {.beforeCommand = 0,
                  .beforeBuiltInCut = 0,
                  .beforeFormFeed = 1,
                  .after = 0,
                  .uncutEnding = dc2,
                  .builtInCutLead = dc2});
        return;
    case Trailer::C:
        paperEnd(tape, cuts, commands.cut,
                 {.beforeCommand = 2, .beforeBuiltInCut = 7, .beforeFormFeed = 3, .after = 0});
        // A sale wholly classed as "DE CREDITO" leaves the drawer shut; any other kind opens it,
        // and only with the register's own command.
        if (saleKind(payments) != "DE CREDITO")
            drawerBlock(tape, commands.drawer, Drawer::RegisterOnly, 2);
        return;
    case Trailer::Own:
        return;
    }
}

bool frameSend(Session& session, const Frame& frame, Tape& tape, const StandardJob& job) {
    // A routine that ends its own paper ends the job there.
    if (frame.trailer != Trailer::Own)
        tape.emptyLines(2);
    // Both the routine and the job's format must ask for a page length; either one alone sends
    // none.
    const bool pageLength = frame.pageLength && job.format.wantsPageLength();
    switch (frame.printer) {
    case FramePrinter::Dialog:
        return printTape(session, tape, {.printer = job.printer, .pageLength = pageLength});
    case FramePrinter::Forced:
        return printTape(session, tape,
                         {.printer = session.values().vpbc_impresora.trimmed(), .pageLength = pageLength});
    case FramePrinter::Default:
        return printTape(session, tape, {.source = PrinterSource::DefaultPrinter, .pageLength = pageLength});
    case FramePrinter::Parameters:
        break;
    }
    // Only FramePrinter::Parameters gets here, since the other cases return from the switch. An
    // empty name tells the user and answers false, and the tape is not printed.
    const QString printer = plain(session.db.value("select crutaimpre from faparametr", {}).text());
    if (printer.isEmpty()) {
        session.user.tell(
            {QString::fromUtf8("No está definida la impresora por defecto en los parámetros de facturación."),
             Icon::Stop});
        return false;
    }
    return printTape(session, tape, {.printer = printer, .source = PrinterSource::Fixed, .pageLength = pageLength});
}

} // namespace nivar::receipt
