#pragma once

#include "core/currencies.h"
#include "ledger/journal.h"

/// A document in a foreign currency is booked at buy rates on some accounts and at sell rates on others, so its entry
/// needs one more line to balance. A currency without a usable account for that line is refused.
namespace nivar {

/// Adds that line to an entry that is not written yet. It adds nothing in the local currency.
void addExchangeDifference(Session& session, ExchangeRates& rates, const QString& currency, JournalLines& lines,
                           const QString& reference);
/// Adds that line to an entry whose lines are written. It adds nothing in the local currency.
void prgasiecamb(Session& session, ExchangeRates& rates, const QString& currency, const EntryKey& entry,
                 const QString& reference);

} // namespace nivar
