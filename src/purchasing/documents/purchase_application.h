#pragma once

#include "core/form_rights.h"
#include "ledger/journal.h"

namespace nivar {

/// A purchase document as its application left it.
struct AppliedPurchase {
    /// The entry; empty where the older suite keeps the accounts.
    EntryKey entry;
    /// What the document's supplier is still owed.
    Decimal nsaldodocu;
    /// The keys of the other suppliers' payables, one per supplier and invoice number before its hyphen.
    QStringList payables;
};

/// "Aplicar": in one transaction, a typed document ("D") into force ("V"): its lines to warehouses enter stock at
/// their landed unit cost with movements "FA" and layers keyed by the document, the products' costs follow, the
/// other suppliers' invoices become their payables, and one balanced entry is written. It throws what stops it;
/// nothing is then written, and a document that is no longer typed is refused.
AppliedPurchase applyPurchaseDocument(Session& session, const QString& cllavedocu,
                                      const std::optional<PostingRight>& right = {});

} // namespace nivar
