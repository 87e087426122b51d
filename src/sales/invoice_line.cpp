/*
 * Builds the columns that a line's stored row has in common across kinds of sale, leaving the
 * caller to append its own.
 */
#include "sales/invoice_line.h"

#include "base/texts.h"

namespace nivar {

/// Its names are literals, which cost no conversion: the row is built for every line of every sale.
Values invoiceLineRow(const InvoiceLine& line, const InvoiceLinePlace& place) {
    // Rounding happens here, on the way to the table, while the draft keeps its full decimals: a
    // quantity of 1.23456 is stored as 1.2346 and a price of 10.126 as 10.13. The commission is
    // written as 0, and `norden` comes from the caller's count.
    return {{QStringLiteral("nconsdocum"), place.nconsdocum},
            {QStringLiteral("cnumdocume"), place.cnumdocume},
            {QStringLiteral("cnumproduc"), line.cnumproduc},
            {QStringLiteral("ccodbodega"), line.ccodbodega},
            {QStringLiteral("ccodigocaj"), place.ccodigocaj},
            {QStringLiteral("cunimedida"), line.cunimedida},
            {QStringLiteral("npreciouni"), line.npreciouni.rounded(2)},
            {QStringLiteral("ncantidad"), line.ncantidad.rounded(4)},
            {QStringLiteral("npreciotot"), line.npreciotot.rounded(2)},
            {QStringLiteral("nmtoimpues"), line.nmtoimpues.rounded(2)},
            {QStringLiteral("cmaneexist"), yesNo(line.cmaneexist)},
            {QStringLiteral("cdescprodu"), withoutQuotes(line.cdescprodu)},
            {QStringLiteral("nmontocost"), line.nmontocost.rounded(2)},
            {QStringLiteral("nmontodesc"), line.nmontodesc.rounded(2)},
            {QStringLiteral("nmontocomi"), 0},
            {QStringLiteral("norden"), place.norden}};
}

} // namespace nivar
