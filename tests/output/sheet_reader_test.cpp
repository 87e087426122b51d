/*
 * Tests the path from a workbook on disk to typed import values. Python scripts write the files,
 * readFirstSheet turns the first sheet into cells counted from one, and readColumns applies a rule
 * per column to give rows or a Refusal that names the cell. Reads that must be refused by the file
 * reader run through refusalInChild, which gives back the refusal's text, or "finished" when
 * nothing was refused. The column rules are tested on sheets built in memory as well as on one
 * file written part by part.
 */
#include "output/sheet_reader.h"

#include "base/refusal.h"
#include "support/child_process.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nivar {
namespace {

/// Writes a workbook with Python, as the people who fill in count sheets and requisitions do with a spreadsheet.
QString written(const QTemporaryDir& folder, const QString& name, const QString& script) {
    // The path is the script's sys.argv[1]. A script that fails is only recorded as a failure
    // here: the path is returned all the same, so the reader may then report a second failure for
    // the same cause.
    const QString path = folder.filePath(name);
    QProcess python;
    python.start("/usr/bin/python3", {"-c", script, path});
    // The exit code means something only once the process has ended, so the wait comes first. It
    // gives up after 30 seconds.
    python.waitForFinished(30'000);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return path;
}

/// The cells of both kinds of file: a heading of texts, a code kept as text with its zeros, a whole and a decimal
/// quantity, a date, an empty cell and a cell far out.
constexpr auto openpyxlSheet = R"(
import sys, datetime, openpyxl
book = openpyxl.Workbook()
first = book.active
first.title = "Conteo"
first.append(["Código", "Descripción", "Cantidad", "Fecha"])
first.append(["007441000000001", "ARROZ ÑANDÚ 1 KG", 12, datetime.datetime(2026, 12, 28, 14, 30)])
first.append(["007441000000002", None, 2.75, None])
first["F9"] = "lejos"
book.create_sheet("Otra")["A1"] = "no se lee"
book.save(sys.argv[1])
)";

// This is the same sheet as the one above, in the older format. Rows and columns count from zero
// here, so write(8, 5) is the cell F9. The date needs its number format, because an .xls file
// stores a date as a plain number and only the format tells the two apart.
constexpr auto xlwtSheet = R"(
import sys, datetime, xlwt
book = xlwt.Workbook(encoding="utf-8")
first = book.add_sheet("Conteo")
for column, text in enumerate(["Código", "Descripción", "Cantidad", "Fecha"]):
    first.write(0, column, text)
first.write(1, 0, "007441000000001")
first.write(1, 1, "ARROZ ÑANDÚ 1 KG")
first.write(1, 2, 12)
first.write(1, 3, datetime.datetime(2026, 12, 28, 14, 30), xlwt.easyxf(num_format_str="DD/MM/YYYY HH:MM"))
first.write(2, 0, "007441000000002")
first.write(2, 2, 2.75)
first.write(8, 5, "lejos")
book.add_sheet("Otra").write(0, 0, "no se lee")
book.save(sys.argv[1])
)";

// One set of expectations serves both formats, so a difference in types between the two readers
// shows up as a failure in only one of the traces.
TEST(SheetReader, BothKindsOfWorkbookGiveTheSameTypedCells) {
    const QTemporaryDir folder;
    for (const QString& path :
         {written(folder, "conteo.xlsx", openpyxlSheet), written(folder, "conteo.xls", xlwtSheet)}) {
        SCOPED_TRACE(path.toStdString());
        const Sheet sheet = readFirstSheet(path);
        // The lone cell F9 sets the extent: 9 rows by 6 columns, though nothing else is stored
        // below row 3. The second sheet adds nothing to it.
        EXPECT_EQ(sheet.rowCount(), 9);
        EXPECT_EQ(sheet.columnCount(), 6);
        EXPECT_EQ(sheet.cell(1, 1).text(), "Código");
        // The code must come back as text. Read as a number it would lose its two leading zeros
        // and no longer match the product.
        EXPECT_EQ(sheet.cell(2, 1).text(), "007441000000001");
        EXPECT_EQ(sheet.cell(2, 2).text(), "ARROZ ÑANDÚ 1 KG");
        EXPECT_EQ(sheet.cell(2, 3).number(), 12);
        EXPECT_EQ(sheet.cell(3, 3).number(), Decimal::parse(u"2.75"));
        EXPECT_EQ(sheet.cell(2, 4).dateTime(), QDateTime(QDate(2026, 12, 28), QTime(14, 30)));
        // A cell that was never written is null, not an empty text or a zero, even when it lies
        // inside the extent.
        EXPECT_TRUE(sheet.cell(3, 2).isNull());
        EXPECT_TRUE(sheet.cell(3, 4).isNull());
        EXPECT_EQ(sheet.cell(9, 6).text(), "lejos");
        // Positions outside the sheet are null too, both past the last row and at zero, which is
        // before the first cell. A caller can therefore probe a cell without checking the extent
        // first.
        EXPECT_TRUE(sheet.cell(10, 1).isNull());
        EXPECT_TRUE(sheet.cell(0, 0).isNull());
    }
}

TEST(SheetReader, AMissingFileIsRefusedWithItsPath) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("no-existe.xls");
    // The message carries the whole path, so whoever chose the file can see which one was not
    // found.
    EXPECT_EQ(refusalInChild(256, [&] { readFirstSheet(path); }), "No fue posible leer el archivo " + path + ".");
}

/// Workbooks written by hand, each wrong in one way, in the folder given. The package's parts are the least that a
/// reader needs; the sheet's XML is given per file.
constexpr auto hostileFiles = R"(
import os, sys, zipfile, xlwt
folder = sys.argv[1]
workbook = '<workbook xmlns:r="r"><sheets><sheet name="H" r:id="rId1"/></sheets></workbook>'
relations = '<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>'
def package(name, sheet=None, chunks=None):
    with zipfile.ZipFile(os.path.join(folder, name), 'w', zipfile.ZIP_DEFLATED) as book:
        book.writestr('xl/workbook.xml', workbook)
        book.writestr('xl/_rels/workbook.xml.rels', relations)
        if chunks is None:
            book.writestr('xl/worksheets/sheet1.xml', sheet)
        else:
            with book.open('xl/worksheets/sheet1.xml', 'w', force_zip64=True) as part:
                for chunk in chunks():
                    part.write(chunk)
def cell(at):
    return '<c r="%s" t="inlineStr"><is><t>x</t></is></c>' % at
def sheet(rows):
    return '<worksheet><sheetData>%s</sheetData></worksheet>' % rows
package('fila.xlsx', sheet('<row r="150000000">%s</row>' % cell('A150000000')))
package('columna.xlsx', sheet('<row r="1">%s</row>' % cell('ZZZZZZ1')))
package('siete.xlsx', sheet('<row r="1">%s</row>' % cell('ZZZZZZZ1')))
package('celdas.xlsx', sheet('<row r="1">%s</row><row r="1048576">%s</row>' % (cell('XFD1'), cell('A1048576'))))
def blanks(megabytes):
    def chunks():
        yield b'<worksheet><sheetData>'
        for _ in range(megabytes):
            yield b' ' * (1 << 20)
        yield b'</sheetData></worksheet>'
    return chunks
# A megabyte that inflates to a gigabyte, and 32 MB stored in some 32 KB.
package('bomba.xlsx', chunks=blanks(1024))
package('proporcion.xlsx', chunks=blanks(32))
package('bueno.xlsx', sheet('<row r="1">%s</row>' % cell('B1')))
whole = open(os.path.join(folder, 'bueno.xlsx'), 'rb').read()
open(os.path.join(folder, 'cortado.xlsx'), 'wb').write(whole[:len(whole) // 2])
open(os.path.join(folder, 'notas.xlsx'), 'w').write('Esto no es un libro.')
book = xlwt.Workbook()
book.add_sheet('H').write(0, 0, 'x')
book.save(os.path.join(folder, 'filas.xls'))
# The sheet's dimensions claim 65,536 rows of 256 columns, which the file does not hold.
xls = bytearray(open(os.path.join(folder, 'filas.xls'), 'rb').read())
at = xls.find(bytes([0x00, 0x02, 0x0e, 0x00]))
xls[at + 8:at + 12] = (65536).to_bytes(4, 'little')
xls[at + 14:at + 16] = (256).to_bytes(2, 'little')
open(os.path.join(folder, 'filas.xls'), 'wb').write(bytes(xls))
)";

// Each file breaks one limit and must be refused by that limit's own message. The limits have to
// act on what a file claims or inflates to, before room is made for it, since the child that reads
// it is given a bound of 256.
TEST(SheetReader, HostileFilesAreRefusedWithinModestMemory) {
    const QTemporaryDir folder;
    QProcess python;
    // This script takes the folder, not a file, and writes all the workbooks in one run.
    python.start("/usr/bin/python3", {"-c", hostileFiles, folder.path()});
    // Without the files each case below would fail for the wrong reason, so the test stops here
    // instead of going on.
    ASSERT_TRUE(python.waitForFinished(120'000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QString invalid = "El archivo no es un libro de cálculo válido: ";
    // Some cases differ by size alone. Column ZZZZZZ is 321,272,406, which fits in a 32-bit
    // integer, while ZZZZZZZ is 8,353,082,582, which does not, so the column count must not wrap
    // round. celdas.xlsx stores two cells, but they span 16,384 columns by 1,048,576 rows.
    // proporcion.xlsx inflates to 32 MB, under the 64 MB limit, so only the ratio can refuse it.
    // filas.xls declares 65,536 x 256 = 16,777,216 cells and holds one.
    const std::vector<std::pair<const char*, QString>> cases{
        {"fila.xlsx", "la fila 150000000 no está entre 1 y 1048576."},
        {"columna.xlsx", "la celda ZZZZZZ1 está más allá de la columna XFD."},
        {"siete.xlsx", "la celda ZZZZZZZ1 está más allá de la columna XFD."},
        {"celdas.xlsx", "la hoja abarca más de 2000000 celdas."},
        {"bomba.xlsx", "la parte xl/worksheets/sheet1.xml se descomprime en más de 64 MB."},
        {"proporcion.xlsx", "la parte xl/worksheets/sheet1.xml se descomprime en más de 100 veces su tamaño."},
        {"cortado.xlsx", "el archivo comprimido está incompleto o dañado."},
        {"notas.xlsx", "su contenido no es el de un archivo .xls ni .xlsx."},
        {"filas.xls", "la hoja declara más celdas de las que se pueden leer."},
    };
    // A child for each file keeps the memory used by one case from counting against the next.
    for (const auto& [name, why] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(refusalInChild(256, [&] { readFirstSheet(folder.filePath(name)); }), invalid + why);
    }
    // The same limits read a sound workbook.
    EXPECT_EQ(refusalInChild(256,
                             [&] {
                                 // The cell's value stays in the child, so a wrong one is turned
                                 // into a refusal. The text then differs from "finished" and the
                                 // comparison fails.
                                 if (readFirstSheet(folder.filePath("bueno.xlsx")).cell(1, 2).text() != "x")
                                     throw Refusal(Message("misread", Icon::Stop));
                             }),
              "finished");
}

TEST(SheetReader, ColumnsAreReadByTheirRulesAndARefusalNamesTheCell) {
    // The first argument is the sheet's column, counted from one, and column 28 is AB (26 + 2).
    // The code takes up to 6 characters, the number up to 3 whole digits and 2 decimals, and the
    // text up to 4 characters.
    const std::vector<ImportColumn> rules{ImportColumn::code(1, 6), ImportColumn::number(2, 3, 2),
                                          ImportColumn::text(28, 4)};
    // The last member is either the three values joined by bars or the start of the refusal
    // expected.
    struct Case {
        Value code, number, text;
        QString read;
    };
    // Codes are padded with zeros, so 42 gives 000042. Texts are trimmed, and " 1.005 " rounds to
    // 1.01. An empty number reads as 0, and a number in a text column becomes its digits. In the
    // case with "1e2" the refusal names column AB, not B, so that spelling is taken as a number.
    const std::vector<Case> cases{
        {Decimal(42), QString(" 1.005 "), QString(" abc "), "000042|1.01|abc"},
        {QString("A7"), Value(), Decimal(12), "0000A7|0|12"},
        {Decimal::parse(u"4.5").value(), Decimal(1), Value(),
         "La fila 2, columna A, no se puede importar: 4.5 no es un código."},
        {QString("1234567"), Decimal(1), Value(),
         "La fila 2, columna A, no se puede importar: \"1234567\" tiene más de 6 caracteres."},
        {Decimal(1), Decimal(1000), Value(),
         "La fila 2, columna B, no se puede importar: 1000 tiene más de 3 cifras enteras."},
        {Decimal(1), QString("1e2"), QString("largo"),
         "La fila 2, columna AB, no se puede importar: \"largo\" tiene más de 4 caracteres."},
        {Decimal(1), QDateTime(QDate(2026, 1, 2), {}), Value(), "La fila 2, columna B, no se puede importar: "},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.read.toStdString());
        Sheet sheet;
        sheet.set(1, 1, QString("Código"));
        sheet.set(2, 1, each.code);
        sheet.set(2, 2, each.number);
        sheet.set(2, 28, each.text);
        try {
            // The filter leaves out row 1, the heading, so exactly one row comes back. It keeps
            // its number in the sheet, 2, not its place among the rows read.
            const std::vector<SheetRow> rows = readColumns(sheet, rules, [](int row) { return row > 1; });
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0].row, 2);
            // Values are asked for by the position of their rule, from zero: text(2) is the third
            // rule, which reads column 28. Where a refusal was expected but none came, this
            // comparison fails as well.
            EXPECT_EQ(rows[0].text(0) + '|' + rows[0].number(1).toString() + '|' + rows[0].text(2), each.read);
        } catch (const Refusal& refusal) {
            // Only the start is compared, since the date's case gives no more than the cell and
            // leaves the reason open.
            EXPECT_TRUE(refusal.message.text.startsWith(each.read)) << refusal.message.text.toStdString();
        }
    }
}

// A cell stored as a number whose value is none, or past what a number can be, is the text stored, and a quantity
// with more decimals than its column takes is refused rather than rounded: each by its rule, naming the cell.
TEST(SheetReader, ANumberThatIsNoneOrTooPreciseIsRefusedByItsColumnsRule) {
    // The sheet's XML is written by hand so that cells can be marked as numbers while holding
    // values that are not.
    const QTemporaryDir folder;
    const QString path = written(folder, "numeros.xlsx", R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as book:
    book.writestr('xl/workbook.xml', '<workbook xmlns:r="r"><sheets><sheet name="H" r:id="rId1"/></sheets></workbook>')
    book.writestr('xl/_rels/workbook.xml.rels',
                  '<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>')
    book.writestr('xl/worksheets/sheet1.xml', '<worksheet><sheetData><row r="1"><c r="A1"><v>abc</v></c>'
                  '<c r="B1"><v>1e999</v></c><c r="C1"><v>2.5</v></c><c r="D1" t="str"><v>1e5 kg</v></c></row></sheetData></worksheet>')
)");
    const Sheet sheet = readFirstSheet(path);
    EXPECT_EQ(sheet.cell(1, 1), Value(QString("abc")));
    EXPECT_EQ(sheet.cell(1, 2), Value(QString("1e999")));
    EXPECT_EQ(sheet.cell(1, 3).number(), Decimal::parse(u"2.5"));
    // Gives the number read or the refusal's text, so both outcomes can be compared as strings.
    // With no row filter, row 1 is data here.
    const auto refusal = [&](const ImportColumn& rule) {
        try {
            return readColumns(sheet, {rule}).at(0).number(0).toString();
        } catch (const Refusal& refused) {
            return refused.message.text;
        }
    };
    EXPECT_EQ(refusal(ImportColumn::number(1, 13, 2)),
              "La fila 1, columna A, no se puede importar: \"abc\" no es un número.");
    // 1e999 is well formed but has 1,000 whole digits against the 13 allowed, so it is refused for
    // its size and not as something other than a number.
    EXPECT_EQ(refusal(ImportColumn::number(2, 13, 2)),
              "La fila 1, columna B, no se puede importar: \"1e999\" tiene más de 13 cifras enteras.");
    // A text whose front is a number is no number.
    EXPECT_EQ(refusal(ImportColumn::number(4, 13, 2)),
              "La fila 1, columna D, no se puede importar: \"1e5 kg\" no es un número.");
    // A price rounds; a quantity does not.
    EXPECT_EQ(refusal(ImportColumn::number(3, 13, 0)), "3");
    // The same 2.5 passes with one decimal allowed and is refused with none, where the number rule
    // above rounded it to 3.
    EXPECT_EQ(refusal(ImportColumn::quantity(3, 13, 1)), "2.5");
    EXPECT_EQ(refusal(ImportColumn::quantity(3, 13, 0)),
              "La fila 1, columna C, no se puede importar: 2.5 tiene más de 0 decimales.");
}

} // namespace
} // namespace nivar
