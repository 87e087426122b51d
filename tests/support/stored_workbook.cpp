#include "support/stored_workbook.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace nivar {
namespace {

/// The package read with Python's zip and XML modules alone: the first sheet's cell gives its style, the style its
/// format's id, and the custom formats their texts.
constexpr auto styles = R"(
import re, sys, zipfile, xml.etree.ElementTree as tree
space = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
book = zipfile.ZipFile(sys.argv[1])
sheet = tree.fromstring(book.read('xl/worksheets/sheet1.xml'))
styles = tree.fromstring(book.read('xl/styles.xml'))
custom = {f.get('numFmtId'): f.get('formatCode') for f in styles.findall('m:numFmts/m:numFmt', space)}
if sys.argv[2] == '':
    print('\n'.join(id + ' ' + text for id, text in custom.items()), end='')
else:
    cell = sheet.find(".//m:c[@r='%s']" % sys.argv[2], space)
    style = int(cell.get('s', '0'))
    id = styles.findall('m:cellXfs/m:xf', space)[style].get('numFmtId', '0')
    print(id + (' ' + custom[id] if id in custom else ''), end='')
)";

QString run(const QString& xlsx, const QString& cell) {
    QProcess python;
    python.start("/usr/bin/python3", {"-X", "utf8", "-c", styles, xlsx, cell});
    EXPECT_TRUE(python.waitForFinished(60'000) && python.exitCode() == 0)
        << python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput());
}

} // namespace

QString storedNumberFormat(const QString& xlsx, const QString& cell) {
    return run(xlsx, cell);
}

QString storedCustomFormats(const QString& xlsx) {
    return run(xlsx, {});
}

} // namespace nivar
