/*
 * Builds an invoice draft in memory from the product's row in the database: a header, one line and
 * one payment that settles it in full. It only reads, so posting the draft is left to the caller.
 */
#pragma once

#include "db/connection.h"
#include "sales/posting/post_invoice.h"

namespace nivar {

/// A cash sale of one unit of the first sample product at register 0001, as the invoice form hands it over.
inline InvoiceDraft oneUnitForCash(Connection& db) {
    // The product must exist in the database, as the result is dereferenced unchecked.
    const Row product = *db.find("inproducto", {{"cnumproduc", "007441000000001"}});
    const Decimal price = product.number("nprecioven");
    InvoiceDraft draft{.header = {.ccodmoneda = "001", .ccodtipcli = "0001", .ccodbodega = "0001"}};
    // With a quantity of 1 the unit price is also the line's total. The line's `npreciouni` comes
    // from the product's `nprecioven`, while the product's own `npreciouni` becomes the cost.
    draft.lines.push_back({.cnumproduc = product.text("cnumproduc"),
                           .cdescprodu = product.text("cnomproduc"),
                           .cunimedida = product.text("cunimedida"),
                           .ncantidad = 1,
                           .npreciouni = price,
                           .npreciotot = price,
                           .nmontocost = product.number("npreciouni"),
                           .ccodbodega = "0001",
                           .cmaneexist = product.yes("cmaneexist")});
    // The amount received equals the amount applied, so no change is due.
    draft.payments.push_back({.ccodformpa = "01",
                              .cdetformpa = "Efectivo",
                              .ccodigocaj = "0001",
                              .ccodmoneda = "001",
                              .nmontoreci = price,
                              .nmontoapli = price});
    return draft;
}

} // namespace nivar
