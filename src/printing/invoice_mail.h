#pragma once

#include "output/workbook.h"
#include "printing/print_request.h"

namespace nivar {

class Session;
struct SavedInvoice;

/// The invoice's workbook, as its customer receives it: one protected sheet.
Workbook invoiceWorkbook(Session& session, const SavedInvoice& invoice, bool marksUntaxed);

/// Mails the invoice: builds its attachment in a private folder, opens the e-mail dialog with it and, once the
/// dialog is closed, deletes it. False after telling the user why there was nothing to send.
bool factucorreo(Session& session, const PrintRequest& request);

} // namespace nivar
