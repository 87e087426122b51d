/*
 * Writes a table into a worksheet from a shape that describes columns, groups, blocks and totals.
 * The free functions build columns that carry a function from a row to a value, and the writer
 * keeps the shown ones with their sheet positions. write() puts the heading, then run() calls
 * itself once per group level, writes the rows and hands the sums back up for the subtotals and
 * the total. These steps share row_, the next row to write, so their order decides the sheet.
 * Groups are found by comparing neighbouring rows, so rows with equal keys must arrive together.
 */
#include "reports/kit/sheet_writer.h"

#include "base/texts.h"

namespace nivar {

// The modifiers take an expiring column and move it out, so they chain on a temporary, as in
// textColumn(...).when(x).boldened(). A named column needs std::move first, as dayColumn does.
SheetColumn SheetColumn::when(bool condition) && {
    shown = condition;
    return std::move(*this);
}

SheetColumn SheetColumn::unsummed() && {
    summed = false;
    return std::move(*this);
}

SheetColumn SheetColumn::placed(int column, int columns) && {
    at = column;
    span = columns;
    return std::move(*this);
}

SheetColumn SheetColumn::boldened() && {
    bold = true;
    return std::move(*this);
}

SheetColumn SheetColumn::formatted(const QString& format) && {
    numberFormat = format;
    return std::move(*this);
}

SheetColumn SheetColumn::aligned(CellStyle::Align alignment) && {
    align = alignment;
    return std::move(*this);
}

SheetColumn textColumn(const QString& heading, const QString& column) {
    return {heading, [column](const Row& row) { return Value(row.text(column).trimmed()); }, CellFormat::Text};
}

SheetColumn amountColumn(const QString& heading, std::function<Decimal(const Row&)> value) {
    return {heading, [value](const Row& row) { return Value(value(row)); }, CellFormat::Amount, true};
}

SheetColumn amountColumn(const QString& heading, const QString& column) {
    return amountColumn(heading, [column](const Row& row) { return row.number(column); });
}

SheetColumn dateColumn(const QString& heading, const QString& column) {
    return {heading, [column](const Row& row) { return Value(row[column].date()); }, CellFormat::Date};
}

// DayCell::Text writes the day as a string, so the cell holds no date. The other choices keep a
// date cell, and DayCell::Day puts dayFormat over its usual format.
SheetColumn dayColumn(const QString& heading, const QString& column, DayCell cells) {
    if (cells == DayCell::Text)
        return {heading, [column](const Row& row) { return Value(row[column].date().toString("dd/MM/yyyy")); },
                CellFormat::Text};
    SheetColumn day = dateColumn(heading, column);
    return cells == DayCell::Day ? std::move(day).formatted(dayFormat) : day;
}

SheetColumn generalColumn(const QString& heading, const QString& column) {
    return {heading, [column](const Row& row) { return row.optional(column); }, CellFormat::None};
}

// Type "D" with number "000123" gives "D-123" under AsNumber. There a number that does not parse,
// a blank one included, becomes 0, as in "D-0".
Value entryOf(const Row& row, EntryNumber number) {
    const QString stored = row.text("cnumasient").trimmed();
    const QString written = number == EntryNumber::WithoutZeros ? QuitaCero(stored)
                            : number == EntryNumber::AsNumber   ? QString::number(stored.toLongLong())
                                                                : stored;
    return row.text("ctipasient").trimmed() + "-" + written;
}

SheetColumn entryColumn(const QString& heading, EntryNumber number, CellFormat format) {
    return {heading, [number](const Row& row) { return entryOf(row, number); }, format};
}

Decimal sumOf(const Table& rows, const std::function<Decimal(const Row&)>& value) {
    Decimal sum;
    for (const Row& row : rows)
        sum += value(row);
    return sum;
}

// The range is half open: rows.first is added and rows.end is not, so equal bounds give the sum of
// no rows.
Decimal sumOf(const SheetRows& rows, const std::function<Decimal(const Row&)>& value) {
    Decimal sum;
    for (qsizetype index = rows.first; index < rows.end; ++index)
        sum += value(rows.rows[index]);
    return sum;
}

// Returns the index just past the run that starts at first. Keys A, A, B, A give 2 from index 0,
// and the last A forms a run of its own. With no columns every comparison holds and the run
// reaches the end of the table.
qsizetype runOf(const Table& rows, qsizetype first, const QStringList& columns) {
    qsizetype end = first + 1;
    while (end < rows.size() && std::ranges::all_of(columns, [&](const QString& column) {
               return compare(rows[end][column], rows[first][column]) == 0;
           }))
        ++end;
    return end;
}

namespace {

/// The shown columns and their sheet columns: each after the one before, or where it is placed.
void place(const std::vector<SheetColumn>& all, std::vector<SheetColumn>& shown, std::vector<int>& positions) {
    int next = 1;
    for (const SheetColumn& column : all) {
        if (!column.shown)
            continue;
        // A placed column also moves the unplaced ones after it: one at 4 with a span of 3 puts
        // the next at 7. Hidden columns take no place, so those behind them close up.
        const int at = column.at.value_or(next);
        shown.push_back(column);
        positions.push_back(at);
        next = at + std::max(1, column.span);
    }
}

} // namespace

SheetWriter::SheetWriter(Worksheet& sheet, SheetShape shape, int firstRow)
    : sheet_(sheet), shape_(std::move(shape)), row_(firstRow) {
    place(shape_.columns, columns_, positions_);
    place(shape_.lines, lines_, linePositions_);
}

void SheetWriter::cell(int row, int column, const Value& value, CellFormat format, bool bold) {
    // Indexed by the enumerator's number, so the entries must keep the order of CellFormat. An
    // empty entry leaves the cell's number format untouched.
    static const QString formats[] = {{}, textFormat, amountFormat, dateFormat};
    // A moment in a date cell keeps its day alone.
    cell(row, column, format == CellFormat::Date && value.isTemporal() ? Value(value.date()) : value,
         formats[int(format)], bold);
}

void SheetWriter::cell(int row, int column, const Value& value, const QString& numberFormat, bool bold) {
    if (!numberFormat.isEmpty())
        sheet_.numberFormat({row, column}, numberFormat);
    sheet_.write(row, column, value);
    if (bold)
        sheet_.bold({row, column});
}

// Gives the sheet column of the first shown column with this heading, or 0 when there is none.
// Sheet columns start at 1, so 0 cannot be mistaken for a position.
int SheetWriter::columnOf(const QString& heading) const {
    for (size_t column = 0; column < columns_.size(); ++column)
        if (columns_[column].heading == heading)
            return positions_[column];
    return 0;
}

void SheetWriter::writeRow(const std::vector<SheetColumn>& columns, const std::vector<int>& positions, const Row& row) {
    for (size_t column = 0; column < columns.size(); ++column) {
        const SheetColumn& spec = columns[column];
        if (spec.span > 1)
            sheet_.merge({row_, positions[column], row_, positions[column] + spec.span - 1});
        cell(row_, positions[column], spec.value(row), spec.format, spec.bold);
        // Comes after cell(), so the column's own number format replaces the one that its
        // CellFormat set.
        if (!spec.numberFormat.isEmpty())
            sheet_.numberFormat({row_, positions[column]}, spec.numberFormat);
        if (spec.align != CellStyle::Align::General)
            sheet_.align({row_, positions[column]}, spec.align);
    }
    ++row_;
}

void SheetWriter::count(const Row& row) {
    const QStringList& key = shape_.countKey;
    // Without a key, or when the row lacks one of its columns, the row counts as one by itself.
    // Otherwise its key values are joined into one entry, such as "12|A".
    if (key.isEmpty() || !std::ranges::all_of(key, [&](const QString& column) { return row.has(column); })) {
        ++uncounted_;
        return;
    }
    QStringList values;
    for (const QString& column : key)
        values += row.text(column);
    counted_.insert(values.join('|'));
}

// The first slots of sums belong to the shown columns and the rest to the shape's own sums, which
// start at columns_.size(). Column sums take only the head row of a block, so an amount repeated
// on each of its lines is added once. Where totalled is set, it gives the amount to add in place
// of the value shown in the cell.
void SheetWriter::add(const Row& row, std::vector<Decimal>& sums, bool line) {
    if (!line) {
        for (size_t column = 0; column < columns_.size(); ++column)
            if (columns_[column].summed)
                sums[column] +=
                    columns_[column].totalled ? columns_[column].totalled(row) : columns_[column].value(row).number();
        count(row);
    }
    // The shape's own sums add up the lines where there are blocks.
    if (line == !shape_.blocks.isEmpty())
        for (size_t sum = 0; sum < shape_.sums.size(); ++sum)
            sums[columns_.size() + sum] += shape_.sums[sum].of(row);
}

void SheetWriter::sumsRow(const QString& label, int labelColumn, const std::vector<Decimal>& sums) {
    cell(row_, labelColumn, label, CellFormat::None, true);
    // When the shape has sums of its own, they alone are written, each in its stated column; the
    // column sums are then left out of the row.
    if (!shape_.sums.empty()) {
        for (size_t sum = 0; sum < shape_.sums.size(); ++sum)
            cell(row_, shape_.sums[sum].column, sums[columns_.size() + sum], CellFormat::Amount);
    } else {
        for (size_t column = 0; column < columns_.size(); ++column)
            if (columns_[column].summed)
                cell(row_, positions_[column], sums[column], CellFormat::Amount);
    }
    ++row_;
}

// Works on the row it is given and leaves row_ alone. From row 10 with two lines, the title is on
// 10, the lines on 11 and 12, the total on 13, and 14 is returned as the next row.
int SheetWriter::summary(int row, int column, const SheetSummary& summary) {
    cell(row, column, summary.title, CellFormat::None, true);
    sheet_.merge({row, column, row, column + 1});
    sheet_.align({row, column, row, column + 1}, CellStyle::Align::Center);
    const CellFormat labels = summary.textLabels ? CellFormat::Text : CellFormat::None;
    Decimal all;
    for (const auto& [label, amount] : summary.lines) {
        cell(++row, column, label, labels, true);
        cell(row, column + 1, amount, CellFormat::Amount);
        all += amount;
    }
    cell(++row, column, summary.total, labels, true);
    cell(row, column + 1, all, CellFormat::Amount, summary.textLabels);
    return row + 1;
}

// Handles the rows from first up to end, without end itself, and returns their sums. While level
// names a group, each of its runs goes to a deeper call; past the last group the rows themselves
// are written.
std::vector<Decimal> SheetWriter::run(const Table& rows, qsizetype first, qsizetype end, size_t level) {
    std::vector<Decimal> sums(columns_.size() + shape_.sums.size());
    qsizetype index = first;
    while (index < end) {
        if (level < shape_.groups.size()) {
            const SheetGroup& group = shape_.groups[level];
            // runOf looks as far as the end of the table, so the bound keeps an inner run inside
            // its outer group. With outer keys A, A, B and inner keys X, X, X, the run would end
            // at 3 and is cut to 2.
            const qsizetype last = std::min(end, runOf(rows, index, group.by));
            row_ += group.gap;
            if (group.opening)
                group.opening(*this, rows[index]);
            if (group.titles) {
                if (shape_.progress)
                    shape_.progress(index, rows.size());
                for (const QString& title : group.titles(rows[index]))
                    cell(row_++, 1, title, CellFormat::Text, group.boldTitles);
            }
            if (group.headings)
                heading();
            const std::vector<Decimal> inner = run(rows, index, last, level + 1);
            if (!group.subtotal.isEmpty()) {
                row_ += group.subtotalGap;
                sumsRow(group.subtotal, group.subtotalColumn, inner);
            }
            if (group.closing)
                group.closing(*this, {rows, index, last});
            // Inner sums have the same slots as these, so they add up one to one, whether or not
            // the group writes a subtotal.
            for (size_t sum = 0; sum < sums.size(); ++sum)
                sums[sum] += inner[sum];
            index = last;
            continue;
        }
        // With blocks, one head row stands for the whole run of equal block columns; without them
        // each row is its own.
        const qsizetype last = shape_.blocks.isEmpty() ? index + 1 : std::min(end, runOf(rows, index, shape_.blocks));
        if (shape_.detailed) {
            if (shape_.progress)
                shape_.progress(index, rows.size());
            writeRow(columns_, positions_, rows[index]);
        }
        // Stands outside the detailed test, so a summary that writes no rows still gets full
        // totals.
        add(rows[index], sums, false);
        // Starts at index again because the block's first row gives both the head and the first
        // line. A line that hasLine turns down is neither written nor summed.
        for (qsizetype line = index; line < last && !shape_.blocks.isEmpty(); ++line) {
            if (shape_.hasLine && !shape_.hasLine(rows[line]))
                continue;
            if (shape_.detailed) {
                writeRow(lines_, linePositions_, rows[line]);
                row_ += shape_.lineGap;
            }
            add(rows[line], sums, true);
        }
        index = last;
    }
    return sums;
}

void SheetWriter::heading() {
    for (size_t column = 0; column < columns_.size(); ++column)
        cell(row_, positions_[column], columns_[column].heading, CellFormat::None, true);
    ++row_;
    // Blocks print two kinds of row, so the headings of the lines take a second row under those of
    // the heads.
    if (!shape_.blocks.isEmpty()) {
        for (size_t column = 0; column < lines_.size(); ++column)
            cell(row_, linePositions_[column], lines_[column].heading, CellFormat::None, true);
        ++row_;
    }
}

// An empty table still gets its heading and a total row of zeros where the shape asks for them.
// The returned row is where further content can go on.
int SheetWriter::write(const Table& rows) {
    const int headingRow = row_;
    if (shape_.heading) {
        heading();
        row_ += shape_.headingGap;
    }
    const std::vector<Decimal> sums = run(rows, 0, rows.size(), 0);
    if (!shape_.total.isEmpty()) {
        row_ += shape_.totalGap;
        // The count shares the row of the total, so it is written before sumsRow() moves on, and
        // only when there is a total label.
        if (!shape_.countLabel.isEmpty()) {
            cell(row_, shape_.countColumn, shape_.countLabel, CellFormat::None, true);
            cell(row_, shape_.countColumn + 1, Decimal(counted()), CellFormat::Amount);
        }
        sumsRow(shape_.total, shape_.totalColumn, sums);
    }
    if (shape_.totalClosing)
        shape_.totalClosing(*this, {rows, 0, rows.size()});
    if (shape_.ending)
        shape_.ending(*this, {rows, 0, rows.size()});
    // Runs after the closing hooks so that the range reaches down to the rows they added. The
    // fixed widths come later still and so win over the fit.
    if (shape_.fitTo > 0)
        sheet_.autoFit({headingRow, shape_.fitFrom, row_, shape_.fitTo});
    for (const auto& [column, width] : shape_.widths)
        sheet_.setWidth(column, width);
    return row_;
}

// Size and bold are set on the whole range, so false clears existing bold, while an absent colour
// leaves each cell's own.
void styleText(Worksheet& sheet, const CellRange& range, int size, bool bold, std::optional<unsigned> colour) {
    sheet.restyle(range, [&](CellStyle& cell) {
        cell.size = size;
        cell.bold = bold;
        if (colour)
            cell.colour = colour;
    });
}

void mergedText(Worksheet& sheet, const CellRange& range) {
    sheet.merge(range);
    sheet.restyle(range, [](CellStyle& cell) {
        cell.align = CellStyle::Align::Left;
        cell.middle = true;
        cell.wraps = false;
        cell.bold = true;
    });
}

void labelledAmounts(SheetWriter& writer, const std::vector<std::pair<QString, Decimal>>& amounts) {
    for (const auto& [label, amount] : amounts) {
        writer.cell(writer.row(), 1, Value(label), CellFormat::None, true);
        writer.cell(writer.row(), 2, Value(amount), CellFormat::Amount, true);
        // Writing a cell does not move the writer, so each pair needs this step to get a row of
        // its own.
        writer.skip(1);
    }
}

} // namespace nivar
