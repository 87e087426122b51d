/*
 * Checks how a filled-in workbook becomes the counts of a pending sheet. Cells reach importCounts
 * as a Sheet, built in memory by sheetOf or read from a real file by readFirstSheet; the import
 * finds the count column, adds up the rows of each product and writes the totals over the stored
 * counts. A cell that cannot be read refuses the whole file. The stored lines start at 100
 * counted, so a 100 afterwards means that the import left the line alone.
 */
#include "inventory/count_import.h"
#include "inventory/count_posting.h"

#include "support/scenario.h"

#include <QProcess>

namespace nivar {
namespace {

class CountImport : public Scenario {
protected:
    static QString product(int number) { return "00" + QString::number(7441000000000 + number); }

    // Saves products 1 to 3 with stock and count both at 100 and returns the new sheet's number.
    // Each call makes another sheet.
    qint64 pendingSheet() {
        CountSheet sheet{.ccodbodega = "0001", .dfechacrea = QDateTime(QDate(2026, 3, 2), {})};
        for (int number = 1; number <= 3; ++number)
            sheet.lines.push_back({.cnumproduc = product(number), .nexistenci = 100, .nexistfisi = 100});
        return saveNewCount(session, sheet);
    }
    QStringList counts(qint64 sheet) {
        return rows("select cnumproduc, nexistenci, nexistfisi from indetfisic where nconfisico = :n order by 1",
                    {{"n", sheet}});
    }
    /// A workbook written with Python, as a counter fills it in with a spreadsheet.
    QString written(const QString& name, const QString& script) {
        // The path follows the script on the command line, so the script finds it as sys.argv[1].
        // Python's error output goes into the failure message, since a missing module would
        // otherwise show only as an exit code.
        const QString path = company.folder().filePath(name);
        QProcess python;
        python.start("/usr/bin/python3", {"-c", script, path});
        python.waitForFinished(30'000);
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return path;
    }
};

// Turns rows counted from 0 into cells counted from 1, so the first inner vector is row 1, the
// number that the refusals quote. Value() leaves a cell without content.
Sheet sheetOf(const std::vector<std::vector<Value>>& rows) {
    Sheet sheet;
    for (int row = 0; row < int(rows.size()); ++row) {
        for (int column = 0; column < int(rows[row].size()); ++column)
            sheet.set(row + 1, column + 1, rows[row][column]);
    }
    return sheet;
}

// Product 1 gets 60 + 45 = 105 and the text "97.5" is read as a number. The zero leaves product 2
// at 100 instead of setting it to 0, so a product that is out of stock cannot be reported this
// way.
TEST_F(CountImport, TheStandardLayoutSumsRowsAndDropsHeadingsTotalsAndZeros) {
    const qint64 sheet = pendingSheet();
    // Codes without their zeros, a product counted on two rows, one left at zero, a total and an unknown product.
    const Sheet book = sheetOf({{"Código", "Cantidad", "Lote"},
                                {"7441000000001", Decimal(60), Value()},
                                {"7441000000001", Decimal(45), Value()},
                                {"7441000000002", Decimal(0), Value()},
                                {"7441000000003", QString("97.5"), QString("")},
                                {"9999", Decimal(3), Value()},
                                {Value(), QString("205.5"), Value()}});
    importCounts(session, sheet, book, CountImportLayout::Standard);
    EXPECT_THAT(counts(sheet), ElementsAre(product(1) + "|100|105", product(2) + "|100|100", product(3) + "|100|97.5"));
}

// The same count of 90 sits in column 7 of one sheet and column 8 of the other, where column 7
// holds the current stock of 100.
TEST_F(CountImport, TheLocationLayoutTakesTheCountFromHWhenTheCurrentStockIsInG) {
    const std::vector<Value> heading{"Código", "Nombre", "Lote", "Tipo", "Localización", "Unidad"};
    std::vector<Value> withStock = heading;
    withStock.push_back(QString("Existencia actual"));
    withStock.push_back(QString("Existencia física"));
    const Sheet withoutStock = sheetOf({heading, {product(1), "ARROZ", Value(), "A", "", "UND", Decimal(90)}});
    const Sheet withCurrent =
        sheetOf({withStock, {product(1), "ARROZ", Value(), "A", "", "UND", Decimal(100), Decimal(90)}});
    EXPECT_EQ(countedColumn(withoutStock, CountImportLayout::Location), 7);
    EXPECT_EQ(countedColumn(withCurrent, CountImportLayout::Location), 8);
    const std::set<CountedPlace> onSheet{{product(1), ""}};
    EXPECT_EQ(countedQuantities(withoutStock, CountImportLayout::Location, onSheet),
              countedQuantities(withCurrent, CountImportLayout::Location, onSheet));
    // Pins the value itself: the comparison above would also hold if both results were empty.
    // Reading column 7 by mistake would give 100.
    EXPECT_EQ(countedQuantities(withCurrent, CountImportLayout::Location, onSheet).at({product(1), ""}), 90);
}

TEST_F(CountImport, XlsAndXlsxFilesGiveTheSameCounts) {
    // One Python literal feeds both scripts, so the two files differ in format and not in content.
    const QString rows = "[('Codigo', 'Cantidad', 'Lote'), ('7441000000001', 98, ''), ('7441000000002', 101.25, '')]";
    const QString xls = written("conteo.xls", "import sys, xlwt\nbook = xlwt.Workbook()\nsheet = book.add_sheet('H')\n"
                                              "for r, row in enumerate(" +
                                                  rows +
                                                  "):\n    for c, v in enumerate(row): sheet.write(r, c, v)\n"
                                                  "book.save(sys.argv[1])\n");
    const QString xlsx = written("conteo.xlsx", "import sys, openpyxl\nbook = openpyxl.Workbook()\n"
                                                "for row in " +
                                                    rows + ": book.active.append(row)\nbook.save(sys.argv[1])\n");
    // Each file gets a sheet of its own; importing both into one would let the second hide a
    // failure of the first.
    const qint64 first = pendingSheet();
    const qint64 second = pendingSheet();
    importCounts(session, first, readFirstSheet(xls), CountImportLayout::Standard);
    importCounts(session, second, readFirstSheet(xlsx), CountImportLayout::Standard);
    EXPECT_THAT(counts(first),
                ElementsAre(product(1) + "|100|98", product(2) + "|100|101.25", product(3) + "|100|100"));
    EXPECT_EQ(counts(first), counts(second));
}

// The bad quantity stands in row 3, below a valid 60 for product 1 in row 2. Product 1 must stay
// at 100, which shows that no row is written before all have been read.
TEST_F(CountImport, ACellThatDoesNotReadAsItsColumnRefusesTheWholeFile) {
    const qint64 sheet = pendingSheet();
    const QString row3 = "La fila 3, columna B, no se puede importar: ";
    // A refusal quotes text cells and leaves numbers bare, so -50 and "-7" read differently. A
    // comma is not taken as a decimal sign, and the limits are two decimals and eleven whole
    // digits.
    const std::vector<std::pair<Value, QString>> cases{
        {Decimal(-50), row3 + "-50 es negativo."},
        {QString("-7"), row3 + "\"-7\" es negativo."},
        {QString("abc"), row3 + "\"abc\" no es un número."},
        {QString("12,5"), row3 + "\"12,5\" no es un número."},
        {Decimal::parse(u"2.125").value(), row3 + "2.125 tiene más de 2 decimales."},
        {Decimal::parse(u"99999999999999999999").value(),
         row3 + "99999999999999999999 tiene más de 11 cifras enteras."},
    };
    for (const auto& [quantity, refusal] : cases) {
        SCOPED_TRACE(refusal.toStdString());
        // Headings, an unknown product with a quantity that is no number, and a row left blank stay ignored.
        const Sheet book = sheetOf({{"Código", "Cantidad", "Lote"},
                                    {"7441000000001", Decimal(60), Value()},
                                    {"7441000000002", quantity, Value()},
                                    {"9999", QString("abc"), Value()},
                                    {"7441000000003", Value(), Value()}});
        EXPECT_EQ(refusalOf([&] { importCounts(session, sheet, book, CountImportLayout::Standard); }), refusal);
        EXPECT_THAT(counts(sheet),
                    ElementsAre(product(1) + "|100|100", product(2) + "|100|100", product(3) + "|100|100"));
    }
    // Each cell fits with its eleven digits, but the sum, 120000000000, has twelve. The message
    // names row 2, where the running total goes over the limit.
    const Sheet sums = sheetOf(
        {{product(1), Decimal::parse(u"60000000000").value()}, {product(1), Decimal::parse(u"60000000000").value()}});
    EXPECT_EQ(refusalOf([&] { importCounts(session, sheet, sums, CountImportLayout::Standard); }),
              "La fila 2 lleva la cantidad contada del producto " + product(1) + " a más de 11 cifras enteras.");
    // A code typed as a number is padded as its text is.
    importCounts(session, sheet, sheetOf({{Decimal(7441000000001), Decimal(5)}}), CountImportLayout::Standard);
    // The refused files left nothing behind that gets in the way of a good one: the same sheet now
    // takes 5 for product 1.
    EXPECT_THAT(counts(sheet), ElementsAre(product(1) + "|100|5", product(2) + "|100|100", product(3) + "|100|100"));
}

// The sheet is deleted between being chosen and being imported into, and the import has to notice
// this for itself.
TEST_F(CountImport, ASheetProcessedOrDeletedMeanwhileGetsNothing) {
    const qint64 sheet = pendingSheet();
    deleteCount(session, sheet);
    EXPECT_EQ(refusalOf([&] {
                  importCounts(session, sheet, sheetOf({{product(1), Decimal(5)}}), CountImportLayout::Standard);
              }),
              "El inventario físico ya fue procesado o eliminado.");
}

TEST_F(CountImport, AFailureKeepsNothing) {
    const qint64 sheet = pendingSheet();
    const Sheet book = sheetOf({{product(1), Decimal(5)}, {product(2), Decimal(6)}});
    // The action is repeated under failures by sweepFailures and must end in a complete import, so
    // both counts are expected together, with product 3 untouched.
    sweepFailures([&] { importCounts(session, sheet, book, CountImportLayout::Standard); });
    EXPECT_THAT(counts(sheet), ElementsAre(product(1) + "|100|5", product(2) + "|100|6", product(3) + "|100|100"));
}

} // namespace
} // namespace nivar
