#pragma once

#include "core/form_rights.h"
#include "ledger/journal.h"
#include "sales/invoice_draft.h"
#include "sales/sales_register.h"

namespace nivar {

/// What a save leaves for the print step.
struct InvoicePrintValues {
    /// The payment form of the last payment.
    QString vlcc_codpago;
    /// The instalments of the last credit; empty for a cash sale.
    QString vlcn_numpagos;
    /// The descriptions of the payment forms, each after two blanks.
    QString vlcc_descrippago;
    /// The interest that the sale's loans charge in advance.
    Decimal intereses;
    /// False where the print step asks whether to mail and whether to print.
    bool prp_imprimefactura = true;
    /// "R" when the last rental was invoiced again, "F" when it is new; empty without rentals.
    QString vpbc_estadopro;
};

struct PostedInvoice {
    /// The invoice's identity.
    qint64 nconsdocum = 0;
    /// Its number: 15 digits.
    QString cnumdocume;
    /// The warehouse whose counter numbered it; empty under any other numbering.
    QString bodega;
    /// Empty under the older suite.
    EntryKey entry;
    /// The last loan that it opened or raised; empty for none.
    QString cnumoperac;
    /// The draft's payments, each credit with the number of its loan or receivable in `cdocumento`.
    PaymentLines payments;
    InvoicePrintValues print;
};

/// Saves an invoice: asks the cashier whatever is still to be asked, then posts it in one transaction, whose first step
/// reads the form's right again (`requirePostingRight`; none for an invoice made by no form). It throws what stops it,
/// worded for the cashier; nothing is then written, and a second try takes the same numbers.
PostedInvoice salvar(Session& session, const SalesRegister& till, const InvoiceDraft& draft,
                     const std::optional<PostingRight>& right = {});

} // namespace nivar
