#pragma once

#include "core/form_rights.h"
#include "ledger/journal.h"
#include "stock/stock_move.h"

namespace nivar {

/// One product and lot of a count sheet, as stored.
struct CountLine {
    QString cnumproduc;
    /// Empty for a product without lots; stored without trailing blanks.
    QString clote;
    /// The book quantity recorded for the sheet.
    Decimal nexistenci;
    /// The counted quantity.
    Decimal nexistfisi;
};

/// A count sheet as the form saves it: the header's own columns and the lines that the sheet stores.
struct CountSheet {
    /// The warehouse: four characters.
    QString ccodbodega;
    /// The reference date and time of the count.
    QDateTime dfechacrea;
    QString cobservaci;
    std::vector<CountLine> lines;
};

/// A processed sheet: its entry, whose number is taken whenever some line differs, and whether it was written.
struct ProcessedCount {
    EntryKey entry;
    bool journalWritten = false;
    /// Counted less book, in value: positive for a net surplus.
    Decimal netValue;
    /// The lines whose stock moved.
    int moved = 0;
};

/// The number that a new sheet would take now, for the form to propose.
std::optional<qint64> proposedCountNumber(Session& session);
/// Saves a new sheet in one transaction under the counter's lock, and answers its number. Each of these three writes
/// reads the form's right again first, inside its transaction (`requirePostingRight`).
qint64 saveNewCount(Session& session, const CountSheet& sheet, const std::optional<PostingRight>& right = {});
/// Saves a pending sheet's date and observations and the lines given, each replacing its stored twin or added; the
/// other stored lines stay. A sheet processed or deleted meanwhile is refused.
void saveCountChanges(Session& session, qint64 nconfisico, const CountSheet& sheet,
                      const std::optional<PostingRight>& right = {});
/// Removes a pending sheet and its lines; a sheet already gone is refused.
void deleteCount(Session& session, qint64 nconfisico, const std::optional<PostingRight>& right = {});

/// Applies a pending sheet to the books in one transaction. Its first write moves the header to history, which claims
/// the sheet against every other workstation; the lines are then read as stored, and each that differs moves the
/// stock by counted less book with its "IF" movement, and the net value is one journal entry between the warehouse's
/// inventory account and its account for count differences. It throws what stops it; nothing is then written.
ProcessedCount processCount(Session& session, qint64 nconfisico, const std::optional<PostingRight>& right = {});

} // namespace nivar
