#pragma once

#include "base/table.h"

#include <deque>
#include <map>

namespace nivar {

/// A rectangle of cells. Rows and columns count from 1, and the corners may come in any order.
struct CellRange {
    CellRange(int row, int column) : CellRange(row, column, row, column) {}
    CellRange(int row1, int column1, int row2, int column2)
        : top(std::min(row1, row2)), left(std::min(column1, column2)), bottom(std::max(row1, row2)),
          right(std::max(column1, column2)) {}

    /// "B7:D9".
    QString reference() const;

    int top;
    int left;
    int bottom;
    int right;
};

/// The workbooks' number formats: text, amounts, dates with their text section, and the day alone.
inline const QString textFormat = "@";
inline const QString amountFormat = "#,##0.00";
inline const QString dateFormat = "dd/mm/yyyy;@";
inline const QString dayFormat = "dd/mm/yyyy";
/// The spreadsheets' built-in short date (format 14), which each reader shows in the order of its region; the file
/// stores it by its number.
inline const QString shortDateFormat = "mm-dd-yy";
/// The workbooks' colours: the blue of titles and totals, the white of text on it.
inline constexpr unsigned sheetBlue = 0x0000FF;
inline constexpr unsigned sheetWhite = 0xFFFFFF;

struct CellStyle {
    enum class Line { None, Thin, Medium, Double };
    enum class Align { General, Left, Center, Right };

    QString font = QStringLiteral("Arial");
    int size = 10;
    bool bold = false;
    bool italic = false;
    bool underlined = false;
    /// Colours are 0xRRGGBB.
    std::optional<unsigned> colour;
    std::optional<unsigned> fill;
    QString numberFormat;
    Align align = Align::General;
    /// Centred from top to bottom, where not at the bottom.
    bool middle = false;
    bool wraps = false;
    /// Whether the cell can be changed in a protected sheet.
    bool unlocked = false;
    Line top = Line::None;
    Line left = Line::None;
    Line bottom = Line::None;
    Line right = Line::None;

    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

/// A colour of the spreadsheets' standard palette, 1 to 56: 6 is yellow, 8 turquoise.
unsigned paletteColour(int index);

/// A worksheet in memory. A text stays a text, even when it begins with "=".
class Worksheet {
public:
    struct Cell {
        /// A formula's result when it was written.
        Value value;
        QString formula;
        int style = 0;
    };
    struct Picture {
        int row;
        int column;
        QString path;
    };

    void write(int row, int column, Value value);
    /// From that cell rightwards; a NULL leaves its cell unwritten.
    void writeRow(int row, int column, const std::vector<Value>& values);
    /// The pieces of "Código|Nombre|Saldo", from that cell rightwards. Answers their range.
    CellRange writeLabels(int row, int column, const QString& labels);
    /// A row per row of the table; an empty name skips a column. Answers the row after the last.
    int writeTable(int row, int column, const Table& table, const QStringList& columns);
    /// Live formulas. Write them after the cells that they cover.
    void writeSum(int row, int column, const CellRange& of);
    void writeAverage(int row, int column, const CellRange& of);
    /// Any other formula of the program's own making, without its "=", and what it yields.
    void writeFormula(int row, int column, const QString& formula, Value result);
    /// NULL for an empty cell; a formula's result.
    Value value(int row, int column) const;
    /// The cell's formula, without its "="; empty for a cell that holds a value.
    QString formulaAt(int row, int column) const;
    const CellStyle& styleAt(int row, int column) const;

    void restyle(const CellRange& range, const std::function<void(CellStyle&)>& change);
    void font(const CellRange& range, const QString& name, int size, bool bold = false);
    void bold(const CellRange& range);
    void fill(const CellRange& range, unsigned colour = paletteColour(6));
    void numberFormat(const CellRange& range, const QString& format);
    void align(const CellRange& range, CellStyle::Align align);
    /// The four outer edges.
    void outline(const CellRange& range, CellStyle::Line line = CellStyle::Line::Medium);
    /// Every edge of every cell.
    void borders(const CellRange& range, CellStyle::Line line = CellStyle::Line::Thin);
    /// Replaces the merges that it overlaps.
    void merge(const CellRange& range);
    /// Fits the range's columns to what they hold from its first row down, when the workbook is saved.
    void autoFit(const CellRange& range);
    /// In characters.
    void setWidth(int column, double width);
    /// With its top left corner at the cell; nothing when there is no such file.
    void insertPicture(int row, int column, const QString& path);

    /// The written rows as text, their cells separated by "|".
    QStringList lines() const;
    const std::vector<CellRange>& merges() const { return merges_; }

    QString name;
    bool landscape = false;
    /// Protects the sheet, with that password unless it is empty.
    std::optional<QString> protection;

private:
    friend class XlsxWriter;
    Cell& cell(int row, int column);
    const Cell* find(int row, int column) const;
    std::vector<Decimal> numbersIn(const CellRange& range) const;

    std::vector<std::vector<Cell>> rows_;
    std::vector<CellStyle> styles_{CellStyle()};
    std::vector<CellRange> merges_;
    std::map<int, double> widths_;
    /// The first row that counts, by column.
    std::map<int, int> fitted_;
    std::vector<Picture> pictures_;
};

class Workbook {
public:
    /// Counted from 1. Asking for a sheet makes it, and those before it.
    Worksheet& sheet(int number = 1);
    const Worksheet& sheet(int number = 1) const { return sheets_.at(number - 1); }
    int sheetCount() const { return int(sheets_.size()); }

    /// Writes an .xlsx file. Refuses when it cannot, and then leaves the path as it was.
    void save(const QString& path) const;

private:
    std::deque<Worksheet> sheets_{1};
};

} // namespace nivar
