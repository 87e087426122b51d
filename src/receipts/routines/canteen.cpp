#include "core/session_core.h"
#include "receipts/job.h"
#include "receipts/registry.h"

#include "base/picture.h"

/// The staff canteen's consumption ticket: the drawer first, the firm's heading, the employee, what was consumed
/// at its unit price, and the total split into the firm's subsidy and what the employee pays.
namespace nivar::receipt {
namespace {

/// The identity card of the invoice's associate; empty for a client who is not one, or one without a record.
QString associateCard(Session& session, const Row& header) {
    const QString associate = header.text("cidasociad").trimmed();
    if (associate.isEmpty())
        return {};
    const Table card =
        session.db.query("select ccedulasoc from asmaestras where cidasociad = :associate", {{"associate", associate}});
    return card.empty() ? QString() : field(card.front(), "ccedulasoc");
}

bool moldevinskTicket(Session& session, const ReceiptCall& call) {
    const JobSource both = JobSource::CurrentOrHistory;
    const StandardJob job = readStandardJob(
        session, call,
        {.document = both, .payments = both, .companyProbe = true, .electronic = false, .warranty = false});
    const Row& header = job.invoice.header;
    const QString card = associateCard(session, header);
    const RegisterCommands commands = readRegisterCommands(session, job.registerCode);

    Tape tape;
    // The drawer opens first, on a reprint too.
    tape.commandLine(commands.drawer);
    tape.emptyLines(2);
    reprintBanner(tape, job.reprint, session.workDate());
    companyLines(tape, {ownText(session, "canteen_heading")});
    tape.line(QStringLiteral("        SERVICIO DE COMEDOR"));
    tape.line(QStringLiteral("         TIQUETE DE CONSUMO"));
    const QDateTime created = header.dateTime("dfechacrea");
    tape.line("Fecha   : " + date(created.date()) + timeOfDay(created));
    // The number as stored, with its leading zeros.
    tape.line("Factura : " + field(header, "cnumdocume"));
    tape.line("Cliente : " + card);
    tape.line(rule());
    tape.line(padded(field(header, "cnombrecli"), 40));
    tape.line(rule());
    for (const Row& line : job.invoice.lines)
        tape.line(padded(wholeQuantity(line.number("ncantidad")), 4) + padded(field(line, "cdescprodu"), 26) +
                  pictured(line.number("npreciouni"), "999,999.99"));
    tape.line(rule());
    const Decimal total = header.number("nmontotota");
    const Decimal subsidy = header.number("nsubsidio");
    tape.line("   Total " + amount15(total) + " IVI");
    tape.line("Subsidio " + amount15(subsidy));
    tape.line("Empleado " + amount15(total - subsidy));
    tape.line(QStringLiteral("          Estamos para servirle"));
    tape.blankLines(3);
    tape.commandLine(formFeed);
    tape.emptyLines(2);
    // Never a page length, whatever the format says.
    return printTape(session, tape, {.printer = job.printer});
}
// The canteen's consumption ticket with the firm's subsidy.
NIVAR_RECEIPT("COMPROMOLDEVINSK", moldevinskTicket);

} // namespace
} // namespace nivar::receipt
