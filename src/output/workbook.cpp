/*
 * Keeps worksheets in memory as rows of cells that grow when written or styled, while reading
 * leaves them as they are. Values and formulas pass through writeFormula, and a cell refers to its
 * look by an index into the sheet's list of styles, which restyle extends. Sums and averages are
 * worked out from the cells as they stand, so the order of writing matters. Merges, widths and
 * pictures are only recorded here, for use when the workbook is saved.
 */
#include "output/workbook.h"

#include "base/refusal.h"

#include <QFileInfo>

#include <numeric>

namespace nivar {
namespace {

constexpr int mostRows = 1048576;
constexpr int mostColumns = 16384;

// Column letters have no zero digit, hence the column - 1 at each step: 26 gives "Z", and 28 gives
// "B" and then "A" before it, "AB".
QString cellName(int row, int column) {
    QString letters;
    for (; column > 0; column = (column - 1) / 26)
        letters.prepend(QChar('A' + (column - 1) % 26));
    return letters + QString::number(row);
}

Decimal sumOf(const std::vector<Decimal>& numbers) {
    return std::accumulate(numbers.begin(), numbers.end(), Decimal());
}

} // namespace

QString CellRange::reference() const {
    return cellName(top, left) + (top == bottom && left == right ? QString() : ':' + cellName(bottom, right));
}

unsigned paletteColour(int index) {
    static constexpr std::array<unsigned, 56> palette{
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
        0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
        0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
        0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
        0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
        0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
    // An index outside 1 to 56 makes at() throw std::out_of_range.
    return palette.at(index - 1);
}

// Makes the cell if needed. Each row has its own length, and growing a row or the list of rows may
// move cells, so the reference holds only until the next call that adds some.
Worksheet::Cell& Worksheet::cell(int row, int column) {
    if (row < 1 || column < 1 || row > mostRows || column > mostColumns)
        throw Refusal("Los datos no caben en una hoja de cálculo.", Icon::Stop);
    if (row > std::ssize(rows_))
        rows_.resize(row);
    std::vector<Cell>& cells = rows_[row - 1];
    if (column > std::ssize(cells))
        cells.resize(column);
    return cells[column - 1];
}

const Worksheet::Cell* Worksheet::find(int row, int column) const {
    const bool exists = row >= 1 && row <= std::ssize(rows_) && column >= 1 && column <= std::ssize(rows_[row - 1]);
    return exists ? &rows_[row - 1][column - 1] : nullptr;
}

// Passing no formula clears one that the cell held before; its style stays.
void Worksheet::write(int row, int column, Value value) {
    writeFormula(row, column, {}, std::move(value));
}

void Worksheet::writeRow(int row, int column, const std::vector<Value>& values) {
    for (const Value& value : values) {
        if (!value.isNull())
            write(row, column, value);
        ++column;
    }
}

// An empty piece still takes its column, so "A||C" written at column 2 answers columns 2 to 4.
CellRange Worksheet::writeLabels(int row, int column, const QString& labels) {
    const QStringList pieces = labels.split('|');
    writeRow(row, column, {pieces.begin(), pieces.end()});
    return {row, column, row, column + int(pieces.size()) - 1};
}

int Worksheet::writeTable(int row, int column, const Table& table, const QStringList& columns) {
    for (const Row& source : table) {
        // From right to left, so that the first write gives the row its full length at once
        // instead of growing it cell by cell. Unlike writeRow, this also writes NULLs, which
        // replace what the cell held.
        for (int offset = int(columns.size()) - 1; offset >= 0; --offset) {
            if (!columns[offset].isEmpty())
                write(row, column + offset, source[columns[offset]]);
        }
        ++row;
    }
    return row;
}

// Texts and empty cells are passed over. A formula counts with its stored result, so a range that
// includes a subtotal adds it too.
std::vector<Decimal> Worksheet::numbersIn(const CellRange& range) const {
    std::vector<Decimal> numbers;
    for (int row = range.top; row <= range.bottom; ++row) {
        for (int column = range.left; column <= range.right; ++column) {
            if (const Value held = value(row, column); held.isNumeric())
                numbers.push_back(held.number());
        }
    }
    return numbers;
}

void Worksheet::writeSum(int row, int column, const CellRange& of) {
    writeFormula(row, column, "SUM(" + of.reference() + ")", sumOf(numbersIn(of)));
}

// Divides by the count of numbers, not of cells: 10, an empty cell and 20 give 15. Without numbers
// the stored result is zero, which avoids a division by zero.
void Worksheet::writeAverage(int row, int column, const CellRange& of) {
    const std::vector<Decimal> numbers = numbersIn(of);
    writeFormula(row, column, "AVERAGE(" + of.reference() + ")",
                 numbers.empty() ? Decimal() : sumOf(numbers) / numbers.size());
}

void Worksheet::writeFormula(int row, int column, const QString& formula, Value result) {
    Cell& target = cell(row, column);
    target.formula = formula;
    target.value = std::move(result);
}

Value Worksheet::value(int row, int column) const {
    const Cell* held = find(row, column);
    return held ? held->value : Value();
}

QString Worksheet::formulaAt(int row, int column) const {
    const Cell* held = find(row, column);
    return held ? held->formula : QString();
}

// A cell that does not exist has the style at index 0, the default one that the list starts with.
const CellStyle& Worksheet::styleAt(int row, int column) const {
    const Cell* held = find(row, column);
    return styles_[held ? held->style : 0];
}

// Cells share styles, so the change is made on a copy and the cell gets the index of the result.
// The map runs the change once per distinct style: making two default cells bold adds one style
// and gives both its index. Styles are only appended, never altered or removed, because other
// cells may hold their indexes.
void Worksheet::restyle(const CellRange& range, const std::function<void(CellStyle&)>& change) {
    std::map<int, int> changed;
    const auto restyled = [&](int index) {
        if (!changed.contains(index)) {
            CellStyle style = styles_[index];
            change(style);
            // When no equal style exists, find answers the end, whose distance is exactly the
            // index that push_back then fills.
            changed[index] = int(std::ranges::find(styles_, style) - styles_.begin());
            if (changed[index] == std::ssize(styles_))
                styles_.push_back(style);
        }
        return changed[index];
    };
    for (int row = range.top; row <= range.bottom; ++row) {
        for (int column = range.right; column >= range.left; --column) {
            Cell& target = cell(row, column);
            target.style = restyled(target.style);
        }
    }
}

void Worksheet::font(const CellRange& range, const QString& name, int size, bool bold) {
    restyle(range, [&](CellStyle& style) {
        style.font = name;
        style.size = size;
        style.bold = bold;
    });
}

void Worksheet::bold(const CellRange& range) {
    restyle(range, [](CellStyle& style) { style.bold = true; });
}

void Worksheet::fill(const CellRange& range, unsigned colour) {
    restyle(range, [&](CellStyle& style) { style.fill = colour; });
}

void Worksheet::numberFormat(const CellRange& range, const QString& format) {
    restyle(range, [&](CellStyle& style) { style.numberFormat = format; });
}

void Worksheet::align(const CellRange& range, CellStyle::Align align) {
    restyle(range, [&](CellStyle& style) { style.align = align; });
}

// Each strip sets a single edge, so a corner cell, which lies in two strips, ends with both of its
// outer edges and the inner cells keep theirs.
void Worksheet::outline(const CellRange& range, CellStyle::Line line) {
    restyle({range.top, range.left, range.top, range.right}, [&](CellStyle& style) { style.top = line; });
    restyle({range.bottom, range.left, range.bottom, range.right}, [&](CellStyle& style) { style.bottom = line; });
    restyle({range.top, range.left, range.bottom, range.left}, [&](CellStyle& style) { style.left = line; });
    restyle({range.top, range.right, range.bottom, range.right}, [&](CellStyle& style) { style.right = line; });
}

void Worksheet::borders(const CellRange& range, CellStyle::Line line) {
    restyle(range, [&](CellStyle& style) { style.top = style.left = style.bottom = style.right = line; });
}

// A range of one cell only removes the merges that cover it and adds none.
void Worksheet::merge(const CellRange& range) {
    std::erase_if(merges_, [&](const CellRange& other) {
        return other.left <= range.right && range.left <= other.right && other.top <= range.bottom &&
               range.top <= other.bottom;
    });
    if (range.top != range.bottom || range.left != range.right)
        merges_.push_back(range);
}

// A column is either fitted or of fixed width, and the last call decides. Repeated fits keep the
// smallest first row: 5, then 2, then 9 leaves 2.
void Worksheet::autoFit(const CellRange& range) {
    for (int column = range.left; column <= range.right; ++column) {
        widths_.erase(column);
        int& from = fitted_.try_emplace(column, range.top).first->second;
        from = std::min(from, range.top);
    }
}

void Worksheet::setWidth(int column, double width) {
    fitted_.erase(column);
    widths_[column] = width;
}

// Only the path is kept; the image is read on saving, so the file must still exist then.
void Worksheet::insertPicture(int row, int column, const QString& path) {
    if (QFileInfo(path).isFile())
        pictures_.push_back({row, column, path});
}

// Trailing empty cells are dropped but inner ones keep their place: "a", "", "b", "" gives "a||b".
// Rows without text are left out, so an index here is not a row number.
QStringList Worksheet::lines() const {
    QStringList lines;
    for (const std::vector<Cell>& cells : rows_) {
        QStringList texts;
        for (const Cell& each : cells)
            texts += each.value.text();
        while (!texts.isEmpty() && texts.back().isEmpty())
            texts.removeLast();
        if (!texts.isEmpty())
            lines += texts.join('|');
    }
    return lines;
}

// Growing a deque at its end leaves references to its elements valid, so a sheet obtained earlier
// can still be used after asking for a later one. A number below 1 makes at() throw.
Worksheet& Workbook::sheet(int number) {
    if (number > sheetCount())
        sheets_.resize(number);
    return sheets_.at(number - 1);
}

} // namespace nivar
