#include "core/session_core.h"
#include "receipts/job.h"
#include "receipts/registry.h"

#include "base/picture.h"

namespace nivar::receipt {
namespace {

/// The employer institution whose employees form the association, as `[receipts]` keeps its name in two parts.
QString employerName(Session& session) {
    return (ownText(session, "employer_name_1") + " " + ownText(session, "employer_name_2")).trimmed();
}

/// The name of the invoice's client type; empty when it has none.
QString clientTypeName(Session& session, const Row& header) {
    return plain(
        session.db
            .value("select cnomtipcli from intipclien where ccodtipcli = :type", {{"type", header.text("ccodtipcli")}})
            .text());
}

/// A label right-aligned in 24 and the amount as amount 15.
void ticketAmount(Tape& tape, const QString& label, Decimal amount) {
    tape.line(rightIn(label, 24) + amount15(amount));
}

/// The drawer's pulse, the colour of the day's parity and the printer's set-up, then the association's heading and
/// the first payment.
void ticketHeading(Session& session, Tape& tape, const StandardJob& job) {
    const Row& header = job.invoice.header;
    tape.commandLine(QByteArray("\x1bp0t1"));
    tape.commandLine(session.clock().date().day() % 2 == 1 ? QByteArray("\x1br1") : QByteArray("\x1br0"));
    tape.commandLine(QByteArray("\x1bK9"));
    tape.commandLine(QByteArray("\x1bK9"));
    tape.line();
    reprintBanner(tape, job.reprint, session.workDate());
    textLine(tape, QString(12, u' ') + employerName(session));
    textLine(tape, "Ced. Juridica: " + blanked(job.company.storedLegalId));
    textLine(tape, (date(header.date("dfechacrea")) + " Tel. " + job.company.phone).trimmed());
    tape.line(QStringLiteral("         Gracias por su visita"));
    const Row* first = job.invoice.payments.empty() ? nullptr : &job.invoice.payments.front();
    const QString form = first ? field(*first, "cdetacorto") : QString();
    tape.line(padded(form.left(19).trimmed(), 25) + amount15(first ? first->number("nmontoreci") : Decimal()));
    textLine(tape, "TIQUETE CAJA: " + documentNumber(header.text("cnumdocume")) + " " + form.left(15));
    tape.line(QStringLiteral("CANTIDAD PRODUCTO                 PRECIO"));
    tape.line(rule());
}

/// The quantity, the description marked "*" when taxed, and the net amount.
void ticketLines(Tape& tape, const Table& lines) {
    for (const Row& line : lines) {
        const bool taxed = line.number("nmtoimpues") > Decimal();
        tape.line(pictured(line.number("ncantidad"), "99999.99") + " " +
                  padded((taxed ? "*" : "") + field(line, "cdescprodu"), 20) + " " +
                  pictured(line.number("npreciotot") - line.number("nmtoimpues"), "999,999.99"));
    }
}

/// The totals, with a subsidy that is always zero, a line per payment and the change.
void ticketTotals(Tape& tape, const SavedInvoice& invoice) {
    const Row& header = invoice.header;
    tape.line(rule());
    ticketAmount(tape, "SUBTOTAL  :", header.number("nmontoneto") - header.number("nmontodesc"));
    const Decimal tax = header.number("nmontoimpu");
    ticketAmount(tape, tax > Decimal() ? "*I.V.A.    :" : "I.V.A.    :", tax);
    ticketAmount(tape, "SUBVENCION:", Decimal());
    ticketAmount(tape, "TOTAL     :", header.number("nmontotota"));
    for (const Row& payment : invoice.payments)
        ticketAmount(tape, "PAGO      :", payment.number("nmontoreci"));
    ticketAmount(tape, "CAMBIO    :", invoice.payments.sum("nmontoreci") - invoice.payments.sum("nmontoapli"));
}

bool pekmurReceipt(Session& session, const ReceiptCall& call) {
    const StandardJob job = readStandardJob(session, call, withoutElectronic);
    const QString clientType = clientTypeName(session, job.invoice.header);
    // The printer is chosen before the receipt is written.
    const std::optional<QString> printer = printerFor(session, {});
    if (!printer)
        return false;
    Tape tape;
    ticketHeading(session, tape, job);
    ticketLines(tape, job.invoice.lines);
    ticketTotals(tape, job.invoice);
    tape.line();
    textLine(tape, "Tipo Cliente: " + clientType);
    textLine(tape, "CAJERO: " + plain(session.vpbc_nomusuario));
    // A fixed feed and a partial cut; the drawer opened at the top.
    tape.emptyLines(8);
    tape.commandLine(QByteArray("\x1bJ"));
    tape.commandLine(QByteArray("\x1bm"));
    return printTape(session, tape, {.printer = *printer, .source = PrinterSource::Fixed});
}
// The association's cash ticket, in the colour of the day's parity.
NIVAR_RECEIPT("COMPROPEKMUR", pekmurReceipt);

} // namespace
} // namespace nivar::receipt
