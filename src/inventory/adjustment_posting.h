#pragma once

#include "core/form_rights.h"
#include "ledger/journal.h"
#include "stock/stock_move.h"

namespace nivar {

/// One line of an inventory adjustment, as the form keeps it until the posting. The line's warehouse is the header's.
struct AdjustmentLine {
    QString cnumproduc;
    QString cdescprodu;
    /// Empty for a product without lots.
    QString clote;
    QString cunimedida;
    /// Above zero.
    Decimal ncantidad;
    /// The unit cost shown: typed for an entry, proposed by the costing service for an exit.
    Decimal npreciouni;
    /// The line's percentage, 0 to 100.
    Decimal nmtoimpues;
    /// Installations that keep the tax of an exit line: its amount.
    Decimal nmtotalimpuestos;
};

/// What the adjustment form hands the posting.
struct AdjustmentRequest {
    /// The warehouse: four characters.
    QString ccodbodega;
    StockDirection direction = StockDirection::Entry;
    /// The movement type, of `intipmovin`.
    QString ccodmovinv;
    /// The stock's counter-account.
    QString ccuentacon;
    /// The observation.
    QString cdescripci;
    /// The credit-note number, or empty.
    QString cnumnoncre;
    /// The internal consecutive, or empty.
    QString cconseajus;
    /// The entry type the form read at opening.
    QString ctipasient;
    std::vector<AdjustmentLine> lines;
    /// The supplier to whom an exit raises a debit note, where the installation has them; nothing when not asked.
    std::optional<QString> debitNoteSupplier;
    /// The form's right, read again inside the posting's transaction; none for a posting made by no form.
    std::optional<PostingRight> right;
};

/// An adjustment as its posting left it. Its rows are found, and printed, by the entry.
struct PostedAdjustment {
    /// The entry's type and number; an adjustment without journal lines takes a number and writes no entry.
    EntryKey entry;
    /// Whether the journal entry was written.
    bool journalWritten = false;
    /// The key of each line's movement, in the order of the lines.
    QStringList keys;
};

/// The checks and the posting of an adjustment in one transaction: the products locked, exits costed from their
/// layers and checked against the warehouse's and lot's stock, entries at the line's cost with their own layers, the
/// products' new costs, the movement rows, the journal entry and, where asked, the supplier's debit note. It throws
/// what stops it, worded for the storekeeper; nothing is then written.
PostedAdjustment postAdjustment(Session& session, const AdjustmentRequest& request);

} // namespace nivar
