/*
 * Writes one small table of sales through SheetWriter under a different SheetShape in each test,
 * then checks the rows laid out, the cell formats and the row numbers handed back. The shape is
 * moved into the writer, so it is spent after one write and is built anew for the next. Callbacks
 * in a shape run during write() and place extra cells through the writer they are given. Where the
 * saved file matters, the workbook goes to a temporary folder and is read back; the last test gets
 * its shape and rows from a banded layout instead.
 */
#include "output/sheet_reader.h"
#include "reports/kit/layout_sheet.h"
#include "reports/kit/sheet_writer.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace nivar {
namespace {

using testing::ElementsAre;

/// Two warehouses' sales: two invoices of number 7, one at each register, and one of number 8.
Table sales() {
    // Rows of one warehouse, and of one invoice and register, stand next to each other, and the
    // expected groups and blocks follow that order. The amounts are 100 + 50 + 200 = 350 for 0001
    // and 30 for 0002, 380 in all; the quantities are 7 and 3. Changing a row changes the
    // expectations of every test below.
    Table rows({"ccodbodega", "cnumdocume", "ccodigocaj", "cnumproduc", "ncantidad", "nmontotota", "dfechacrea"});
    rows.add({"0001", "7", "01", "A", 2_d, 100_d, QDateTime(QDate(2026, 12, 3), QTime(9, 10))});
    rows.add({"0001", "7", "01", "B", 1_d, 50_d, QDateTime(QDate(2026, 12, 3), QTime(9, 10))});
    rows.add({"0001", "7", "02", "A", 4_d, 200_d, QDateTime(QDate(2026, 12, 4), QTime(8, 0))});
    rows.add({"0002", "8", "01", "C", 3_d, 30_d, QDateTime(QDate(2026, 12, 5), QTime(17, 0))});
    return rows;
}

TEST(SheetWriter, EachSumStandsUnderItsOwnColumnWhicheverColumnsAreShown) {
    for (const bool code : {true, false}) {
        SCOPED_TRACE(code);
        Worksheet sheet;
        // Built inside the loop because write() is called on a moved shape, which a second pass
        // could not use again.
        SheetShape shape{
            .columns = {textColumn("Cód.", "cnumproduc").when(code), textColumn("Doc.", "cnumdocume"),
                        amountColumn("Cantidad", "ncantidad"), amountColumn("Monto", "nmontotota")},
            .groups = {{.by = {"ccodbodega"},
                        .titles = [](const Row& row) { return QStringList{"Bodega " + row.text("ccodbodega")}; },
                        .subtotal = "Sub Totales"}},
            .total = "Totales"};
        // From the second row on: the heading, two titles, four rows, two subtotals and the total.
        EXPECT_EQ(SheetWriter(sheet, std::move(shape), 2).write(sales()), 12);
        // The label takes the first visible column. With the code shown, "Doc." is second and has
        // no sum, so it leaves an empty field before 7; with the code hidden, "Doc." is first and
        // holds the label itself.
        if (code)
            EXPECT_THAT(sheet.lines(), ElementsAre("Cód.|Doc.|Cantidad|Monto", "Bodega 0001", "A|7|2|100", "B|7|1|50",
                                                   "A|7|4|200", "Sub Totales||7|350", "Bodega 0002", "C|8|3|30",
                                                   "Sub Totales||3|30", "Totales||10|380"));
        else
            EXPECT_THAT(sheet.lines(), ElementsAre("Doc.|Cantidad|Monto", "Bodega 0001", "7|2|100", "7|1|50", "7|4|200",
                                                   "Sub Totales|7|350", "Bodega 0002", "8|3|30", "Sub Totales|3|30",
                                                   "Totales|10|380"));
        // Row 11 is the total, the last row before the returned 12. "Cantidad" moves from column 3
        // to 2 when the code is hidden, and its format must move with it.
        EXPECT_EQ(sheet.styleAt(11, code ? 3 : 2).numberFormat, amountFormat);
    }
}

TEST(SheetWriter, BlocksByNumberAndRegisterWithTheirLinesPlacedAndSummed) {
    Worksheet sheet;
    // The ending sets this by reference during write(), so it must outlive that call; a 0 left
    // here would mean the ending never ran.
    int ended = 0;
    // A block's row takes its values from the block's first row: 7|01 shows 100, not 100 + 50. The
    // lines have their own heading and columns, 2 and 5, apart from the block's three. The label
    // sits in column 4 so that the count and its label fit in columns 1 and 2 of the same row.
    SheetShape shape{
        .columns = {textColumn("Documento", "cnumdocume"), textColumn("Caja", "ccodigocaj"),
                    amountColumn("Monto", "nmontotota")},
        .blocks = {"cnumdocume", "ccodigocaj"},
        .lines = {textColumn("Producto", "cnumproduc").placed(2, 2), amountColumn("Cantidad", "ncantidad").placed(5)},
        .sums = {{5, [](const Row& row) { return row.number("ncantidad"); }}},
        .total = "Totales",
        .totalColumn = 4,
        .countLabel = "No. Facturas",
        .countKey = {"cnumdocume", "ccodigocaj"},
        .ending = [&](SheetWriter& writer, const SheetRows& all) {
            // The end is one past the last row, so the difference is the number of rows, 4.
            // Writing a cell does not move the writer on: the total is in row 10, this cell goes
            // in row 11, and skip(1) makes the next row 12.
            writer.cell(writer.row(), 1, Decimal(all.end - all.first), CellFormat::Amount);
            writer.skip(1);
            ended = writer.row();
        }};
    SheetWriter(sheet, std::move(shape)).write(sales());
    // Another register's invoice of the same number is a block of its own; the shape's sums add up the lines.
    EXPECT_THAT(sheet.lines(),
                ElementsAre("Documento|Caja|Monto", "|Producto|||Cantidad", "7|01|100", "|A|||2", "|B|||1", "7|02|200",
                            "|A|||4", "8|01|30", "|C|||3", "No. Facturas|3||Totales|10", "4"));
    EXPECT_EQ(ended, 12);
}

TEST(SheetWriter, DatesAreDatesAndTextsStayTextsInTheSavedFile) {
    Workbook workbook;
    // The same field fills columns 2 and 4, so the default date format and the column's own can be
    // compared on one row.
    SheetShape shape{.columns = {textColumn("Documento", "cnumdocume"), dateColumn("Fecha", "dfechacrea"),
                                 amountColumn("Monto", "nmontotota"),
                                 dateColumn("Día", "dfechacrea").formatted("dd").aligned(CellStyle::Align::Center)}};
    SheetWriter(workbook.sheet(), std::move(shape)).write(sales());
    EXPECT_EQ(workbook.sheet().styleAt(2, 2).numberFormat, dateFormat);
    // A column's own format and alignment.
    EXPECT_EQ(workbook.sheet().styleAt(2, 4).numberFormat, "dd");
    EXPECT_EQ(workbook.sheet().styleAt(2, 4).align, CellStyle::Align::Center);
    EXPECT_EQ(workbook.sheet().styleAt(2, 2).align, CellStyle::Align::General);
    const QTemporaryDir folder;
    workbook.save(folder.filePath("fechas.xlsx"));
    const Sheet read = readFirstSheet(folder.filePath("fechas.xlsx"));
    // The number "7" must come back as text, not as a numeric cell.
    EXPECT_EQ(read.cell(2, 1).type(), Value::Type::Text);
    EXPECT_TRUE(read.cell(2, 2).isTemporal());
    EXPECT_EQ(read.cell(2, 2).date(), QDate(2026, 12, 3));
    // The source row holds 9:10; a date column keeps only the day, so the time read back is
    // midnight.
    EXPECT_EQ(read.cell(2, 2).dateTime().time(), QTime(0, 0));
    EXPECT_EQ(read.cell(5, 3).number(), Decimal(30));
}

TEST(SheetWriter, WithoutTheRowsOnlyTheGroupsAndTheirClosingAreWritten) {
    Worksheet sheet;
    SheetShape shape{.columns = {textColumn("Caja", "ccodigocaj"), amountColumn("Monto", "nmontotota")},
                     .heading = false,
                     .groups = {{.by = {"ccodbodega"},
                                 .subtotal = "Bodega",
                                 .closing =
                                     [](SheetWriter& writer, const SheetRows& group) {
                                         // The closing runs after the subtotal is written, so
                                         // row() is already one past it and the count goes back
                                         // one row, into column 3, beyond the shape's two columns.
                                         // The counts are 3 and 1.
                                         writer.cell(writer.row() - 1, 3, Decimal(group.end - group.first),
                                                     CellFormat::Amount);
                                     }}},
                     .detailed = false};
    SheetWriter(sheet, std::move(shape)).write(sales());
    EXPECT_THAT(sheet.lines(), ElementsAre("Bodega|350|3", "Bodega|30|1"));
}

TEST(SheetWriter, GroupsWithTheirOwnHeadingsAndSummariesBesideTheTotal) {
    Workbook workbook;
    Worksheet& sheet = workbook.sheet();
    SheetShape shape{.columns = {textColumn("Doc.", "cnumdocume"), amountColumn("Monto", "nmontotota")},
                     .heading = false,
                     .groups = {{.by = {"ccodbodega"},
                                 .titles = [](const Row& row) { return QStringList{row.text("ccodbodega")}; },
                                 .subtotal = "Totales",
                                 .gap = 1,
                                 .boldTitles = true,
                                 .headings = true}},
                     .total = "Total General",
                     .totalGap = 1,
                     .ending = [](SheetWriter& writer, const SheetRows&) {
                         // The total is in row 14 and row() is 15, so the summaries start at 16
                         // with one empty row between.
                         const int top = writer.row() + 1;
                         const int below = writer.summary(top, 1,
                                                          {.title = "Por bodega",
                                                           .lines = {{"0001", 350_d}, {"0002", 30_d}},
                                                           .total = "Total",
                                                           .textLabels = true});
                         // A summary returns the row after its last: a title, two lines and a
                         // total take 16 to 19 and give 20. Without lines, only the title and
                         // total remain, giving 18.
                         EXPECT_EQ(below, top + 4);
                         EXPECT_EQ(writer.summary(top, 4, {.title = "Otra", .total = "Total"}), top + 2);
                     }};
    // The summaries leave the writer's own row alone, so the result is still the row after the
    // total.
    EXPECT_EQ(SheetWriter(sheet, std::move(shape)).write(sales()), 15);
    // One empty row before each group and before the total; the summaries start on the same row.
    EXPECT_EQ(sheet.value(1, 1).type(), Value::Type::Null);
    EXPECT_EQ(sheet.value(2, 1), "0001");
    EXPECT_TRUE(sheet.styleAt(2, 1).bold);
    EXPECT_EQ(sheet.value(3, 2), "Monto");
    EXPECT_EQ(sheet.value(7, 1), "Totales");
    EXPECT_EQ(sheet.value(7, 2), 350_d);
    EXPECT_EQ(sheet.value(8, 1).type(), Value::Type::Null);
    EXPECT_EQ(sheet.value(9, 1), "0002");
    EXPECT_EQ(sheet.value(13, 1).type(), Value::Type::Null);
    EXPECT_EQ(sheet.value(14, 1), "Total General");
    EXPECT_EQ(sheet.value(14, 2), 380_d);
    EXPECT_EQ(sheet.value(16, 1), "Por bodega");
    EXPECT_EQ(sheet.styleAt(16, 1).align, CellStyle::Align::Center);
    EXPECT_EQ(sheet.value(16, 4), "Otra");
    EXPECT_EQ(sheet.value(17, 4), "Total");
    EXPECT_EQ(sheet.value(18, 1), "0002");
    EXPECT_EQ(sheet.styleAt(18, 1).numberFormat, textFormat);
    EXPECT_EQ(sheet.value(19, 2), 380_d);
    EXPECT_TRUE(sheet.styleAt(19, 2).bold);
    const QTemporaryDir folder;
    workbook.save(folder.filePath("bodegas.xlsx"));
    const Sheet read = readFirstSheet(folder.filePath("bodegas.xlsx"));
    EXPECT_EQ(read.cell(19, 2).number(), Decimal(380));
    // A summary with no lines still writes a numeric 0 as its total, in the column after its
    // label.
    EXPECT_EQ(read.cell(17, 5).number(), Decimal(0));
}

TEST(SheetWriter, AReportsDefaultWorkbookIsTheColumnsItsLayoutShows) {
    using namespace banded;
    // The braces in the heading and the total label are filled from the report's values. "Caja"
    // appears only when its condition holds; here it is left out, so "Producto" is column 3 and
    // "Monto" column 4.
    const Layout layout{
        .names = {"prueba"},
        .columns = {column("cnumdocume", "Documento"), date("dfechacrea", "Fecha"),
                    column("ccodigocaj", "Caja").when(filled("vlcc_cajas")),
                    column(
                        [](const Scope& row) { return Value(row.text("cnumproduc") + "-" + row.text("ccodbodega")); },
                        "Producto {vlcc_bodega}"),
                    amount("nmontotota", "Monto").total()},
        .total = "Total de {vlcc_bodega}"};
    Report report{.rows = sales()};
    report.values.set("vlcc_bodega", "Tienda");
    report.values.set("vlcc_cajas", "");
    LayoutSheet sheet = layoutSheet(layout, report);
    Workbook workbook;
    // Only the shape is moved out; the rows are a separate member and stay valid for write().
    SheetWriter(workbook.sheet(), std::move(sheet.shape)).write(sheet.rows);
    EXPECT_THAT(workbook.sheet().lines(),
                ElementsAre("Documento|Fecha|Producto Tienda|Monto", "7|03/12/2026|A-0001|100",
                            "7|03/12/2026|B-0001|50", "7|04/12/2026|A-0001|200", "8|05/12/2026|C-0002|30",
                            "Total de Tienda|||380"));
    // The source field is a QDateTime, but the layout's date column stores a plain date.
    EXPECT_EQ(workbook.sheet().value(2, 2).type(), Value::Type::Date);
    EXPECT_EQ(workbook.sheet().styleAt(2, 4).numberFormat, amountFormat);
}

} // namespace
} // namespace nivar
