#pragma once

#include "voiding/invoice_void.h"

/// The steps of a void, and what they hand each other. Only invoice_void.cpp runs them.
namespace nivar {

struct VoidPosting {
    VoidPosting(Session& session, const VoidSettings& settings, const InvoiceToVoid& invoice,
                const VoidRequest& request);

    Session& session;
    const VoidSettings& settings;
    const InvoiceToVoid& invoice;
    const VoidRequest& request;
    /// The date of the reversal entry.
    QDate entryDate;
    VoidedInvoice voided;
};

/// The payable that the sale of consignment goods created is cancelled.
void voidConsignmentPayable(VoidPosting& posting);
/// `actualizar_formapago`: undoes what each payment line did, and marks them voided.
void actualizar_formapago(VoidPosting& posting);

} // namespace nivar
