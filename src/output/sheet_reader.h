#pragma once

#include "base/value.h"

#include <vector>

namespace nivar {

/// The first sheet of a workbook, as its cells were typed: a number is a Decimal, a text a text, a date or a moment a
/// date and time; an empty cell is NULL. Rows and columns count from 1, as the workbook's own do.
class Sheet {
public:
    int rowCount() const { return int(rows_.size()); }
    int columnCount() const { return columns_; }
    /// NULL outside the cells that the sheet holds.
    const Value& cell(int row, int column) const;

    void set(int row, int column, Value value);

private:
    std::vector<std::vector<Value>> rows_;
    int columns_ = 0;
};

/// Reads the first sheet of an ".xls" or an ".xlsx" file, told apart by their first bytes. Throws a Refusal worded
/// for the user when the file cannot be opened or is not a workbook.
Sheet readFirstSheet(const QString& path);

} // namespace nivar
