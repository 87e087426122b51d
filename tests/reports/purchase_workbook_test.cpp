/*
 * Writes purchase report tables into in-memory workbooks and checks cell text, row positions,
 * number formats, colours, formulas and merges against small hand-made rows. The fixture seeds a
 * session from a month of scripted purchases and supplies helpers that build rows and read a sheet
 * back. Some tests hand rows straight to the sheet writer under a layout name; others set options,
 * run the report and check which layouts come out and which are workbooks. Switching installation
 * changes both, so it has to happen before the report is run or written. The last test follows
 * delivery as far as files on disk.
 */
#include "core/session.h"
#include "core/system_devices.h"
#include "output/sheet_reader.h"
#include "reports/purchases/purchase_report.h"
#include "reports/purchases/purchase_workbook.h"
#include "reports/purchases/tax_document.h"
#include "support/scenario.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace nivar {
namespace {

using testing::ElementsAre;

// Two views of a sheet complement each other here: lines() leaves out empty rows and joins cells
// with bars, so it suits content, while firstColumn() keeps empty rows and so pins where things
// stand.
class PurchaseWorkbook : public Scenario {
protected:
    // The script gives the tests that call purchaseReport something to read. Tests that pass their
    // own Table to the writer take their rows from that table instead.
    PurchaseWorkbook() { givenScript("tests/reports/purchases_month.sql"); }
    // Writes the rows under the named layout, with no report values set. A refusal by the writer
    // is recorded as a non-fatal failure, so the workbook is still returned and the caller's later
    // checks run on whatever it holds.
    Workbook written(const QString& layout, const Table& rows) {
        Workbook workbook;
        EXPECT_TRUE(writePurchaseWorkbook(session, {.layout = layout, .rows = rows}, workbook));
        return workbook;
    }
    // Trimmed because the sheets are expected to show the name without the padding it may carry in
    // the session.
    QString company() const { return session.values().vpbc_nomempresa.trimmed(); }
    /// The lines of a detailed report: a document's rows, the line columns empty for a document without lines.
    struct Line {
        // The supplier packs two columns: the first four characters are the code and the rest ends
        // the name, so "0002B" becomes code "0002" and name "Prov B". Tests on supplier order rely
        // on choosing the two separately.
        QString supplier, document;
        Decimal total, balance;
        // An empty product marks a document without lines, and detailRows then ignores the unit,
        // quantity, price and tax given here.
        QString product = {}, unit = {};
        Decimal quantity = {}, price = {}, tax = {};
        // The default entry puts the lines of a document under the same journal entry, shown as
        // "CXP-7"; a test that needs blocks by entry sets it explicitly.
        QString entry = "7";
        // The tax of the whole document, repeated on each of its rows, unlike the tax above, which
        // belongs to one product line.
        Decimal documentTax = {};
        QString entryType = "CXP", origin = {}, comment = {};
    };
    // Builds the joined rows a detailed report works on, one per Line and in the order given.
    // Sorting and grouping are left to the writer, which is why tests pass suppliers and documents
    // out of order.
    static Table detailRows(const std::vector<Line>& lines) {
        // The time of day is there to show that it does not reach the sheet's text: the expected
        // dates read 03/11/2026.
        const QDateTime day(QDate(2026, 11, 3), QTime(10, 30));
        // The order of these names has to match the order of the values added below, as the rows
        // are filled by position. A column inserted here needs its value at the same place there.
        Table rows({"ccodprovee", "ccompania",  "cnumdocume", "cstatdocum", "nmontotota", "nsaldodocu",
                    "dfechdocum", "dfechainic", "dfechafina", "dfechaulti", "dfechapago", "ctipasient",
                    "cnumasient", "cllavedeta", "cnumproduc", "cdescprodu", "cunimedida", "ncantidad",
                    "npreciotot", "nmtoimpues", "ccuentacon", "cidasociad", "cnombrecom", "nmontoimpu",
                    "corigentra", "cdocurefer", "ccodigousu", "ctiendafac", "ccomentari", "cdescgasto"});
        // Counts across the whole table, not per document, so that two product lines do not share
        // a detail key.
        int key = 0;
        for (const Line& line : lines) {
            // Lineless documents get null values in the columns of the product line, as an outer
            // join would leave them, rather than empty strings or zeros.
            const bool lineless = line.product.isEmpty();
            // Splits the packed supplier: with "0001A", left(4) gives "0001" and mid(4) gives "A".
            rows.add({line.supplier.left(4),
                      "Prov " + line.supplier.mid(4),
                      line.document,
                      "p",
                      line.total,
                      line.balance,
                      day,
                      day,
                      day,
                      day,
                      day,
                      line.entryType,
                      line.entry,
                      lineless ? Value() : Value(QString::number(++key)),
                      lineless ? Value() : Value(line.product),
                      lineless ? Value() : Value("Desc " + line.product),
                      lineless ? Value() : Value(line.unit),
                      lineless ? Value() : Value(line.quantity),
                      lineless ? Value() : Value(line.price),
                      lineless ? Value() : Value(line.tax),
                      lineless ? Value() : Value("1-01"),
                      "1-0101",
                      "Ana Arias",
                      line.documentTax,
                      line.origin,
                      "R-1",
                      "ADM",
                      "Tienda",
                      line.comment,
                      lineless ? Value() : Value("Gasto " + line.product)});
        }
        return rows;
    }
    /// The text of column A of each row up to that one, empty rows included.
    static QStringList firstColumn(const Worksheet& sheet, int rows) {
        QStringList texts;
        // Sheet rows and columns count from 1, while the list counts from 0. So mid(6) on the
        // result starts at row 7, the headings row of several layouts.
        for (int row = 1; row <= rows; ++row)
            texts += sheet.value(row, 1).text();
        return texts;
    }
};

// The input starts with supplier 0002, yet 0001 must come first. Within 0001, F-9 stays ahead of
// F-1, which shows that documents are not sorted again. The padded "0002 ", "F-7 " and "12 " must
// come out trimmed, and the statuses in capitals.
TEST_F(PurchaseWorkbook, BalancesBySupplierWithFormulaSubtotalsAndAValueTotal) {
    const QStringList columns{"ccodprovee", "ccompania",  "cnumcedula", "cnumdocume", "cstatdocum",
                              "nmontotota", "nsaldodocu", "dfechainic", "dfechafina", "dfechapago",
                              "dfechaulti", "ctipasient", "cnumasient"};
    const QDateTime day(QDate(2026, 11, 3), QTime(10, 30));
    // In the order of the documents' dates: the suppliers are gathered by code, each keeping its documents' order.
    const Table rows(
        columns, {{"0002 ", "Beta ", "3-101", "F-7 ", "p", Decimal(50), Decimal(20), day, day, day, day, "CXP ", "12 "},
                  {"0001", "Alfa", "1-01", "F-9", "v", Decimal(100), Decimal(0), day, day, day, day, "CXP", "13"},
                  {"0001", "Alfa", "1-01", "F-1", "p", Decimal(30), Decimal(30), day, day, day, day, "CXP", "14"}});
    const Workbook workbook = written("cpredocumE", rows);
    const Worksheet& sheet = workbook.sheet();
    // Subtotals for 0001 are 100 + 30 = 130 and 0 + 30 = 30, for 0002 they are 50 and 20, and the
    // general total is 180 and 50. The entry column joins type and number, so "CXP " and "12 "
    // give "CXP-12".
    EXPECT_THAT(
        sheet.lines(),
        ElementsAre(company(), "Núcleo de Cuentas por Pagar", "Saldos Actuales de Provedores", "Detalle de Saldos",
                    " Documento | Estado | Monto        |    Saldo     |Inicio|Cancelacion|Fec Ultimo Pago|Fec "
                    "Prox Pago|Asiento #",
                    "0001|Alfa|1-01", "F-9|V|100|0|03/11/2026|03/11/2026|03/11/2026|03/11/2026|CXP-13",
                    "F-1|P|30|30|03/11/2026|03/11/2026|03/11/2026|03/11/2026|CXP-14", "Saldo del Cliente||130|30",
                    "0002|Beta|3-101", "F-7|P|50|20|03/11/2026|03/11/2026|03/11/2026|03/11/2026|CXP-12",
                    "Saldo del Cliente||50|20", "Total General||180|50"));
    // An empty row under each supplier's line and before the next one, two before the general total.
    EXPECT_THAT(firstColumn(sheet, 20).mid(6),
                ElementsAre(" Documento ", "0001", "", "F-9", "F-1", "Saldo del Cliente", "", "0002", "", "F-7",
                            "Saldo del Cliente", "", "", "Total General"));
    // The subtotals are sums over the supplier's own rows; the general total is a value.
    EXPECT_EQ(sheet.value(12, 3).number(), Decimal(130));
    EXPECT_FALSE(sheet.value(20, 3).isNull());
    // Row 1 holds the company name, in the largest type checked here; row 8 is the first
    // supplier's line, row 10 its first document and row 12 its subtotal.
    EXPECT_EQ(sheet.styleAt(1, 1).size, 20);
    EXPECT_EQ(sheet.styleAt(1, 1).colour, 0x0000FFu);
    EXPECT_EQ(sheet.styleAt(8, 2).colour, 0x0000FFu);
    EXPECT_EQ(sheet.styleAt(12, 3).numberFormat, "#,##0.00");
    // The text format keeps a document number as typed, so that a spreadsheet does not turn one
    // made of digits into a number.
    EXPECT_EQ(sheet.styleAt(10, 1).numberFormat, "@");
    // The dates day first, as the balances give them.
    EXPECT_EQ(sheet.styleAt(10, 5).numberFormat, "dd/mm/yyyy");
}

// With no suppliers there are no blocks to push the total down, so it lands two rows under the
// headings of row 7, with zeros instead of empty cells.
TEST_F(PurchaseWorkbook, AnEmptyBalanceGivesItsTotalOnRowNine) {
    const Table rows({"ccodprovee", "ccompania", "cnumcedula", "nmontotota", "nsaldodocu"});
    const QStringList lines = written("cpredocumS", rows).sheet().lines();
    EXPECT_EQ(lines.last(), "Total General||0|0");
    EXPECT_EQ(firstColumn(written("cpredocumS", rows).sheet(), 9).last(), "Total General");
}

// "N" gives Nacional, while the blank and "S" both give Extranjero: a supplier with no kind
// recorded counts as foreign.
TEST_F(PurchaseWorkbook, SupplierTypesWithTheirKind) {
    const Table rows(
        {"ccodprovee", "ccompania", "cchkextran", "nmontotota"},
        {{"0001 ", "Alfa", "N", Decimal(10)}, {"0002", "Beta", "", Decimal(5)}, {"0003", "Gama", "S", Decimal(1)}});
    const Workbook workbook = written("cpredocum6", rows);
    const Worksheet& sheet = workbook.sheet();
    const QStringList lines = sheet.lines();
    // The leading bars are empty cells: the company stands in column C and the next two titles in
    // column D, unlike the balances, which start in column A.
    EXPECT_EQ(lines[0], "||" + company());
    EXPECT_EQ(lines[1], "|||Núcleo de Cuentas por Pagar");
    EXPECT_EQ(lines[2], "|||" + session.workDate().toString("dd/MM/yyyy"));
    EXPECT_THAT(lines.mid(3), ElementsAre("Saldos Actuales de Provedores", "Detalle de Saldos",
                                          "Código de Proveedor|Nombre del Proveedor|Tipo de Proveedor|Saldo a la "
                                          "fecha de generación",
                                          "0001|Alfa|Nacional|10", "0002|Beta|Extranjero|5", "0003|Gama|Extranjero|1"));
    EXPECT_EQ(sheet.styleAt(8, 4).colour, 0x0000FFu);
    // One notice per row written, as a rounded share of the three rows: 1/3 is 33, 2/3 is 67 and
    // 3/3 is 100.
    EXPECT_THAT(user.notices, ElementsAre("Creando archivo adjunto...33 %", "Creando archivo adjunto...67 %",
                                          "Creando archivo adjunto...100 %"));
}

// The cost column is worked out from quantity and unit cost: 3 x 2 = 6 and 1 x 4 = 4, which add up
// to 10. The product code "P1 " keeps its trailing space here, whereas the supplier sheets trim
// their codes.
TEST_F(PurchaseWorkbook, ProductLinesAndTheirTotalCost) {
    const Table rows({"cnumdocume", "dfechdocum", "cnumasient", "cnumproduc", "cnomproduc", "cdesccateg", "cdescfuent",
                      "cdescdepto", "cnombcorto", "ncantidad", "npreciouni"},
                     {{"F-1", QDateTime(QDate(2026, 11, 4), QTime()), "14", "P1 ", "Tornillo", "Ferr", "Local",
                       "Bodega", "UN", Decimal(3), Decimal(2)},
                      {"F-2", QDateTime(QDate(2026, 11, 5), QTime()), "15", "P2", "Clavo", "Ferr", "Local", "Bodega",
                       "UN", Decimal(1), Decimal(4)}});
    const QStringList lines = written("inredepfuen", rows).sheet().lines();
    EXPECT_EQ(lines[0], company());
    EXPECT_EQ(lines[1], "||||Preparado por: " + session.vpbc_nomusuario);
    EXPECT_EQ(lines[2], "||Reporte de Inventarios");
    EXPECT_THAT(lines.mid(3),
                ElementsAre("Factura|Fecha|Asiento|Cod Producto|Localizacion|Familia|Fuente|Depto|Unid "
                            "Medida|Unidades|Costo/Unit|Costo/Total",
                            "F-1|04/11/2026|14|P1 |Tornillo|Ferr|Local|Bodega|UN|3|2|6",
                            "F-2|05/11/2026|15|P2|Clavo|Ferr|Local|Bodega|UN|1|4|4", "||||||||||Total|10"));
    // Ten empty cells precede the label, so it stands in column 11, under the unit cost, with the
    // sum beside it in column 12.
    EXPECT_EQ(written("inredepfuen", rows).sheet().value(12, 11).text(), "Total");
}

// The rows arrive as departments 20, 10, 20 and must be gathered by code, with P2 still ahead of
// P3 inside 20.
TEST_F(PurchaseWorkbook, ProductsPerDepartmentWithoutAGapBetweenThem) {
    const Table rows(
        {"cnumproduc", "cnomproduc", "cdesccateg", "cnombcorto", "ccodigodep", "cdescdepto", "ncantidad", "npreciouni"},
        {{"P2", "Clavo", "Ferr", "UN", "20", "Taller", Decimal(2), Decimal(3)},
         {"P1", "Tornillo", "Ferr", "UN", "10", "Bodega", Decimal(1), Decimal(5)},
         {"P3", "Perno", "Ferr", "UN", "20", "Taller", Decimal(4), Decimal(1)}});
    const Workbook workbook = written("inredepfue2", rows);
    const QStringList lines = workbook.sheet().lines();
    // Kept in one string because the headings are repeated under each department's line.
    const QString titles = "Código|Productos|Familia|Cantidad|Precio de Costo|Costo Total|Unidad de Medida";
    // A department's closing row adds quantity and total cost but leaves the unit cost empty: 2 +
    // 4 = 6 units and 6 + 4 = 10 for department 20. No general total follows the last department.
    EXPECT_THAT(lines.mid(3), ElementsAre("Departamento:10Bodega", titles, "P1|Tornillo|Ferr|1|5|5|UN", "|||1||5",
                                          "Departamento:20Taller", titles, "P2|Clavo|Ferr|2|3|6|UN",
                                          "P3|Perno|Ferr|4|1|4|UN", "|||6||10"));
    // The empty text after P1 is not a gap but the department's total row, whose column A is
    // empty; department 20 starts in the very next row.
    EXPECT_THAT(firstColumn(workbook.sheet(), 14).mid(4),
                ElementsAre("Departamento:10Bodega", "", "Código", "P1", "", "Departamento:20Taller", "", "Código",
                            "P2", "P3"));
}

TEST_F(PurchaseWorkbook, TheBankPaysOnlyWhatIsStillOwed) {
    const QStringList columns{"ccodprovee", "ccompania",  "cnumdocume", "cstatdocum",
                              "nsaldodocu", "ccodmoneda", "dfechapago", "dfechainic"};
    const QDateTime paid(QDate(2026, 12, 5), QTime(9, 0));
    const QDateTime started(QDate(2026, 11, 3), QTime());
    // Two of the five rows may survive. F-8 drops out with status "N", F-6 with a zero balance and
    // F-5 with a negative one. F-9 has no payment date and still has to be listed, with that cell
    // empty.
    const Table rows(columns, {{"0002", "Beta", "F-7", "P", *Decimal::parse(u"1234.5"), "002", paid, started},
                               {"0001", "Alfa", "F-9", "P", Decimal(30), "001", Value(), started},
                               {"0001", "Alfa", "F-8", "N", Decimal(40), "001", paid, started},
                               {"0001", "Alfa", "F-6", "P", Decimal(0), "001", paid, started},
                               {"0003", "Gama", "F-5", "P", Decimal(-2), "002", paid, started}});
    const Workbook workbook = written(paganetSheet, rows);
    const Worksheet& sheet = workbook.sheet();
    // Suppliers come in code order from row 9, and row 11 is empty because this layout has no
    // total row.
    EXPECT_THAT(firstColumn(sheet, 11).mid(6), ElementsAre(" Código del Beneficiario ", "", "0001", "0002", ""));
    // The currency codes turn into "COL" for 001 and "USD" for 002, and the amount is the
    // outstanding balance, since these rows carry no document total.
    EXPECT_THAT(sheet.lines().mid(4),
                ElementsAre(" Código del Beneficiario | Compañía | Número de Factura | Monto        |    Moneda     "
                            "|Fecha de Pago|Fecha de Factura|Referencia",
                            "0001|Alfa|F-9|30|COL||03/11/2026", "0002|Beta|F-7|1234.5|USD|05/12/2026|03/11/2026"));
    // Two decimals without a thousands separator, and the dates as eight digits.
    EXPECT_EQ(sheet.styleAt(10, 4).numberFormat, "0.00");
    EXPECT_EQ(sheet.styleAt(10, 6).numberFormat, "yyyymmdd;@");
    // Without rows, the titles and headings alone.
    EXPECT_EQ(written(paganetSheet, Table(columns)).sheet().lines().size(), 5);
    // The second half runs the report itself, to tie the layout to the options that select it.
    PurchaseOptions options{.currency = "001"};
    options.workbook = true;
    options.paganet = true;
    const std::vector<PurchaseOutput> outputs = purchaseReport(session, options);
    // Fatal, because front() on an empty vector is undefined behaviour.
    ASSERT_FALSE(outputs.empty());
    EXPECT_EQ(outputs.front().report.layout, paganetSheet);
    EXPECT_TRUE(outputs.front().workbook);
    // The rows above were made by hand, so they prove nothing about the query. This checks that
    // the real report delivers the columns the sheet was tested with.
    for (const QString& column : columns)
        EXPECT_TRUE(outputs.front().report.rows.has(column)) << column.toStdString();
}

// The workbook flag works the other way round from the other tests: left off, the product lines
// give a workbook followed by a printed report; switched on, a single output remains and it is not
// a workbook.
TEST_F(PurchaseWorkbook, TheProductLinesWorkbookOnlyWhileTheBoxIsUnticked) {
    PurchaseOptions options{.currency = "001"};
    options.departmentsAndSources = true;
    options.productLines = true;
    std::vector<PurchaseOutput> outputs = purchaseReport(session, options);
    // The size is asserted before indexing, so a missing output stops the test instead of reading
    // past the end.
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_TRUE(outputs[0].workbook);
    EXPECT_FALSE(outputs[1].workbook);
    EXPECT_EQ(outputs[1].report.layout, "inredepfuen");
    options.workbook = true;
    outputs = purchaseReport(session, options);
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_FALSE(outputs[0].workbook);
    // A layout without a sheet of its own writes nothing here.
    Workbook workbook;
    // A false result is how the writer tells its caller that the layout is not one of its own.
    EXPECT_FALSE(writePurchaseWorkbook(session, {.layout = "cpredocum3"}, workbook));
}

TEST_F(PurchaseWorkbook, DetailedBalancesInBlocksOfEachDocumentWithTheirLines) {
    // As the dispatch leaves them: each document's total on its first row; "12" and "123" are two documents.
    const Table rows =
        detailRows({{"0002B", "9", Decimal(40), Decimal(40)},
                    {"0001A", "123", Decimal(300), Decimal(100), "P1", "5", Decimal(2), Decimal(200), Decimal(26)},
                    {"0001A", "123", Decimal(0), Decimal(0), "P2", "UN", Decimal(1), Decimal(50)},
                    {"0001A", "12", Decimal(100), Decimal(10), "P3", "0001", Decimal(4), Decimal(80), Decimal(20)}});
    // Suppliers are ordered by code and documents by number as text, so "12" precedes "123"
    // although it was given last. Grouping has to compare whole numbers, as one is the beginning
    // of the other.
    const Workbook workbook = written(detailedBalanceSheet, rows);
    const Worksheet& sheet = workbook.sheet();
    const QString titles =
        "Documento|Estado|Monto|Saldo|Inicio|Cancelación|Fec Último Pago|Fec Prox Pago|Asiento #|Producto|"
        "Descripción|Medida|Cantidad|Precio|Cuenta Contable";
    const QString dates = "03/11/2026|03/11/2026|03/11/2026|03/11/2026|CXP-7";
    // The price shown includes the line's tax: 80 + 20 = 100, 200 + 26 = 226 and 50 + 0 = 50.
    // Units are filled with zeros to four characters, so "5" gives "0005" and "UN" gives "00UN".
    // Supplier 0001 adds up to 300 + 0 + 100 = 400 with a balance of 110; with the 40 of 0002 that
    // makes 440 and 150.
    EXPECT_THAT(sheet.lines(),
                ElementsAre(company(), "Núcleo de Cuentas por Pagar", "Saldos Actuales de Provedores",
                            "Detalle de Saldos", "PROVEEDOR: 0001|COMPAÑÍA: Prov A", titles,
                            "12|P|100|10|" + dates + "|P3|Desc P3|0001|4|100|1-01", titles,
                            "123|P|300|100|" + dates + "|P1|Desc P1|0005|2|226|1-01",
                            "123|P|0|0|" + dates + "|P2|Desc P2|00UN|1|50|1-01", "Monto Total del Proveedor|400",
                            "Saldo Total del Proveedor|110", "PROVEEDOR: 0002|COMPAÑÍA: Prov B", titles,
                            "9|P|40|40|" + dates, "Monto Total del Proveedor|40", "Saldo Total del Proveedor|40",
                            "Total General|440", "Saldo General|150"));
    // The titles, an empty row under each supplier's line, two after each block, one before the next supplier and
    // three before the general totals.
    EXPECT_THAT(firstColumn(sheet, 33).mid(3),
                ElementsAre("", "Detalle de Saldos", "", "PROVEEDOR: 0001", "", "Documento", "12", "", "", "Documento",
                            "123", "123", "", "", "Monto Total del Proveedor", "Saldo Total del Proveedor", "",
                            "PROVEEDOR: 0002", "", "Documento", "9", "", "", "Monto Total del Proveedor",
                            "Saldo Total del Proveedor", "", "", "", "Total General", "Saldo General"));
    EXPECT_EQ(sheet.styleAt(10, 5).numberFormat, "dd/mm/yyyy");
    // Column 12 is the unit of measure; as text it keeps the leading zeros that a number would
    // lose.
    EXPECT_EQ(sheet.styleAt(10, 12).numberFormat, "@");
    EXPECT_EQ(sheet.styleAt(7, 1).colour, 0x0000FFu);
    EXPECT_TRUE(sheet.styleAt(9, 1).bold);
    EXPECT_EQ(sheet.value(32, 2).number(), Decimal(440));
    // The general total is a stored value, so no formula may stand in the cell.
    EXPECT_TRUE(sheet.formulaAt(32, 2).isEmpty());
    // Without rows, the titles and the two general totals, in rows 9 and 10.
    const Workbook empty = written(detailedBalanceSheet, detailRows({}));
    EXPECT_THAT(firstColumn(empty.sheet(), 10).mid(8), ElementsAre("Total General", "Saldo General"));
}

TEST_F(PurchaseWorkbook, TheDetailedBalancesOfTheInstallationsThatChangeThem) {
    // Document 12 has two lines under journal entries 7 and 8, and document 14 has one under entry
    // 9. That gives two blocks when grouping by document and three when grouping by entry. The
    // last figure of each line is the tax of its whole document.
    const std::vector<Line> lines{
        {"0001A", "12", Decimal(113), Decimal(113), "P1", "1", Decimal(1), Decimal(100), Decimal(13), "7", Decimal(13)},
        {"0001A", "12", Decimal(0), Decimal(0), "P2", "1", Decimal(1), Decimal(10), Decimal(0), "8", Decimal(13)},
        {"0001A", "14", Decimal(113), Decimal(0), "P3", "1", Decimal(1), Decimal(100), Decimal(13), "9", Decimal(13)}};
    // What differs between installations: the headings, how the first document row starts, and the
    // totals that close a supplier.
    struct Case {
        QString installation;
        QString headings;
        QString firstLine;
        QStringList supplierTotals;
    };
    const Case cases[] = {
        {"0379",
         "Id Asociado|Nombre Asociado|Documento|Estado|Monto|Saldo|Inicio|Cancelación|Fec Último Pago|Fec Prox "
         "Pago|Asiento #|Producto|Descripción|Medida|Cantidad|Precio|Cuenta Contable",
         "1-0101|Ana Arias|12|P|113|113",
         {"Monto Total del Proveedor|226", "Saldo Total del Proveedor|113"}},
        // The line's tax, and the documents' tax counted once each.
        {"E048",
         "Documento|Estado|Monto|Saldo|Inicio|Cancelación|Fec Último Pago|Fec Prox Pago|Asiento #|Producto|"
         "Descripción|Medida|Cantidad|Precio|Impuesto|Cuenta Contable",
         "12|P|113|113",
         {"Monto Total del Proveedor|226", "Saldo Total del Proveedor|113", "Impuesto Total del Proveedor|26"}},
        // A block for each journal entry of a document, none of its lines left out.
        {"0011",
         "Documento|Estado|Monto|Saldo|Inicio|Cancelación|Fec Último Pago|Fec Prox Pago|Asiento #|Producto|"
         "Descripción|Medida|Cantidad|Precio|Cuenta Contable",
         "12|P|113|113",
         {"Monto Total del Proveedor|226", "Saldo Total del Proveedor|113"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.installation.toStdString());
        // Has to come before the sheet is written, since the same rows and layout give different
        // columns per installation.
        atInstallation(each.installation);
        const QStringList sheet = written(detailedBalanceSheet, detailRows(lines)).sheet().lines();
        // Among the non-empty lines, index 5 is the headings of the first block, after four titles
        // and the supplier's line, and index 6 is its first row.
        EXPECT_EQ(sheet[5], each.headings);
        EXPECT_TRUE(sheet[6].startsWith(each.firstLine)) << sheet[6].toStdString();
        // The filter matches part of a line, so a tax total appearing where it does not belong
        // fails the comparison. For E048 the tax is 13 for document 12, although two rows carry
        // it, plus 13 for document 14, which makes 26.
        EXPECT_EQ(sheet.filter("Total del Proveedor"), each.supplierTotals);
        // The headings open each block, so counting them counts the blocks: three by journal
        // entry, two by document.
        EXPECT_EQ(sheet.count(each.headings), each.installation == "0011" ? 3 : 2);
    }
    atInstallation("E048");
    // Held by value, because the workbook it comes from is a temporary that is gone when the
    // statement ends.
    const Worksheet sheet = written(detailedBalanceSheet, detailRows(lines)).sheet();
    // The tax takes column 15, right after the price, and moves the account to column 16.
    EXPECT_EQ(sheet.value(10, 15).number(), Decimal(13));
    EXPECT_EQ(sheet.styleAt(10, 15).numberFormat, "@");
    EXPECT_EQ(sheet.value(10, 16).text(), "1-01");
}

// Both lines belong to one supplier and differ in origin. The invoiced one shows its line's price
// plus tax, 100 + 13 = 113, as amount and balance in place of the document's 500. The credit keeps
// its 700 and 200, and shows its comment instead of the product's description.
TEST_F(PurchaseWorkbook, TheSpecialFormatShowsTheOriginAndTheInvoicedLinesOwnPrice) {
    std::vector<Line> lines{
        {"0001A", "F-1", Decimal(500), Decimal(500), "P1", "3", Decimal(2), Decimal(100), Decimal(13)},
        {"0001A", "C-1", Decimal(700), Decimal(200), "P2", "1", Decimal(1), Decimal(700)}};
    // The trailing space checks trimming: the entry has to read "FAC-7".
    lines[0].entryType = "FAC ";
    lines[0].origin = "FACTURACION";
    lines[1].origin = "CREDITOS";
    lines[1].comment = "Préstamo de vivienda";
    const Workbook workbook = written(specialDetailSheet, detailRows(lines));
    const Worksheet& sheet = workbook.sheet();
    const QStringList texts = sheet.lines();
    EXPECT_EQ(texts[5], "Nombre del proveedor|Origen de la transacción|Documento origen|Usuario que genera el "
                        "movimiento|Tienda|Identificación asociado|Nombre asociado|Documento|Estado|Monto|Saldo|"
                        "Inicio|Cancelación|Fec Último Pago|Fec Prox Pago|Asiento #|Producto|Descripción|Medida|"
                        "Cantidad|Precio|Cuenta Contable");
    // C-1 sorts ahead of F-1, so the second line given comes out first. Index 7 holds the headings
    // of the next block, and F-1 follows at index 8.
    EXPECT_EQ(texts[6], "Prov A|CREDITOS|R-1|ADM|Tienda|1-0101|Ana "
                        "Arias|C-1|P|700|200|03/11/2026|03/11/2026|03/11/2026|03/11/2026|CXP-7|P2|Préstamo de "
                        "vivienda|0001|1|700|1-01");
    EXPECT_EQ(texts[8], "Prov A|FACTURACION|R-1|ADM|Tienda|1-0101|Ana "
                        "Arias|F-1|P|113|113|03/11/2026|03/11/2026|03/11/2026|03/11/2026|FAC-7|P1|Desc "
                        "P1|0003|2|113|1-01");
    // The supplier's totals still add the documents' own.
    EXPECT_THAT(texts.filter("Total del Proveedor"),
                ElementsAre("Monto Total del Proveedor|1200", "Saldo Total del Proveedor|700"));
    EXPECT_EQ(sheet.styleAt(7, 1).colour, 0x0000FAu);
}

TEST_F(PurchaseWorkbook, TheDatedDetailHeadsItsSheetWithTheFirstRangeFilteredOn) {
    PurchaseOptions options{.currency = "001"};
    options.detailed = true;
    options.workbook = true;
    // Two ranges are on at once, and the heading has room for one. The document date has to win
    // over the start date, even though it is set second.
    options.startDate = {.on = true, .from = QDate(2026, 1, 1), .to = QDate(2026, 12, 31)};
    options.documentDate = {.on = true, .from = QDate(2026, 11, 1), .to = QDate(2026, 11, 30)};
    atInstallation("0226");
    const std::vector<PurchaseOutput> outputs = purchaseReport(session, options);
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].report.layout, datedDetailSheet);
    EXPECT_FALSE(outputs[0].refusesEmpty);
    // A copy that keeps the values the run stored and replaces the rows alone. The heading's range
    // has to come from those values, as the hand-made rows carry no filter.
    Report report = outputs[0].report;
    report.rows = detailRows({{"0001A", "1", Decimal(5), Decimal(5), "P1", "1", Decimal(1), Decimal(5)}});
    Workbook dated;
    EXPECT_TRUE(writePurchaseWorkbook(session, report, dated));
    const Worksheet& heading = dated.sheet();
    EXPECT_EQ(heading.value(4, 1).text(), "En un rango de fechas del:");
    EXPECT_EQ(heading.value(4, 2).date(), QDate(2026, 11, 1));
    EXPECT_EQ(heading.styleAt(4, 2).numberFormat, "mm/dd/yyyy");
    EXPECT_EQ(heading.value(4, 3).text(), "hasta:");
    EXPECT_EQ(heading.value(4, 4).date(), QDate(2026, 11, 30));
    EXPECT_EQ(heading.styleAt(4, 4).numberFormat, "dd/mm/yyyy");
    // The document date comes after the balance as an extra fifth column, which moves the account
    // from column 15 of the ordinary detailed sheet to column 16.
    EXPECT_EQ(heading.value(9, 5).text(), "Fecha documento");
    EXPECT_EQ(heading.value(9, 16).text(), "Cuenta Contable");
    // Without a date filter the row stays empty.
    EXPECT_TRUE(written(datedDetailSheet, detailRows({})).sheet().value(4, 1).isNull());
}

// Name and code order disagree on purpose: Alfa is 0002 and Zeta is 0001, so sorting by code would
// fail. Alfa's documents keep the order given.
TEST_F(PurchaseWorkbook, TheMergedBalancesOrderTheirSuppliersByName) {
    const QStringList columns{"ccodprovee", "ccompania",  "cnumcedula", "cnumdocume", "cstatdocum",
                              "nmontotota", "nsaldodocu", "dfechainic", "dfechafina", "dfechapago",
                              "dfechaulti", "ctipasient", "cnumasient"};
    const QDateTime day(QDate(2026, 11, 3), QTime());
    const Table rows(columns,
                     {{"0001", "Zeta", "1-01", "F-1", "p", Decimal(10), Decimal(10), day, day, day, day, "CXP", "1"},
                      {"0002", "Alfa", "3-101", "F-7", "c", Decimal(50), Decimal(0), day, day, day, day, "CXP", "2"},
                      {"0002", "Alfa", "3-101", "F-8", "p", Decimal(20), Decimal(5), day, day, day, day, "CXP", "3"},
                      {"0002", "Alfa", "3-101", "F-9", "p", Decimal(30), Decimal(30), day, day, day, day, "CXP", "4"}});
    const Workbook workbook = written(mergedBalancesSheet, rows);
    const Worksheet& sheet = workbook.sheet();
    // The supplier's code, name and identification share a single cell here, where the plain
    // balances spread them over three.
    EXPECT_THAT(firstColumn(sheet, 21).mid(6),
                ElementsAre(" Documento ", "0002 Alfa 3-101", "", "F-7", "F-8", "F-9", "Saldo del Cliente", "",
                            "0001 Zeta 1-01", "", "F-1", "Saldo del Cliente", "", "", "Total General"));
    // Formula subtotals over the supplier's rows beside a general total of values.
    EXPECT_EQ(sheet.formulaAt(13, 3), "SUM(C10:C12)");
    // The formula cell also holds its result, 50 + 20 + 30 = 100, so it can be read without
    // recalculating. The range runs over rows 10 to 12, exactly the supplier's documents; a wrong
    // first or last row would change the subtotal.
    EXPECT_EQ(sheet.value(13, 3).number(), Decimal(100));
    EXPECT_EQ(sheet.formulaAt(13, 4), "SUM(D10:D12)");
    EXPECT_TRUE(sheet.formulaAt(21, 3).isEmpty());
    // 100 + 10 = 110 for the amounts, and 35 + 10 = 45 for the balances.
    EXPECT_EQ(sheet.value(21, 3).number(), Decimal(110));
    EXPECT_EQ(sheet.value(21, 4).number(), Decimal(45));
    EXPECT_EQ(sheet.styleAt(10, 2).numberFormat, "@");
    EXPECT_EQ(sheet.value(10, 2).text(), "C");
    // Merged ranges are compared as references: the four title rows across A to E, then each
    // supplier's line across A to C, at rows 8 and 15.
    QStringList merged;
    for (const CellRange& range : sheet.merges())
        merged += range.reference();
    EXPECT_THAT(merged, ElementsAre("A1:E1", "A2:E2", "A3:E3", "A4:E4", "A8:C8", "A15:C15"));
    EXPECT_TRUE(sheet.styleAt(8, 1).middle);
    EXPECT_EQ(sheet.styleAt(8, 1).align, CellStyle::Align::Left);
    EXPECT_EQ(sheet.styleAt(8, 1).colour, 0x0000FAu);
    EXPECT_EQ(sheet.styleAt(1, 1).size, 20);
    // Without rows, the headings in row 7 and the total in row 9.
    EXPECT_THAT(firstColumn(written(mergedBalancesSheet, Table(columns)).sheet(), 9).mid(6),
                ElementsAre(" Documento ", "", "Total General"));
}

TEST_F(PurchaseWorkbook, LinesByExpenseTypeAndByCostCentre) {
    // Supplier 0002 is "Prov A" and 0001 is "Prov Z", so order by name puts 0002 first. Document 7
    // has three lines, 8 has one and 3 has none, which covers a block with several lines, one with
    // a single line and one without.
    const Table rows =
        detailRows({{"0002A", "7", Decimal(100), Decimal(100), "P1", "UN", Decimal(3), Decimal(90), Decimal(10)},
                    {"0002A", "7", Decimal(0), Decimal(0), "P2", "UN", Decimal(1), Decimal(5)},
                    {"0002A", "7", Decimal(0), Decimal(0), "P3", "UN", Decimal(1), Decimal(5)},
                    {"0002A", "8", Decimal(250), Decimal(50), "P4", "KG", Decimal(1), Decimal(250)},
                    {"0001Z", "3", Decimal(40), Decimal(40)}});
    const Workbook workbook = written(expenseTypeSheet, rows);
    const Worksheet& sheet = workbook.sheet();
    // The suppliers by name; each line followed by an empty row; the subtotal in the row after the last line.
    const auto line = [](const QString& product) { return product.leftJustified(15) + "-Desc " + product; };
    EXPECT_THAT(firstColumn(sheet, 28).mid(3),
                ElementsAre("Tipo de Gasto", "", "", " Documento ", " Producto ", "0002", "", "7", line("P1"), "",
                            line("P2"), "", line("P3"), "", "8", line("P4"), "Total Proveedor", "", "0001", "", "3",
                            "Total Proveedor", "", "", "Monto General"));
    EXPECT_EQ(sheet.value(12, 2).text(), "Gasto P1");
    // The line's own amount, 90 + 10 with its tax, goes in column 5, apart from the document's
    // amount in column 3.
    EXPECT_EQ(sheet.value(12, 5).number(), Decimal(100));
    EXPECT_EQ(sheet.value(11, 3).number(), Decimal(100));
    EXPECT_EQ(sheet.styleAt(11, 3).numberFormat, "#,##0.0000");
    // The range spans the product rows too, but they add nothing in column C: 100 from row 11 and
    // 250 from row 18 give 350.
    EXPECT_EQ(sheet.formulaAt(20, 3), "SUM(C11:C19)");
    EXPECT_EQ(sheet.value(20, 3).number(), Decimal(350));
    // A supplier with a single row gets a reference to one cell rather than a range such as
    // C24:C24.
    EXPECT_EQ(sheet.formulaAt(25, 3), "SUM(C24)");
    // The general totals add the suppliers: 350 + 40 = 390, and the balances 100 + 50 + 40 = 190.
    EXPECT_EQ(sheet.value(28, 3).number(), Decimal(390));
    EXPECT_EQ(sheet.value(28, 4).number(), Decimal(190));
    EXPECT_TRUE(sheet.formulaAt(28, 3).isEmpty());
    EXPECT_TRUE(sheet.styleAt(7, 6).bold);
    EXPECT_FALSE(sheet.styleAt(8, 2).bold);
    EXPECT_EQ(sheet.value(7, 6).text(), "Cancelacion");
    EXPECT_EQ(sheet.styleAt(12, 2).numberFormat, "@");
    // The cost centre's own titles, and its description in the general format.
    const Workbook centres = written(costCentreSheet, rows);
    EXPECT_EQ(centres.sheet().value(4, 1).text(), "Tipo de Centro de Costo");
    EXPECT_EQ(centres.sheet().value(7, 6).text(), "Cancelación");
    EXPECT_EQ(centres.sheet().value(7, 7).text(), "Fec Último Pago");
    EXPECT_EQ(centres.sheet().value(8, 2).text(), " Tipo de Centro de Costo");
    EXPECT_TRUE(centres.sheet().styleAt(12, 2).numberFormat.isEmpty());
}

// One options object is changed step by step, so settings made early still hold later; the
// workbook flag stays on to the end.
TEST_F(PurchaseWorkbook, TheRunNamesTheWorkbooksOfItsInstallation) {
    PurchaseOptions options{.currency = "001"};
    options.workbook = true;
    options.detailed = true;
    atInstallation("E048");
    std::vector<PurchaseOutput> outputs = purchaseReport(session, options);
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].report.layout, detailedBalanceSheet);
    // The document's tax has to be in the query's rows, because this installation's sheet adds a
    // tax total per supplier.
    EXPECT_TRUE(outputs[0].report.rows.has("nmontoimpu"));
    options.detailed = false;
    // Without detail this installation gives two workbooks from one run, the merged balances first
    // and the plain ones after them.
    atInstallation("E045");
    outputs = purchaseReport(session, options);
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0].report.layout, mergedBalancesSheet);
    EXPECT_EQ(outputs[1].report.layout, "cpredocumE");
    // Both line reports, the expense type's first, each as a workbook.
    atInstallation("0001");
    options.expenseType = true;
    options.byCostCentre = true;
    outputs = purchaseReport(session, options);
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0].report.layout, expenseTypeSheet);
    EXPECT_EQ(outputs[1].report.layout, costCentreSheet);
    EXPECT_TRUE(outputs[1].workbook);
    EXPECT_TRUE(outputs[1].refusesEmpty);
    // The tax document of the installations that have their own, a supplier chosen alone named for its refusal;
    // by departments and sources every installation's is the standard one.
    options.expenseType = options.byCostCentre = false;
    // Takes effect with the two line reports switched off just above; what is checked from here on
    // is a single output per run.
    options.taxDocument = 1;
    struct Case {
        QString installation;
        bool byDepartment;
        QString layout;
    };
    // 0183 appears twice, with and without departments, to show that the grouping overrides the
    // installation's own layout.
    for (const Case& each : {Case{"0183", false, taxDocumentWithMinimum}, Case{"1530", false, taxDocumentTaxed},
                             Case{"0001", false, taxDocumentSheet}, Case{"0183", true, taxDocumentSheet}}) {
        SCOPED_TRACE(each.installation.toStdString());
        atInstallation(each.installation);
        options.departmentsAndSources = each.byDepartment;
        outputs = purchaseReport(session, options);
        ASSERT_EQ(outputs.size(), 1u);
        EXPECT_EQ(outputs[0].report.layout, each.layout);
        EXPECT_FALSE(outputs[0].refusesEmpty);
    }
    // The loop left the options at its last case, so the installation and the grouping are set
    // again before a supplier is chosen.
    atInstallation("0183");
    options.departmentsAndSources = false;
    options.oneSupplier = true;
    options.supplier = "0001";
    options.supplierName = "Distribuidora La Cosecha S.A.";
    outputs = purchaseReport(session, options);
    ASSERT_EQ(outputs.size(), 1u);
    // The name travels in the report's values, from where a later step can take it for its
    // message.
    EXPECT_EQ(outputs[0].report.values.text("taxOneSupplier"), "Distribuidora La Cosecha S.A.");
}

TEST_F(PurchaseWorkbook, SavedUnderThePathBoxsNameOrShownWithoutAFile) {
    // A document without lines is enough here, as delivery is under test and not the layout.
    const Report report{.layout = detailedBalanceSheet, .rows = detailRows({{"0001A", "1", Decimal(5), Decimal(5)}})};
    const QTemporaryDir folder;
    // With saving off the path is ignored: the workbook goes to the output, where the fixture
    // counts it, and the folder stays empty.
    EXPECT_TRUE(deliverPurchaseWorkbook(session, report, false, folder.filePath("ignored")));
    EXPECT_EQ(output.workbooks.size(), 1u);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(deliverPurchaseWorkbook(session, report, true, folder.filePath("Saldos.xls")));
    // The name from the box is kept but its extension becomes xlsx, and no second file with the
    // old extension may appear.
    EXPECT_THAT(QDir(folder.path()).entryList(QDir::Files), ElementsAre("Saldos.xlsx"));
    // An empty path box takes the print folder and "SaldosExcel".
    given("update geparamgen set crutaimpre = :folder", {{"folder", folder.path() + "/"}});
    EXPECT_TRUE(deliverPurchaseWorkbook(session, report, true, ""));
    // Read back from disk, so the saved file is checked and not just the workbook in memory. Row
    // 10 is the document, and the general total comes at row 18, after two empty rows, the two
    // supplier totals and three more empty rows.
    const Sheet saved = readFirstSheet(folder.filePath("SaldosExcel.xlsx"));
    EXPECT_EQ(saved.cell(7, 1).text(), "PROVEEDOR: 0001");
    EXPECT_EQ(saved.cell(10, 3).number(), Decimal(5));
    EXPECT_EQ(saved.cell(18, 1).text(), "Total General");

    // With no folder kept, the print folder, made as it is missing, and the message names the file there.
    given("update geparamgen set crutaimpre = ''");
    const QString printed = outputFolder(session.settings) + "/SaldosExcel.xlsx";
    // A precondition of the next step: were the folder already there, the delivery would not show
    // that it creates it.
    ASSERT_FALSE(QFileInfo::exists(outputFolder(session.settings)));
    // A box holding just a space has to count as empty, like the "" above.
    EXPECT_TRUE(deliverPurchaseWorkbook(session, report, true, " "));
    EXPECT_EQ(readFirstSheet(printed).cell(7, 1).text(), "PROVEEDOR: 0001");
    EXPECT_EQ(user.told().last(), "Archivo de Excel generado correctamente en la siguiente ruta: \n\n" + printed);
    // Guards the working directory: a file whose name contains this text must not be left there by
    // the deliveries above.
    EXPECT_THAT(QDir::current().entryList({"*didori*"}), IsEmpty());
}

} // namespace
} // namespace nivar
