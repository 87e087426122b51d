#include "sales/invoice_line.h"

#include "base/texts.h"

namespace nivar {

Values invoiceLineRow(const InvoiceLine& line, const InvoiceLinePlace& place) {
    return {{"nconsdocum", place.nconsdocum},
            {"cnumdocume", place.cnumdocume},
            {"cnumproduc", line.cnumproduc},
            {"ccodbodega", line.ccodbodega},
            {"ccodigocaj", place.ccodigocaj},
            {"cunimedida", line.cunimedida},
            {"npreciouni", line.npreciouni.rounded(2)},
            {"ncantidad", line.ncantidad.rounded(4)},
            {"npreciotot", line.npreciotot.rounded(2)},
            {"nmtoimpues", line.nmtoimpues.rounded(2)},
            {"cmaneexist", yesNo(line.cmaneexist)},
            {"cdescprodu", withoutQuotes(line.cdescprodu)},
            {"nmontocost", line.nmontocost.rounded(2)},
            {"nmontodesc", line.nmontodesc.rounded(2)},
            {"nmontocomi", 0},
            {"norden", place.norden}};
}

} // namespace nivar
