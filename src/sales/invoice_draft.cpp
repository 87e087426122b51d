/*
 * Derives an invoice's sums, document type and product list from the draft's lines and payments on
 * each call, so nothing here can go stale.
 */
#include "sales/invoice_draft.h"

namespace nivar {

InvoiceTotals InvoiceDraft::calcular_totales() const {
    const PaidTotals paid = calcular_totalpagado(payments);
    // The grand total starts at the credit charges: with charges of 5 and lines of 100 and 50 it
    // ends at 155, and `linesTotal()` gives back 150.
    InvoiceTotals totals{.nmontocarg = paid.charges,
                         .nmontotota = paid.charges,
                         .nmontoreci = paid.received,
                         .nmontopaga = paid.applied,
                         .nmontovuel = paid.change()};
    for (const InvoiceLine& line : lines) {
        totals.nmontoneto += line.ncantidad * line.npreciouni;
        totals.nmontodesc += line.nmontodesc;
        totals.nmontoimpu += line.nmtoimpues;
        totals.nmontotota += line.npreciotot;
    }
    return totals;
}

QString InvoiceDraft::ctipdocume() const {
    return lastCredit(payments) ? "CR" : "CO";
}

QStringList InvoiceDraft::products() const {
    QStringList codes;
    for (const InvoiceLine& line : lines)
        codes += line.cnumproduc;
    return codes;
}

} // namespace nivar
