#pragma once

#include "sales/entry/product_loading.h"
#include "sales/invoice_line.h"

namespace nivar {

/// The lines that a line under entry is checked against.
struct LinesSoFar {
    const std::vector<InvoiceLine>& lines;
    /// The rows ever added to this invoice, deleted ones included: the limits count them.
    int rowsAdded = 0;
    LineState state = LineState::New;
    /// The stored line under change, in state Changing.
    std::optional<std::size_t> changing;
    /// The product was loaded by this very operation, so its stock and cost are as fresh as a reload would make them.
    bool justLoaded = false;
    /// The line is the one that the next scan fills, stored as it is scanned: a refusal of its code or its quantity is
    /// a refusal of a line (`Refusal::ofALine`), and the keys typed behind it are the next item's.
    bool nextScan = false;
};

/// `validar_item`: reloads the product and checks the line in the entry fields before it is stored. Refuses at the
/// first fault, naming the field to go back to; answers the stored line that the entry repeats, to which it adds.
std::optional<std::size_t> validar_item(Session& session, const SalesRegister& till, const ProductLoader& loader,
                                        const SaleTerms& terms, LineEntry& line, const LinesSoFar& sofar);

/// The stored line that a new entry repeats: the same warehouse and product, the same lot (or, without stock, the
/// same description), and the same price and discount unless the code carries its price.
std::optional<std::size_t> repeatedLine(const std::vector<InvoiceLine>& lines, const LineEntry& line);

/// `met_validarcantidad` (installation 0232): whether the customer may buy the quantity of the product this month; a
/// refusal carries the reason, which has been shown when there were two.
void met_validarcantidad(Session& session, const QString& product, const QString& customer, Decimal quantity);

/// `met_validacantidadprod`: whether one more line fits the register's print layout (installation E048).
bool met_validacantidadprod(Session& session, const QString& ccodigocaj, int rowsAdded);

} // namespace nivar
