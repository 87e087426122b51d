#pragma once

#include "base/table.h"
#include "core/installations.h"

namespace nivar {

class Session;
struct SavedInvoice;

/// Installations whose invoice is completed with walk-in customers, packaging and the month.
NIVAR_QUIRK(walkInCustomers, "E048");

/// `cur_impgraf0703`: one row per line of the invoice, with its header and what the layouts print of their codes.
Table graphicalRows(Session& session, const SavedInvoice& invoice);
/// The same rows as the database's own routine gives them, at the installation that has one.
Table graphicalRowsOfRoutine(Session& session, qint64 nconsdocum);
/// The invoice's payment lines with their receivable line's name and term.
Table paymentsWithLines(Session& session, const SavedInvoice& invoice);
/// The same, with the loan's frequency in words where the installation prints it.
Table graphicalPayments(Session& session, const SavedInvoice& invoice);

} // namespace nivar
