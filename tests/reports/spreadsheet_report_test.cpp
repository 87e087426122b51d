/*
 * Builds spreadsheet reports from small hand-made tables and checks the cells, styles and files
 * that come out. Each test pairs a Table with a SpreadsheetLayout, written in place or made by
 * purchaseAnalysisLayout or priceListLayout, and spreadsheetReport turns the pair into a Workbook
 * that is read in memory. runSpreadsheetReport is checked by its file, its message and its result
 * instead. Tables start at sheet column 2, so layout column n, counted from 0, stands in sheet
 * column n + 2.
 */
#include "core/session.h"
#include "output/sheet_reader.h"
#include "reports/kit/spreadsheet_report.h"
#include "reports/stock/stock_spreadsheets.h"
#include "support/scenario.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace nivar {
namespace {

using testing::ElementsAre;

/// The texts of a sheet's row from column 2, up to its last written cell.
QStringList band(const Worksheet& sheet, int row, int last) {
    // Numbers become their decimal text, so one list of strings can check both kinds of cell. An
    // empty cell gives "" and keeps its place: index i of the result is sheet column i + 2.
    QStringList cells;
    for (int column = 2; column <= last; ++column) {
        const Value value = sheet.value(row, column);
        cells += value.isNumeric() ? value.number().toString() : value.text();
    }
    return cells;
}

class SpreadsheetReport : public Scenario {
protected:
    // The heading shows the company, the user and the day, so all three are fixed: an empty user
    // leaves "Preparado por:" bare, and the clock gives 30/12/2026 whatever day the test runs.
    SpreadsheetReport() {
        session.values().vpbc_nomempresa = "Comisariato";
        session.vpbc_nomusuario = "";
        session.clock = [] { return QDateTime(QDate(2026, 12, 30), QTime(9, 0)); };
    }
    QTemporaryDir folder;
};

TEST_F(SpreadsheetReport, HeadingBandTableAndTotalsWithTextKeptAsText) {
    // The codes end in blanks and the first name reads like a formula, so a writer that trimmed or
    // evaluated its input would change row 8.
    const Table rows({"ccodigo", "cnombre", "nmonto"}, {{"01  ", "=SUM(A1:A9)", 5}, {"02  ", "Leche", 7}});
    // The second column has no heading and no function for its cells, yet takes up sheet column 3.
    // The total names layout column 3, Monto, which is sheet column 5.
    const SpreadsheetLayout layout{.title = "Título",
                                   .module = "Núcleo de Inventarios",
                                   .filter = {"Filtro"},
                                   .columns = {{"Código", [](const Row& r) { return r["ccodigo"]; }, CellFormat::None},
                                               {"", {}, CellFormat::None},
                                               {"Nombre", [](const Row& r) { return r["cnombre"]; }, CellFormat::None},
                                               {"Monto", [](const Row& r) { return r["nmonto"]; }, CellFormat::None}},
                                   .totalsLabel = " TOTALES :  ",
                                   .totals = {{3, {}, true}},
                                   .notes = {"Nota"},
                                   .notesBelow = 2};
    const Workbook workbook = spreadsheetReport(session, rows, layout);
    const Worksheet& sheet = workbook.sheet();
    EXPECT_TRUE(sheet.landscape);
    EXPECT_EQ(sheet.value(2, 4).text(), "Comisariato");
    EXPECT_EQ(sheet.value(2, 9).text(), "Preparado por:");
    EXPECT_EQ(sheet.value(3, 9).text(), "Fecha:30/12/2026");
    EXPECT_TRUE(sheet.styleAt(3, 3).bold);
    // Headings are in row 7, the two products in rows 8 and 9, and the totals in row 10, where
    // Monto gives 5 + 7 = 12. The note follows notesBelow rows later: 10 + 2 = 12.
    EXPECT_EQ(band(sheet, 7, 5), (QStringList{"Código", "", "Nombre", "Monto"}));
    EXPECT_EQ(sheet.styleAt(7, 3).fill, paletteColour(6));
    // Trailing blanks stay, the empty column stays empty, and a text that looks like a formula is a text.
    EXPECT_EQ(band(sheet, 8, 5), (QStringList{"01  ", "", "=SUM(A1:A9)", "5"}));
    EXPECT_TRUE(sheet.value(8, 3).isNull());
    // The total is a live sum of the column, outlined with the table's end row.
    EXPECT_EQ(band(sheet, 10, 5), (QStringList{" TOTALES :  ", "", "", "12"}));
    EXPECT_EQ(sheet.value(12, 2).text(), "Nota");
}

// One layout goes through three ends of an export: no path chosen, a path that exists, and a new
// one. The first two return false with a message and leave the disk as it was.
TEST_F(SpreadsheetReport, TheFileIsNewOrNothingIsWritten) {
    const Table rows({"ccodigo"}, {{"01"}});
    const SpreadsheetLayout layout{.columns = {textColumn("Código", "ccodigo")}};
    EXPECT_FALSE(runSpreadsheetReport(session, rows, layout, "Lista"));
    EXPECT_EQ(user.told().last(), "De el nombre del archivo ");
    QFile old(folder.filePath("Lista.xlsx"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("kept");
    old.close();
    output.chosenPath = folder.filePath("Lista.xlsx");
    EXPECT_FALSE(runSpreadsheetReport(session, rows, layout, "Lista"));
    EXPECT_EQ(user.told().last(), "El archivo ya existe. Defina uno Nuevo");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "kept");
    // The extension is replaced on the way: Nueva.xls is chosen, and both the message and the disk
    // have Nueva.xlsx.
    output.chosenPath = folder.filePath("Nueva.xls");
    EXPECT_TRUE(runSpreadsheetReport(session, rows, layout, "Lista"));
    EXPECT_EQ(user.told().last(), "Exportacion completa.\n" + folder.filePath("Nueva.xlsx"));
    EXPECT_EQ(readFirstSheet(folder.filePath("Nueva.xlsx")).cell(8, 2).text(), "01");
}

/// A product of the purchase analysis over N months, its columns as the report builds them.
Table analysisRows(int months, const std::vector<std::vector<Value>>& figures) {
    // Sixteen fixed columns, then one per month, then six more: 23 for one month, 25 for three.
    // The order matters, because `figures` meet their columns by position alone.
    QStringList columns{"cnumproduc",      "cmodelopro",      "cnomproduc",        "cvaloreuno",
                        "cvaloredos",      "costo_suplidor",  "npreciouni",        "npreciorea",
                        "precio_promedio", "margen_promedio", "unidades_promedio", "existencia",
                        "ordenes",         "nmaxexiste",      "nminexiste",        "ultima_compra"};
    for (int month = 0; month < months; ++month)
        columns += "mes_" + QString::number(month);
    columns += {"rotacion_promedio",    "cod_estatus_venta", "cod_estatus_compra",
                "cod_estatus_rotacion", "cod_comprador",     "nmtorotaci"};
    std::vector<std::vector<Value>> rows;
    for (const std::vector<Value>& each : figures) {
        // These ten values reach as far as margen_promedio, so the first figure falls on
        // unidades_promedio. npreciouni is 10, the cost at which the totals are valued.
        std::vector<Value> row{"P1", "M", "Arroz", "1 ", "kg", 9, 10, 11, 15, 5};
        row.insert(row.end(), each.begin(), each.end());
        row.resize(columns.size(), Value(""));
        rows.push_back(row);
    }
    return Table(columns, rows);
}

TEST_F(SpreadsheetReport, PurchaseAnalysisMonthsRotationAndValuedTotals) {
    // Units a month, stock, on order, max, min, last purchase, Mes_0, rotation.
    Table rows = analysisRows(1, {{2, 4, 1, 10, 1, 3, 2, 6}, {1, 0, -1, 10, 1, 3, -5, -3}});
    SpreadsheetLayout layout = purchaseAnalysisLayout(session, rows, {.filter = "Filtro", .months = 1});
    const Workbook workbook = spreadsheetReport(session, rows, layout);
    const Worksheet& sheet = workbook.sheet();
    EXPECT_EQ(sheet.value(7, 17).text(), "Mes_0");
    EXPECT_EQ(sheet.value(7, 18).text(), "Rotación Promedio");
    EXPECT_EQ(sheet.value(8, 5).text(), "1 kg");
    EXPECT_EQ(sheet.value(9, 18).number(), Decimal(-1));
    // Each total valued at cost where its quantity is not negative; the rotation's not valued.
    EXPECT_EQ(sheet.value(10, 2).text(), " TOTALES :  ");
    // mid(9) starts at sheet column 11, the units. At a cost of 10, units give (2 + 1) x 10 = 30,
    // stock (4 + 0) x 10 = 40, orders 1 x 10 = 10 without the -1, and Mes_0 2 x 10 = 20 without
    // the -5. The rotation is a bare 6, to which the negative one adds nothing.
    EXPECT_THAT(band(sheet, 10, 18).mid(9), ElementsAre("30", "40", "10", "", "", "", "20", "6"));
    EXPECT_EQ(sheet.value(12, 2).text(), " Nota : Para -1 en Rotación indica que no aplica.");
    // The band reaches the rows' last column but five.
    EXPECT_EQ(sheet.styleAt(7, 18).fill, paletteColour(6));
    // The rows have 23 columns, so the band ends at 23 - 5 = 18, and 19 is the first column
    // outside it.
    EXPECT_NE(sheet.styleAt(7, 19).fill, paletteColour(6));
    // Its text columns are text down to the totals, and the file ends at the note.
    EXPECT_EQ(sheet.styleAt(8, 9).numberFormat, textFormat);
    EXPECT_EQ(sheet.styleAt(10, 16).numberFormat, textFormat);
    const QTemporaryDir folder;
    workbook.save(folder.filePath("AnalisisCompras.xlsx"));
    QProcess reader;
    // An independent reader opens the saved file: openpyxl prints the last row it finds, 12 for
    // the note, and the format of I9, "@" for text. The test needs python3 at this path with
    // openpyxl installed.
    reader.start("/usr/bin/python3", {"-c",
                                      "import openpyxl, sys; s = openpyxl.load_workbook(sys.argv[1]).active;"
                                      " print(s.max_row, s['I9'].number_format, end='')",
                                      folder.filePath("AnalisisCompras.xlsx")});
    ASSERT_TRUE(reader.waitForFinished(60'000));
    EXPECT_EQ(reader.readAllStandardOutput(), "12 @") << reader.readAllStandardError().toStdString();

    // The special layout names the months back from its reference month.
    atInstallation("E002");
    Table special = analysisRows(3, {{2, 4, 1, 10, 1, 3, 2, 6, 1, 1}});
    layout =
        purchaseAnalysisLayout(session, special, {.months = 3, .layout = "N", .referenceMonth = QDate(2014, 1, 15)});
    QStringList headings;
    for (const SheetColumn& column : layout.columns)
        headings += column.heading;
    // The months count back from January 2014 across the year's end. They start at heading 17, two
    // later than in the layout above, where Mes_0 in sheet column 17 was heading 15.
    EXPECT_EQ(headings.mid(17, 3), (QStringList{"Enero_2014", "Diciembre_2013", "Noviembre_2013"}));
}

/// A price list's rows: the fixed columns of format 1 and three lists.
Table priceRows() {
    // Rice has "S" in cvariaprec and beans "N", the value whose list prices the sheet shows as -1.
    // cespeciuno stands last, so a test can cut it off by position.
    return Table({"cnumproduc", "cnomproduc", "ccateprodu", "npreciouni", "npreciorea", "nprecioven", "nimpuestos",
                  "cvariaprec", "existencia", "asociados", "publicogeneral", "mayoristas", "cespeciuno"},
                 {{"007441000000001", "Arroz", "0001", 100, 100, 125, 13, "S", 150, 110, 115, -1, "Grano"},
                  {"007441000000002", "Frijol", "0001", 50, 50, 60, 13, "N", 150, 55, 57, 60, "Grano"}});
}

TEST_F(SpreadsheetReport, PriceFormatsTakeTheirListsAndMarkFixedPrices) {
    Table rows = priceRows();
    rows = rows.selected(rows.columns().mid(0, 12));
    SpreadsheetLayout layout = priceListLayout(session, rows, {.format = 1, .heading = {"L", "T", "P", "B", "S"}});
    const Workbook workbook = spreadsheetReport(session, rows, layout);
    const Worksheet& sheet = workbook.sheet();
    EXPECT_EQ(sheet.value(3, 3).text(), "           LISTAS DE PRECIOS.");
    EXPECT_EQ(sheet.value(8, 3).text(), "B    S");
    EXPECT_THAT(band(sheet, 10, 12).mid(7), ElementsAre("Existencia en Bodega", "Lista : asociados",
                                                        "Lista : publicogeneral", "Lista : mayoristas"));
    EXPECT_THAT(band(sheet, 12, 12).mid(8), ElementsAre("-1", "-1", "-1"));
    // The products end in row 12; their count comes three rows below, right-aligned in 15 places,
    // with the note under it.
    EXPECT_EQ(sheet.value(15, 2).text(), " TOTAL DE LINEAS :  " + QString("2").rightJustified(15));
    EXPECT_TRUE(sheet.value(16, 2).text().startsWith(" Para un -1"));

    // The installation of specifications takes the first list alone, and the specifications asked for.
    atInstallation("0045");
    Table specified = priceRows();
    layout = priceListLayout(session, specified, {.format = 1, .specifications = QString("SNN")});
    const Workbook withSpecifications = spreadsheetReport(session, specified, layout);
    EXPECT_THAT(band(withSpecifications.sheet(), 10, 11).mid(8), ElementsAre("Lista : asociados", "Especificación 1"));

    // Format 4: the listed names alone are labelled "Lista : ", the margins too get -1, and a warehouse's stock.
    atInstallation("0001");
    // With "N" in cvariaprec, the price 60, the margin 10 and the price 62 must all turn into -1,
    // while the stock 40, the reorder point 5 and the cost 50 stay as they are.
    Table fourth({"cnumproduc", "cnomproduc", "cnombresta", "nexistenci", "nminexiste", "npreciouni", "nprecioven",
                  "cvariaprec", "soda", "margenabsoluto", "mayoreo"},
                 {{"007441000000002", "Frijol", "Activo", 40, 5, 50, 60, "N", 60, 10, 62}});
    layout = priceListLayout(session, fourth, {.format = 4, .warehouseChosen = true});
    const Workbook fourthBook = spreadsheetReport(session, fourth, layout);
    const Worksheet& four = fourthBook.sheet();
    EXPECT_THAT(band(four, 10, 10),
                ElementsAre("Código producto", "Descripción", "Estatus", "Existencia", "Punto de reorden",
                            "Costo contable", "Lista : soda", "MargenAbsoluto", "mayoreo"));
    EXPECT_THAT(band(four, 11, 10).mid(3), ElementsAre("40", "5", "50", "-1", "-1", "-1"));
    EXPECT_TRUE(four.value(15, 2).text().startsWith(" Para un 0"));
}

} // namespace
} // namespace nivar
