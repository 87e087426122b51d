#pragma once

#include "core/counters.h"
#include "sales/invoice_draft.h"
#include "sales/sales_register.h"

namespace nivar {

struct InvoiceNumber {
    /// The number: 15 digits.
    QString cnumdocume;
    /// The warehouse whose counter gave it; empty under any other numbering.
    QString bodega;
};

/// Takes the invoice's number inside the save's transaction: advances the counter and refuses a number already used.
InvoiceNumber getconsecutivo(Session& session, const SalesRegister& till, const InvoiceDraft& draft);
/// What getconsecutivo takes from a counter, for a posting that takes it together with its other numbers
/// (takeNumbers); none when the invoice's number comes from no counter.
std::optional<CounterTake> invoiceCounterTake(Session& session, const SalesRegister& till, const InvoiceDraft& draft);
/// getconsecutivo, with what the posting took from that counter.
InvoiceNumber getconsecutivo(Session& session, const SalesRegister& till, const InvoiceDraft& draft,
                             std::optional<qint64> taken);

/// The number that a new invoice shows; `shown` stays where the cashier types it and no counter proposes one.
/// Nothing is taken, except at the installation that reserves its numbers.
QString proposeInvoiceNumber(Session& session, const SalesRegister& till, const QString& shown = {});
/// Gives back that installation's reservation for an abandoned invoice.
void releaseInvoiceNumber(Session& session, const SalesRegister& till, const QString& number);

} // namespace nivar
