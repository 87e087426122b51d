/*
 * Gathers what a print of a saved invoice needs and sends it down one of two ways, the print after
 * saving or the reprint. printSaved builds the request with printRequestFor, which joins the
 * register, the draft and the posted invoice, and run.reprint decides both which draft is read and
 * which function receives the request.
 */
#include "sales/ui/invoice_printing.h"

#include "printing/invoice_print.h"

namespace nivar {
namespace {

// Company numbering and no numbering share the code "G", which is also what a value outside the
// enumeration would give.
QString numberingCode(InvoiceNumbering numbering) {
    switch (numbering) {
    case InvoiceNumbering::Register:
        return "C";
    case InvoiceNumbering::Warehouse:
        return "B";
    case InvoiceNumbering::Company:
    case InvoiceNumbering::None:
        break;
    }
    return "G";
}

} // namespace

PrintRequest printRequestFor(const InvoiceEntry& entry, const PostedInvoice& saved, const PrintRun& run) {
    const SalesRegister& till = entry.till();
    // A reprint shows the invoice that was loaded again; a new invoice is still the one under entry.
    const InvoiceDraft& draft = run.reprint && entry.saved() ? entry.saved()->draft : entry.draft();
    // A reprint carries neither the operation number nor payment lines; those belong to the run
    // that follows the save.
    PrintRequest request{.nconsdocum = saved.nconsdocum,
                         .tbreimpresion = run.reprint,
                         .ccodigocaj = till.ccodigocaj,
                         .cnombrecaj = till.cnombrecaj,
                         .usaglobal = numberingCode(till.usaglobal),
                         .ctipoclien = draft.customer.ctipoclien,
                         .cidasociad = draft.customer.cidasociad,
                         .cnombrecli = draft.customer.cnombrecli,
                         .cnumdocume = saved.cnumdocume,
                         .ccodvendor = draft.header.ccodvendor,
                         .cnotadocum = draft.header.cnotadocum,
                         .ccodmoneda = draft.header.ccodmoneda,
                         .chkcenvfacpdf = draft.header.chkcenvfacpdf,
                         .cenvfactur = till.cenvfactur ? "S" : "N",
                         .vlcc_codpago = saved.print.vlcc_codpago,
                         .cnumoperac = run.reprint ? QString() : saved.cnumoperac,
                         .holdsPaymentLines = !run.reprint};
    for (const InvoiceLine& line : draft.lines)
        request.products += line.cnumproduc;
    // The warehouse posted with the invoice comes first, then that of the first line. Without
    // lines the request keeps its initial ccodbodega, since front() needs at least one.
    if (!draft.lines.empty())
        request.ccodbodega = saved.bodega.isEmpty() ? draft.lines.front().ccodbodega : saved.bodega;
    if (draft.order)
        request.cnumpedido = draft.order->cnumpedido;
    // Only a new invoice with a number of payments sets ccplazo; in the other cases it stays as
    // the request was created.
    if (!run.reprint && !saved.print.vlcn_numpagos.isEmpty())
        request.ccplazo = saved.print.vlcn_numpagos;
    return request;
}

void printSaved(Session& session, const InvoiceEntry& entry, const PostedInvoice& saved, const PrintRun& run) {
    const PrintRequest request = printRequestFor(entry, saved, run);
    if (run.reprint)
        reprintInvoice(session, request);
    else
        printAfterSave(session, request);
}

} // namespace nivar
