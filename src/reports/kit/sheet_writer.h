#pragma once

#include "output/workbook.h"

#include <map>
#include <set>

/// The column workbooks of the reports: a shape says the columns, the groups with their titles and subtotals, the
/// blocks of a header row and its lines, the totals and what ends the sheet; the writer writes any rows by it.
///
///     SheetShape shape{.columns = {textColumn("Producto", "cnomproduc"), amountColumn("Cantidad", "ncantidad"),
///                                  amountColumn("Monto Total", "nmontotota")},
///                      .groups = {{.by = {"ccodbodega"},
///                                  .titles = [](const Row& row) { return QStringList{row.text("cnombodega")}; },
///                                  .subtotal = "Total de la bodega"}},
///                      .total = "Total del período"};
///     SheetWriter(workbook.sheet(), std::move(shape)).write(report.rows);
namespace nivar {

/// A cell's number format: text "@", amount "#,##0.00", date "dd/mm/yyyy;@", or none of its own.
enum class CellFormat { None, Text, Amount, Date };

/// A column: its heading, the value of a row, its format, and whether its sums are kept.
struct SheetColumn {
    QString heading;
    std::function<Value(const Row&)> value;
    CellFormat format = CellFormat::Amount;
    /// Its sums stand under it in the subtotal and total rows.
    bool summed = false;
    /// A column that is not shown moves the later ones to the left.
    bool shown = true;
    bool bold = false;
    /// What its sums add up, where that is not the value written.
    std::function<Decimal(const Row&)> totalled;
    /// The sheet column where it stands, where it does not follow the one before; and how many columns its cells
    /// merge.
    std::optional<int> at;
    int span = 1;
    /// A number format of its own, in place of the format's, and its cells' alignment.
    QString numberFormat;
    CellStyle::Align align = CellStyle::Align::General;

    SheetColumn when(bool condition) &&;
    /// The column without its sum, as a count of items is.
    SheetColumn unsummed() &&;
    SheetColumn placed(int column, int columns = 1) &&;
    SheetColumn boldened() &&;
    SheetColumn formatted(const QString& format) &&;
    SheetColumn aligned(CellStyle::Align alignment) &&;
};

/// The column's text, trimmed.
SheetColumn textColumn(const QString& heading, const QString& column);
/// An amount, summed.
SheetColumn amountColumn(const QString& heading, const QString& column);
SheetColumn amountColumn(const QString& heading, std::function<Decimal(const Row&)> value);
/// The column's day, a date cell.
SheetColumn dateColumn(const QString& heading, const QString& column);
/// How a day column writes its cells: date cells in `dateFormat` or in `dayFormat`, or the day's text "dd/MM/yyyy".
enum class DayCell { Date, Day, Text };
/// The column's day, written as `cells` says.
SheetColumn dayColumn(const QString& heading, const QString& column, DayCell cells);
/// The column as the row holds it, in the sheet's general format.
SheetColumn generalColumn(const QString& heading, const QString& column);
/// How a journal entry's number (`cnumasient`) is written after its type and a hyphen: as stored, without its
/// leading zeros, or read as a whole number (a number of zeros alone is "0").
enum class EntryNumber { AsStored, WithoutZeros, AsNumber };
/// The journal entry of the row: `ctipasient`, a hyphen and `cnumasient` as `number` says.
Value entryOf(const Row& row, EntryNumber number);
SheetColumn entryColumn(const QString& heading, EntryNumber number, CellFormat format = CellFormat::Text);

class SheetWriter;

/// A sum written in place of those of the summed columns: its sheet column and what it adds up of each row, or of
/// each line of the blocks.
struct SheetSum {
    int column;
    std::function<Decimal(const Row&)> of;
};

/// The rows of a group or a sheet, from `first` up to, and without, `end`.
struct SheetRows {
    const Table& rows;
    qsizetype first;
    qsizetype end;
};

/// A value added up over the rows, or over a group's.
Decimal sumOf(const Table& rows, const std::function<Decimal(const Row&)>& value);
Decimal sumOf(const SheetRows& rows, const std::function<Decimal(const Row&)>& value);

/// Consecutive rows that agree in some columns.
struct SheetGroup {
    QStringList by;
    /// The rows written before the group, each a text in the first column.
    std::function<QStringList(const Row&)> titles;
    /// Writes its own rows before the group, after its gap and before its titles, given the group's first row.
    std::function<void(SheetWriter&, const Row&)> opening;
    /// The label of its subtotal row and the label's column; there is none without a label.
    QString subtotal;
    int subtotalColumn = 1;
    /// Empty rows left between the group's rows and its subtotal row.
    int subtotalGap = 0;
    /// After its subtotal row, with the group's rows.
    std::function<void(SheetWriter&, const SheetRows&)> closing;
    /// Empty rows left before its titles; its titles bold; the shape's heading row written under them.
    int gap = 0;
    bool boldTitles = false;
    bool headings = false;
};

/// A small table beside the rows: a title over its two columns, merged and centred, a label and an amount per line,
/// and a total of the lines.
struct SheetSummary {
    QString title;
    std::vector<std::pair<QString, Decimal>> lines;
    QString total;
    /// The labels in the text format, as the total's.
    bool textLabels = false;
};

/// How a sheet is written from its heading row down.
struct SheetShape {
    std::vector<SheetColumn> columns;
    /// Whether the heading row is written, and the empty rows left under it before the first row.
    bool heading = true;
    int headingGap = 0;
    /// From the outermost to the innermost.
    std::vector<SheetGroup> groups;
    /// Blocks: a run of rows that agree in these columns gives a row of the columns, from its first row, and a row
    /// of the lines for each of its rows. The lines' headings stand on a second heading row.
    QStringList blocks;
    std::vector<SheetColumn> lines;
    /// Whether a row of a block holds a line, where some do not (a document without lines); and the empty rows left
    /// after each line.
    std::function<bool(const Row&)> hasLine;
    int lineGap = 0;
    /// Whether the rows are written; without, only the groups' titles and sums.
    bool detailed = true;
    /// The sums written in place of the summed columns', over the rows, or the lines where there are blocks.
    std::vector<SheetSum> sums;
    /// The total row's label and its column, and the empty rows left before it; none without a label.
    QString total;
    int totalColumn = 1;
    int totalGap = 0;
    /// Before the totals, a label and the count of the rows, those that agree in the key's columns counted once.
    QString countLabel;
    int countColumn = 1;
    QStringList countKey;
    /// After the total row, written or not, with all the rows.
    std::function<void(SheetWriter&, const SheetRows&)> totalClosing;
    /// The last rows of the sheet.
    std::function<void(SheetWriter&, const SheetRows&)> ending;
    /// Told before each group and each row or block is written, with its place and the number of rows.
    std::function<void(qsizetype, qsizetype)> progress;
    /// Columns fitted to their contents, from the heading row down (none when `fitTo` is 0), and fixed widths.
    int fitFrom = 2;
    int fitTo = 0;
    std::map<int, double> widths;
};

/// Writes a shape, row by row, keeping the sums of its groups and of the whole sheet.
class SheetWriter {
public:
    SheetWriter(Worksheet& sheet, SheetShape shape, int firstRow = 1);

    /// Writes the heading, the rows, the sums and the ending. Answers the row after the last written.
    int write(const Table& rows);

    /// A cell in its format, its number format set before its value; a date as a date.
    void cell(int row, int column, const Value& value, CellFormat format, bool bold = false);
    /// A cell in a number format of its own.
    void cell(int row, int column, const Value& value, const QString& numberFormat, bool bold = false);
    /// A row of sums at the current row: its label at its column, and each sum under its own column.
    void sumsRow(const QString& label, int labelColumn, const std::vector<Decimal>& sums);
    /// A summary from that row down, in that column and the next. Answers the row after its total.
    int summary(int row, int column, const SheetSummary& summary);
    /// The row that comes next, and a move further down.
    int row() const { return row_; }
    void skip(int rows) { row_ += rows; }
    /// The sheet column of the shown column of that heading, or of the `index`th shown column; 0 when none.
    int columnOf(const QString& heading) const;
    int columnAt(size_t index) const { return positions_.at(index); }
    /// The columns shown, in order.
    const std::vector<SheetColumn>& columns() const { return columns_; }
    /// The rows counted for the total's count.
    qsizetype counted() const { return std::ssize(counted_) + uncounted_; }
    Worksheet& sheet() { return sheet_; }

private:
    void heading();
    std::vector<Decimal> run(const Table& rows, qsizetype first, qsizetype end, size_t level);
    void add(const Row& row, std::vector<Decimal>& sums, bool line);
    void writeRow(const std::vector<SheetColumn>& columns, const std::vector<int>& positions, const Row& row);
    void count(const Row& row);

    Worksheet& sheet_;
    SheetShape shape_;
    std::vector<SheetColumn> columns_;
    std::vector<int> positions_;
    std::vector<SheetColumn> lines_;
    std::vector<int> linePositions_;
    int row_;
    std::set<QString> counted_;
    qsizetype uncounted_ = 0;
};

/// The first row past the run, from `first`, of rows that agree with it in these columns.
qsizetype runOf(const Table& rows, qsizetype first, const QStringList& columns);

/// The text's size and weight over the range, and its colour where one is given; the font stays.
void styleText(Worksheet& sheet, const CellRange& range, int size, bool bold, std::optional<unsigned> colour = {});
/// One cell over the range, its text bold, at the left and in the middle, unwrapped.
void mergedText(Worksheet& sheet, const CellRange& range);
/// From the writer's row down, a row each: the label in the first column and the amount in the second, both bold.
void labelledAmounts(SheetWriter& writer, const std::vector<std::pair<QString, Decimal>>& amounts);

} // namespace nivar
