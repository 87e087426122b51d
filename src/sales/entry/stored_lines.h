#pragma once

#include "base/row.h"
#include "base/texts.h"
#include "sales/invoice_line.h"

namespace nivar {

/// A line of an order or of a saved invoice as an invoice line; the columns that the row lacks stay empty.
InvoiceLine invoiceLineOf(const Row& row);

} // namespace nivar
