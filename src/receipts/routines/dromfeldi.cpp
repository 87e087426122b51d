/*
 * Prints a member's receipt on a 54-column table, with the associate's address in the heading when
 * there is one on file. The invoice and the address are read first, then the tape is filled from
 * heading to footer and handed over to be finished. Heading and footer stay out of the tape's line
 * count; articles, totals and payments make it up, so moving a block in or out of its counting
 * scope changes that count.
 */
#include "core/session.h"
#include "receipts/frames/register_titled.h"
#include "receipts/registry.h"

#include "core/server_time.h"

namespace nivar::receipt {
namespace {

/// The associate's address, when the associate master has the invoice's associate.
std::optional<QString> associateAddress(Session& session, const Row& header) {
    const std::optional<Row> associate =
        session.db.row("select cdireccaso from asmaestras where cidasociad = :associate",
                       {{"associate", field(header, "cidasociad")}});
    // No associate and an empty address are kept apart: the first leaves the address line out, the
    // second prints its caption with nothing after it.
    if (!associate)
        return std::nullopt;
    return field(*associate, "cdireccaso");
}

void memberHeading(Session& session, Tape& tape, const StandardJob& job, const std::optional<QString>& address) {
    // Ends with this function, so counting resumes with the article lines.
    const Tape::Uncounted lines(tape);
    const Row& header = job.invoice.header;
    reprintBanner(tape, job.reprint, session.workDate());
    companyLines(tape, {session.values().vpbc_nomempresa});
    textLine(tape, "Telefono:" + job.company.phone.trimmed());
    textLine(tape, "Cedula juridica: " + blanked(job.company.storedLegalId));
    tape.line();
    textLine(tape, saleLine(job.invoice));
    textLine(tape, "Fecha  : " + date(header.date("dfechacrea")));
    textLine(tape, "Hora  : " + gethora(session));
    tape.line();
    // A cash buyer gets a thank-you in place of the name.
    textLine(tape, cashBuyer(header) ? QStringLiteral("CLIENTE: Gracias por su compra")
                                     : "SOCIO: " + field(header, "cnombrecli"));
    if (address)
        textLine(tape, "Direccion: " + *address);
    tape.line();
    tape.line(rule(54));
    tape.line(QStringLiteral(" Cant.   Descripcion            Prec.Unit   Total Lin"));
    tape.line(rule(54));
}

bool dromfeldiReceipt(Session& session, const ReceiptCall& call) {
    const StandardJob job = readStandardJob(session, call, withoutElectronic.probingCompany());
    const SavedInvoice& invoice = job.invoice;
    const std::optional<QString> address = associateAddress(session, invoice.header);
    // Counted from 10: one per article, the totals as 9, one per payment and the cut's 7.
    Tape tape = Tape::countingFrom(10);
    memberHeading(session, tape, job, address);
    itemLines(tape, invoice.lines,
              {.columns = {{ItemSource::QuantityTwoDecimals, 8},
                           {ItemSource::Blank},
                           {ItemSource::Description, 16, Align::Left},
                           {ItemSource::UnitPrice, 13},
                           {ItemSource::GrossAmount, 13}}});
    {
        // Adds 9 however many lines the totals print.
        const Tape::CountedAs totals(tape, 9);
        tape.line(rule(54));
        splitTotals(tape, invoice, {});
    }
    {
        // The payments are printed summed but counted singly. With 3 articles and 2 payments the
        // count reaches 10 + 3 + 9 + 2 = 24 before the cut adds its own.
        const Tape::CountedAs payments(tape, int(invoice.payments.size()));
        paidAndChange(tape, invoice, {});
    }
    {
        // The signature lines are added after the count is complete and leave it unchanged.
        const Tape::Uncounted footer(tape);
        tape.blankLines(2);
        receivedInGoodOrder(tape, 1, 30);
        tape.blankLines(2);
        tape.line(QStringLiteral(" Cedula No: ____________________________________"));
    }
    return finish(session, job, tape,
                  {.drawer = Drawer::RegisterOnly, .paper = {.beforeBuiltInCut = 7, .beforeFormFeed = 3, .after = 0}});
}
// The member's receipt with a table of 54 columns, the exempt and taxed sums and the payments summed.
NIVAR_RECEIPT("COMPRODROMFELDI", dromfeldiReceipt);

} // namespace
} // namespace nivar::receipt
