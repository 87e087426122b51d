#pragma once

#include "output/scope.h"

/// The words that report layouts are written in. A layout says what is printed; the engine finds the widths, wraps
/// the texts and breaks the pages.
///
///     using namespace banded;
///     Layout stockByWarehouse() {
///         return {.names = {"inreexiste"},
///                 .title = "Existencias por bodega",
///                 .groups = {{.by = {"ccodbodega"}, .title = "Bodega {cdesbodega}", .total = "Total de la bodega"}},
///                 .columns = {column("cnumproduc", "Código"), column("cnomproduc", "Producto"),
///                             quantity("ncantidad", "Cantidad"), amount("ncosto", "Costo").total()}};
///     }
namespace nivar::banded {

enum class Align { Left, Center, Right };

/// Sizes are in millimetres.
struct Paper {
    enum class Kind { Sheet, Roll, Label };
    double width;
    double height;
    double margin;
    Kind kind = Kind::Sheet;
};
constexpr Paper portrait{215.9, 279.4, 14};
constexpr Paper landscape{279.4, 215.9, 12};
constexpr Paper halfSheet{215.9, 139.7, 10};
/// As long as its contents.
constexpr Paper roll{80, 2000, 4, Paper::Kind::Roll};
/// One label per row, each showing the layout's `detail`.
constexpr Paper labels(double width, double height) {
    return {width, height, 2, Paper::Kind::Label};
}

struct Column {
    enum class Kind { Text, Date, Number };

    /// Added up in each group and at the end.
    Column total() &&;
    Column decimals(int count) &&;
    Column blankWhenZero() &&;
    Column centered() &&;
    /// The whole column is left out unless the condition holds for the report.
    Column when(Condition condition) &&;

    Source source;
    Text heading;
    Kind kind = Kind::Text;
    Align align = Align::Left;
    int fewestDecimals = 0;
    int mostDecimals = 0;
    bool summed = false;
    bool hidesZero = false;
    Condition shown;
};

/// A text, wrapped when the page has no room for it.
Column column(Source source, Text heading);
/// A date without its time.
Column date(Source source, Text heading);
/// Two decimals.
Column amount(Source source, Text heading);
/// Two decimals, and up to four where a value has them.
Column quantity(Source source, Text heading);
/// No decimals.
Column integer(Source source, Text heading);

struct Fact {
    Text label;
    Text value;
    Condition shown;
};

/// A piece of a header or a footer. Made by the functions below, and adjusted by its members.
struct Block {
    enum class Kind {
        Paragraph,
        Caption,
        Facts,
        Totals,
        SideTable,
        Beside,
        Stacked,
        Boxed,
        Picture,
        Letterhead,
        Rule,
        Gap
    };

    Block bold() &&;
    Block italic() &&;
    /// In grey.
    Block muted() &&;
    /// Of the type, in points.
    Block size(double typeSize) &&;
    Block centered() &&;
    Block right() &&;
    /// Its share of the width beside others, each of which counts 1 unless it says otherwise.
    Block share(double ofWidth) &&;
    Block when(Condition condition) &&;

    Kind kind;
    Text text;
    std::vector<Fact> facts;
    std::vector<Block> children;
    std::vector<Column> columns;
    QString table;
    double millimetres = 0;
    double points = 0;
    double parts = 1;
    bool isBold = false;
    bool isItalic = false;
    bool isMuted = false;
    Align align = Align::Left;
    Condition shown;
};
using Blocks = std::vector<Block>;

/// Wrapped text; nothing when it is empty.
Block paragraph(Text text);
/// A document's or a section's name, large and in the accent colour.
Block caption(Text text);
/// Labels with their values, one under the other. One whose value is empty is left out.
Block facts(std::vector<Fact> facts);
/// Labels with their amounts against the right edge; the last one stands out.
Block totals(std::vector<Fact> facts);
/// One of the report's side tables, with its totals; nothing when it has no rows.
Block sideTable(const QString& name, Text title, std::vector<Column> columns);
Block beside(Blocks blocks);
Block stacked(Blocks blocks);
/// In a frame, under an optional title.
Block boxed(Text title, Blocks blocks);
/// Nothing when there is no picture at that path.
Block picture(Text path, double height);
Block logo(double height = 16);
/// The logo and the company's name, with further lines under the name.
Block letterhead(Blocks lines = {});
/// Lines to sign on, side by side, each over its legend.
Block signatures(std::vector<Text> legends);
Block rule();
Block gap(double millimetres = 3);

/// Consecutive rows that agree in some columns.
struct Group {
    QStringList by;
    Text title;
    /// The label of its subtotals; there are none without it.
    Text total;
    Blocks header;
    Blocks footer;
    bool newPage = false;
};

} // namespace nivar::banded

namespace nivar {

struct Layout {
    /// Every name that prints this layout.
    QStringList names;
    banded::Text title;
    banded::Paper paper = banded::portrait;
    /// The first page begins with `header` alone, as an invoice does, without the heading of listings.
    bool ownHeading = false;
    /// Once, before the rows.
    banded::Blocks header;
    /// Sorts the rows, as Table::sorted does. Without it they print as they come.
    QStringList order;
    /// From the outermost to the innermost.
    std::vector<banded::Group> groups;
    std::vector<banded::Column> columns;
    /// Rows that are printed in bold.
    banded::Condition emphasised;
    /// Whether the rows are printed, asked of the report; without it they are. A summary answers false, and its
    /// groups show their titles and totals alone.
    banded::Condition rowsShown;
    /// For each row, under its columns if there are any.
    banded::Blocks detail;
    /// The label of the grand totals; there are none without it.
    banded::Text total = "Total general";
    /// Once, after the rows.
    banded::Blocks footer;
    /// At the foot of every page.
    banded::Blocks pageFooter;
    /// Data to show the layout with. What it lacks, or all of it, is made up from the names that the layout reads.
    std::function<Report()> sample;
};

/// The same layout under other names and, optionally, another title.
Layout renamed(Layout layout, const QStringList& names, banded::Text title = {});
/// A listing of codes and names, with their count at the foot: "Unidades: 12".
Layout codesAndNames(const QString& name, const QString& title, const QString& code, const QString& description,
                     const QString& counted);

} // namespace nivar
