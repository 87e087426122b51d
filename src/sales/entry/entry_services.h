#pragma once

#include "ledger/journal.h"

namespace nivar {

/// `getasiento`: takes the next number of the invoices' journal entries, inside the save's transaction, with the
/// counter locked until it ends. Empty under the older suite, which writes no entry. Refuses when it cannot.
EntryKey getasiento(Session& session, const QString& ctipasient);

/// `met_parametroimpresion`: "S" when the cashier chooses the printer of each invoice at the register, else "N".
QString met_parametroimpresion(Session& session, const QString& ccodigocaj);

} // namespace nivar
