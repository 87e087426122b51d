#pragma once

#include "printing/print_request.h"
#include "sales/entry/invoice_entry.h"

namespace nivar {

/// What the print dispatch is handed for one run of a saved invoice's print: the invoice, and the state of the
/// invoicing form around it (its register, customer and header as the cashier left them).
PrintRequest printRequestFor(const InvoiceEntry& entry, const PostedInvoice& saved, const PrintRun& run);

/// The prints of a saved invoice, as the save button or the reprint button makes them at the installation.
void printSaved(Session& session, const InvoiceEntry& entry, const PostedInvoice& saved, const PrintRun& run);

} // namespace nivar
