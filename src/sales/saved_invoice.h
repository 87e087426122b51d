#pragma once

#include "base/table.h"

#include <optional>

namespace nivar {

class Session;

/// Where a saved invoice is read from.
enum class InvoiceSource {
    /// The open period's tables.
    Current,
    /// The closings' tables.
    History,
    /// The open period's tables, or else the closings'.
    CurrentOrHistory,
    /// The copy that a void takes of the invoice before it changes anything.
    BeforeVoid,
};

/// The columns that a reader of a saved invoice uses of each part, where it reads no more than those. A part without
/// a list is read whole. A column that the part's table lacks is left out, and so reads as NULL, as on the whole row.
struct SavedColumns {
    QStringList header;
    QStringList lines;
    QStringList payments;
};

/// An invoice as it was saved: read once, and never changed. Receipts, printed invoices, mails and voids read it.
struct SavedInvoice {
    /// Every column of the header, or those that the reader named.
    Row header;
    /// Every column of the lines, or those named, in their order, and the unit's short name `cnombcorto` (NULL
    /// without a unit row).
    Table lines;
    /// Every column of the payment lines, or those named, by payment form and document, and besides: the payment
    /// form's short name `cdetacorto`; of the loan whose number is the line's `cdocumento`, its `ncuotapres`,
    /// `ntasainter`, `nnumcuotas`, `nfrecupago`, `dfeprimabo`, `dfechavenc`, `cnumoperac` and `nsaldocred`, and its
    /// line's `cmodcalcin`, all NULL where no loan matches.
    Table payments;
    /// Where the header was found: never CurrentOrHistory.
    InvoiceSource source = InvoiceSource::Current;

    bool fromHistory() const { return source == InvoiceSource::History; }
};

/// The invoice of that identity; nothing when the source has no header for it. The lines and payments come from
/// the header's own tables, except that a copy taken before a void without payment lines takes those of the open
/// period or, failing them, of the closings.
std::optional<SavedInvoice> loadSavedInvoice(Session& session, qint64 nconsdocum,
                                             InvoiceSource from = InvoiceSource::CurrentOrHistory,
                                             const SavedColumns& columns = {});

/// The payment lines of the invoice of that identity, with the columns of SavedInvoice::payments, whatever header
/// there is: for CurrentOrHistory those of the open period or, when it has none, the closings'; a void's copy falls
/// back as loadSavedInvoice does.
Table loadSavedPayments(Session& session, qint64 nconsdocum, InvoiceSource from);

} // namespace nivar
