#pragma once

#include "base/row.h"
#include "sales/invoice_line.h"

namespace nivar {

/// A description as lines keep it: trimmed, and without double or single quotes.
QString withoutQuotes(QString text);

/// A line of an order or of a saved invoice as an invoice line; the columns that the row lacks stay empty.
InvoiceLine invoiceLineOf(const Row& row);

} // namespace nivar
