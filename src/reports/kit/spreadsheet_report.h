#pragma once

#include "reports/kit/sheet_writer.h"

/// The spreadsheet reports: a heading block with the company, the title and the filter, a band of column labels, a
/// row per record, and totals and notes below. A report is a layout; the writer asks for the file, writes and saves.
///
///     SpreadsheetLayout layout{.title = "Análisis de compras en Unidades", .module = "Núcleo de Inventarios",
///                              .filter = {filterText}, .columns = {...}, .totals = {...}};
///     runSpreadsheetReport(session, rows, layout, "AnalisisCompras");
namespace nivar {

class Session;

/// A total under a column of the band, counted from its first: computed over the rows, or a live sum of the cells
/// above it.
struct SpreadsheetTotal {
    int column;
    std::function<Decimal(const Row&)> of;
    bool formula = false;
    /// Its cell in Arial of this size, bold; the sheet's own font when 0.
    int fontSize = 0;
    /// Its cell's number format; none when empty.
    QString format;
};

/// A text at a sheet column, so many rows below the totals row, in Arial of its size, bold where it has one.
struct SpreadsheetCell {
    int below;
    int column;
    QString text;
    int fontSize = 0;
};

struct SpreadsheetLayout {
    /// Row 3 in Arial 14 bold, the module line under it, and the filter's lines from row 5 down.
    QString title;
    /// In place of that block, a report's own heading.
    std::function<void(Session&, Worksheet&)> heading;
    QString module;
    QStringList filter;
    /// The band's row and first column; the table starts on the row below.
    int bandRow = 7;
    int firstColumn = 2;
    /// The band's fill, from the standard palette.
    int fill = 6;
    bool landscape = true;
    /// The cell of the logo's top left corner.
    int logoRow = 1;
    int logoColumn = 1;
    /// Each labelled by its heading; an empty value function leaves its cells unwritten, keeping its column.
    std::vector<SheetColumn> columns;
    /// How far the band, its fill and the outlines reach past the last column (before it, when negative).
    int bandReach = 0;
    /// Number formats over a column of the table's rows, counted from the band's first column.
    std::vector<std::pair<int, QString>> formats;
    /// Formats set before anything is written, over whole sheet ranges.
    std::vector<std::pair<CellRange, QString>> formatsFirst;
    /// The totals row: its label in the band's first column, its place below the table's end row, and its sums; the
    /// row is outlined when it is the end row itself.
    QString totalsLabel;
    int totalsBelow = 0;
    std::vector<SpreadsheetTotal> totals;
    /// The count of rows after the label, right-aligned in this many characters; none when 0.
    int countWidth = 0;
    /// Lines below the totals row, the first on the `notesBelow`th row under it, each on the row after the one before.
    QStringList notes;
    int notesBelow = 1;
    /// Cells of their own below the totals row, such as signature lines; above it where negative.
    std::vector<SpreadsheetCell> cells;
    /// Whether the table's rows are outlined.
    bool outlineRows = true;
    /// Last, over the sheet, with the table's first row and the row after its last.
    std::function<void(Worksheet&, int first, int end)> finish;
};

/// The workbook of the rows, as the layout says.
Workbook spreadsheetReport(Session& session, const Table& rows, const SpreadsheetLayout& layout);

/// Asks for a new file and saves the workbook there, with "Exportacion completa.". A name not given or of a file that
/// exists is refused with its message, and nothing is written. False when nothing was saved.
bool runSpreadsheetReport(Session& session, const Table& rows, const SpreadsheetLayout& layout,
                          const QString& proposedName);

} // namespace nivar
