#include "output/sheet_reader.h"

#include "base/refusal.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nivar {
namespace {

/// Writes a workbook with Python, as the people who fill in count sheets and requisitions do with a spreadsheet.
QString written(const QTemporaryDir& folder, const QString& name, const QString& script) {
    const QString path = folder.filePath(name);
    QProcess python;
    python.start("/usr/bin/python3", {"-c", script, path});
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

TEST(SheetReader, BothKindsOfWorkbookGiveTheSameTypedCells) {
    const QTemporaryDir folder;
    for (const QString& path :
         {written(folder, "conteo.xlsx", openpyxlSheet), written(folder, "conteo.xls", xlwtSheet)}) {
        SCOPED_TRACE(path.toStdString());
        const Sheet sheet = readFirstSheet(path);
        EXPECT_EQ(sheet.rowCount(), 9);
        EXPECT_EQ(sheet.columnCount(), 6);
        EXPECT_EQ(sheet.cell(1, 1).text(), "Código");
        EXPECT_EQ(sheet.cell(2, 1).text(), "007441000000001");
        EXPECT_EQ(sheet.cell(2, 2).text(), "ARROZ ÑANDÚ 1 KG");
        EXPECT_EQ(sheet.cell(2, 3).number(), 12);
        EXPECT_EQ(sheet.cell(3, 3).number(), Decimal::parse(u"2.75"));
        EXPECT_EQ(sheet.cell(2, 4).dateTime(), QDateTime(QDate(2026, 12, 28), QTime(14, 30)));
        EXPECT_TRUE(sheet.cell(3, 2).isNull());
        EXPECT_TRUE(sheet.cell(3, 4).isNull());
        EXPECT_EQ(sheet.cell(9, 6).text(), "lejos");
        EXPECT_TRUE(sheet.cell(10, 1).isNull());
        EXPECT_TRUE(sheet.cell(0, 0).isNull());
    }
}

TEST(SheetReader, WhatIsNoWorkbookIsRefusedWithItsPath) {
    const QTemporaryDir folder;
    const QString text = folder.filePath("notas.xlsx");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Esto no es un libro.");
    file.close();
    for (const QString& path : {text, folder.filePath("no-existe.xls")}) {
        try {
            readFirstSheet(path);
            ADD_FAILURE() << path.toStdString() << " was read";
        } catch (const Refusal& refusal) {
            EXPECT_EQ(refusal.message.text, "No fue posible leer el archivo " + path + ".");
        }
    }
}

} // namespace
} // namespace nivar
