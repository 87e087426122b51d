#pragma once

#include "core/form_rights.h"
#include "ledger/journal.h"

namespace nivar {

enum class CostNoteKind {
    /// "Nota de Débito": adds the amount to the value of the product's stock.
    Debit,
    /// "Nota de Crédito": takes it away.
    Credit
};

/// What the cost-note form hands the posting.
struct CostNoteRequest {
    CostNoteKind kind = CostNoteKind::Debit;
    /// The movement type, of `intipmovin`.
    QString ccodmovinv;
    /// The counter account.
    QString ccuentacon;
    QString cnumproduc;
    /// Above zero, two decimals.
    Decimal amount;
    /// The observations, in upper case.
    QString cobservaci;
    /// The form's right, read again inside the posting's transaction; none for a posting made by no form.
    std::optional<PostingRight> right;
};

struct PostedCostNote {
    /// Empty for a product without stock, which gets no entry.
    EntryKey entry;
    Decimal costBefore;
    /// Unrounded, as the note's history keeps it.
    Decimal costAfter;
};

/// Posts a cost note in one transaction: the product locked and read again, its new unit cost, the journal entry over
/// the warehouses that hold it, one movement row of quantity 0 for each, and the note's row in `inmovcosto`. It
/// throws what stops it; nothing is then written.
PostedCostNote postCostNote(Session& session, const CostNoteRequest& request);

} // namespace nivar
