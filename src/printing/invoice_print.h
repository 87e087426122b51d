#pragma once

#include "printing/print_request.h"

#include <functional>

namespace nivar {

class Session;

/// Prints one saved invoice as its print format asks, by the routine that the request names, and ends with its
/// promissory note. False after telling the user what failed; the invoice stays as it was saved.
bool imprimir(Session& session, const PrintRequest& request);

/// One print of a saved invoice, `imprimir` unless the caller prints otherwise.
using InvoicePrinter = std::function<bool(Session&, const PrintRequest&)>;

/// What the save button does after a new invoice is saved: the print or prints of the installation, each run with
/// the copy label, copy flag or original/copy mark that it takes. Their results are not asked: each failure has been
/// told. The mail, where invoices go by mail, is the caller's next step.
void printAfterSave(Session& session, PrintRequest request, const InvoicePrinter& print = imprimir);

/// What the reprint button does: asks, and prints the saved invoice again as the installation does. The mail, which
/// follows whatever the answer, is the caller's next step.
void reprintInvoice(Session& session, PrintRequest request, const InvoicePrinter& print = imprimir);

} // namespace nivar
