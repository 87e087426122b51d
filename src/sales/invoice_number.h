#pragma once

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

/// The number that a new invoice shows; `shown` stays where the cashier types it and no counter proposes one.
/// Nothing is taken, except at the installation that reserves its numbers.
QString proposeInvoiceNumber(Session& session, const SalesRegister& till, const QString& shown = {});
/// Gives back that installation's reservation for an abandoned invoice.
void releaseInvoiceNumber(Session& session, const SalesRegister& till, const QString& number);

} // namespace nivar
