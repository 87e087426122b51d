#pragma once

#include "base/refusal.h"
#include "base/value.h"

#include <vector>

namespace nivar {

/// The first sheet of a workbook, as its cells were typed: a number is a Decimal, a text a text, a date or a moment a
/// date and time; an empty cell is NULL. Rows and columns count from 1, as the workbook's own do.
class Sheet {
public:
    /// The last row and column that a workbook may have: 1,048,576 and XFD.
    static constexpr int maxRows = 1'048'576;
    static constexpr int maxColumns = 16'384;
    /// The most cells, rows times columns, that a sheet may span.
    static constexpr qint64 maxCells = 2'000'000;

    int rowCount() const { return int(rows_.size()); }
    int columnCount() const { return columns_; }
    /// NULL outside the cells that the sheet holds.
    const Value& cell(int row, int column) const;

    /// Throws a Refusal, as for a file that is no workbook, for a cell past the last row or column or one that
    /// takes the sheet past its most cells.
    void set(int row, int column, Value value);

private:
    std::vector<std::vector<Value>> rows_;
    int columns_ = 0;
};

/// The most that one part of an ".xlsx" file may inflate to, and how many times its stored size once it passes a
/// megabyte; an ".xls" file may be no larger.
inline constexpr qint64 maxPartSize = 64 << 20;
inline constexpr qint64 maxInflation = 100;

/// The refusal of a file that is no workbook that can be read, saying why.
Refusal invalidWorkbook(const QString& why);

/// Reads the first sheet of an ".xls" or an ".xlsx" file, told apart by their first bytes, a part at a time. Throws
/// a Refusal worded for the user when the file cannot be opened, and `invalidWorkbook` when it is not a workbook, is
/// truncated or damaged, or passes the sizes above.
Sheet readFirstSheet(const QString& path);

} // namespace nivar
