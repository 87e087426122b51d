/*
 * Copies a database row into an `InvoiceLine` by column name; amounts are taken as stored and
 * nothing is recalculated.
 */
#include "sales/entry/stored_lines.h"

namespace nivar {

InvoiceLine invoiceLineOf(const Row& row) {
    // `cdescdesch`, `cexistlote`, `crequinums`, `cutilalqui`, `cnocobrimp` and `pricedByLabel` are
    // not read from the row and keep their defaults (empty or false), so a caller that depends on
    // them has to fill them in afterwards.
    return {.cnumproduc = row.text("cnumproduc"),
            .cdescprodu = withoutQuotes(row.text("cdescprodu")),
            .cunimedida = row.text("cunimedida"),
            .ncantidad = row.number("ncantidad"),
            .npreciouni = row.number("npreciouni"),
            .ndescuento = row.number("ndescuento"),
            .nmontodesc = row.number("nmontodesc"),
            .nmtoimpues = row.number("nmtoimpues"),
            .npreciotot = row.number("npreciotot"),
            .nmontocost = row.number("nmontocost"),
            .ccodbodega = row.text("ccodbodega"),
            .cdesbodega = row.optional("cdesbodega").text(),
            .clote = row.optional("clote").text(),
            .ccodigodes = row.optional("ccodigodes").text(),
            .ccodoperac = row.optional("ccodoperac").text(),
            .cobserprod = row.optional("cobserprod").text(),
            .ccodcentro = row.optional("ccodcentro").text(),
            .cmaneexist = row.yes("cmaneexist")};
}

} // namespace nivar
