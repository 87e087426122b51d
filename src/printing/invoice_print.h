#pragma once

#include "printing/print_request.h"

namespace nivar {

class Session;

/// Prints one saved invoice as its print format asks, by the routine that the request names, and ends with its
/// promissory note. False after telling the user what failed; the invoice stays as it was saved.
bool imprimir(Session& session, const PrintRequest& request);

/// What the save button does after a new invoice is saved: the print or prints of the installation, then the
/// e-mail when the invoices go by e-mail.
void printAfterSave(Session& session, PrintRequest request);

/// What the reprint button does: asks, reprints, and mails when the invoices go by e-mail, whatever the answer.
/// False when the mail step failed.
bool reprintInvoice(Session& session, PrintRequest request);

} // namespace nivar
