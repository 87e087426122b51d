#include "receipts/frames/standard_layout.h"
#include "receipts/job.h"
#include "receipts/registry.h"
#include "receipts/routines/shared_switches.h"

namespace nivar::receipt {
namespace {

/// Installations whose register-code argument may name the printer after an asterisk.
NIVAR_QUIRK(printerInArgument, "0360");
/// Installations whose invoice form opens the drawer before printing, so that the receipt opens none.
NIVAR_QUIRK(drawerOpenedByForm, "0025");

bool standardReceipt(Session& session, const ReceiptCall& call) {
    const bool reprint = call.tbreimpresion;
    const JobSource asIssued = reprint ? JobSource::AsIssued : JobSource::Current;
    // The standard layout reads the warranty only so that a failed read stops it; it does not print it.
    const StandardJob job = readStandardJob(
        session, call,
        {.document = call.plcc_raziz ? JobSource::Current : asIssued,
         .payments = session.fnc_eselcliente(paymentsWithSurcharge) ? JobSource::CurrentOrHistory : asIssued,
         .printerInArgument = session.fnc_eselcliente(printerInArgument)});
    const SavedInvoice& invoice = job.invoice;
    const ElectronicInvoice& electronic = job.electronic;
    const Row& header = invoice.header;
    const StandardLayout layout = standardLayout(session, job.company, job.format);

    // The page length starts at 10; the heading, the document, the customer and the closing lines add nothing.
    Tape tape = Tape::countingFrom(10);
    {
        const Tape::Uncounted top(tape);
        provisionalMark(tape, electronic);
        reprintBanner(tape, reprint, session.workDate());
        heading(tape, layout, job.company);
        documentLines(session, tape, header, layout.date);
    }
    electronicBlock(tape, electronic, ElectronicCaption::WithConsecutive);
    {
        const Tape::Uncounted customer(tape);
        if (session.fnc_eselcliente(filingNumber))
            textLine(tape, "Registro:" + field(header, "cnumgestio"), 44);
        customerLines(session, tape, header, call, layout);
    }
    body(tape, invoice, layout);
    {
        const Tape::Uncounted closing(tape);
        if (layout.balance)
            balanceLines(tape, call.nsaldoactu);
        reprintAndSignature(tape, reprint, job.format);
    }
    legalFooter(tape, electronic);
    return finish(session, job, tape,
                  {.drawer = session.fnc_eselcliente(builtInDrawer)        ? Drawer::BuiltIn
                             : session.fnc_eselcliente(drawerOpenedByForm) ? Drawer::None
                                                                           : Drawer::RegisterOrBuiltIn});
}
// The standard 40-column receipt.
NIVAR_RECEIPT("COMPROBANTE", standardReceipt, .marker = {.invoice = true, .byCustomer = true});

} // namespace
} // namespace nivar::receipt
