#include "receipts/job.h"
#include "receipts/registry.h"

#include "base/picture.h"

namespace nivar::receipt {
namespace {

QString blanks(int count) {
    return QString(count, u' ');
}

/// The pre-printed wide form: its fields at fixed columns, in condensed print. The lines' quantities and the
/// client's name are not padded, so what follows them shifts with their length, as the form has always taken it.
bool quilbrantoReceipt(Session& session, const ReceiptCall& call) {
    // The form prints no warranty, and a failed read of it does not stop the receipt.
    JobReads reads = withoutElectronic;
    reads.warranty = false;
    const StandardJob job = readStandardJob(session, call, reads);
    const SavedInvoice& invoice = job.invoice;
    const Row& header = invoice.header;
    const bool cash = !invoice.payments.empty() && invoice.payments.front().text("ccodformpa") == "01";
    const QString client = field(header, "cnombrecli").left(40);
    // The page length counts the form's first line and its item lines only.
    Tape tape = Tape::countingFrom(1);
    {
        const Tape::Uncounted top(tape);
        tape.blankLines(1);
        tape.commandLine(condensed, blanks(cash ? 112 : 132) + "X");
        tape.blankLines(2);
        tape.line(blanks(107) + date(header.date("dfechacrea")));
        tape.blankLines(1);
        const QString id = header["cidasociad"].isNull() ? QStringLiteral(" ") : field(header, "cidasociad");
        tape.line(blanks(7) + client + blanks(110) + id);
        tape.blankLines(1);
        tape.line(blanks(15) + field(header, "cnotadocum"));
        tape.blankLines(1);
    }
    for (const Row& line : invoice.lines)
        tape.line(fixedWidth(line.number("ncantidad"), 24, 2).trimmed() + blanks(5) +
                  padded(field(line, "cnumproduc").left(15).trimmed(), 15) + blanks(2) +
                  padded(field(line, "cdescprodu"), 22) + blanks(53) +
                  rightIn(fixedWidth(line.number("npreciouni"), 12, 2).trimmed(), 12) +
                  amount13(line.number("npreciotot")));
    const Tape::Uncounted bottom(tape);
    tape.blankLines(std::max<int>(0, 13 - int(invoice.lines.size())));
    tape.line(blanks(111) + amount15(invoice.lines.sum("npreciotot")));
    tape.line();
    tape.line(blanks(77) + client);
    return printTape(session, tape, {.printer = job.printer, .pageLength = job.format.wantsPageLength()});
}
// The pre-printed wide form, with no heading, cut or drawer.
NIVAR_RECEIPT("COMPROQUILBRANTO", quilbrantoReceipt);

} // namespace
} // namespace nivar::receipt
