#pragma once

#include "printing/print_request.h"

#include <optional>

namespace nivar {

class Session;
struct SavedInvoice;

/// The promissory note's layout when the parameters name none that is known.
inline const QString standardPromissoryNote = QStringLiteral("fapagare");

/// Prints the promissory note of the loan that an associate's credit invoice created or extended, when the
/// invoicing parameters ask for one. The loan is the invoice's own: that of its first credit payment line, or
/// else the one its header names. False after telling the user what failed.
bool met_emipagare(Session& session, const PrintRequest& request, const SavedInvoice& invoice);

} // namespace nivar
