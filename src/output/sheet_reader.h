#pragma once

#include "base/numeric_column.h"
#include "base/refusal.h"
#include "base/value.h"

#include <functional>
#include <vector>

namespace nivar {

/// The first sheet of a workbook, as its cells were typed: a number is a Decimal, a text a text, a date or a moment a
/// date and time; an empty cell is NULL. A cell stored as a number whose value is none, or one past what a number can
/// be, is the text that the file stores, which a rule for numbers refuses. Rows and columns count from 1, as the
/// workbook's own do.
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

/// How an import reads one column of a sheet.
struct ImportColumn {
    enum class Rule {
        /// A code: its text trimmed, or the digits of a whole number, of at most `width` characters, left-padded
        /// with zeros to `width` when `padded`.
        Code,
        /// A number, or a text that reads as one with a full stop for its decimals, rounded to `decimals`, with at
        /// most `digits` figures before the point, not negative unless `negative`. A blank cell is 0. A quantity
        /// (`exact`) is never rounded: one with more decimals than its column takes is refused.
        Number,
        /// A text trimmed, such as an account or a name, of at most `width` characters; a number comes as its text.
        Text,
    };
    /// 1 for column A.
    int column;
    Rule rule;
    int width = 0;
    bool padded = false;
    int digits = 13;
    int decimals = 2;
    bool negative = false;
    bool exact = false;

    static ImportColumn code(int column, int width, bool padded = true) {
        return {.column = column, .rule = Rule::Code, .width = width, .padded = padded};
    }
    static ImportColumn number(int column, int digits, int decimals, bool negative = false) {
        return {.column = column, .rule = Rule::Number, .digits = digits, .decimals = decimals, .negative = negative};
    }
    /// A number that counts something, of at most `decimals` decimals.
    static ImportColumn quantity(int column, int digits, int decimals) {
        return {.column = column, .rule = Rule::Number, .digits = digits, .decimals = decimals, .exact = true};
    }
    static ImportColumn text(int column, int width) { return {.column = column, .rule = Rule::Text, .width = width}; }
};

/// A row of a sheet read by its columns' rules: its number, and a value per rule, in the rules' order.
struct SheetRow {
    int row;
    std::vector<Value> cells;

    QString text(size_t at) const { return cells.at(at).text(); }
    Decimal number(size_t at) const { return cells.at(at).number(); }
};

/// The rows of a sheet that the import takes, each read by the rules. `counts` says which rows those are, from
/// their cells as the sheet holds them, before any rule is applied: the rows that it passes over are not read. The
/// whole sheet is read before anything is answered, and a cell that does not read as its rule wants refuses it,
/// with its row and column named.
std::vector<SheetRow> readColumns(const Sheet& sheet, const std::vector<ImportColumn>& columns,
                                  const std::function<bool(int row)>& counts = {});

/// "A" for column 1, "AA" for 27.
QString columnName(int column);

} // namespace nivar
