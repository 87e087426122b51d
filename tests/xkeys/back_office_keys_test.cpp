#include "xkeys/real_program.h"

#include <QFile>

namespace nivar::xkeys {
namespace {

const QString salesReportTitle = "Reporte de Ventas";

/// The text of a report printed to a file, as a reader of the PDF gets it.
QString textOf(const QString& pdf) {
    QProcess reader;
    reader.start("pdftotext", {"-layout", pdf, "-"});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        ADD_FAILURE() << "pdftotext read nothing of " << pdf.toStdString();
    return QString::fromUtf8(reader.readAllStandardOutput());
}

using BackOfficeKeys = RealProgramTest;

// A date typed over the start date's text, from where the window leaves the cursor, changed nothing and said nothing:
// the report ran from the date the window offered.
TEST_F(BackOfficeKeys, ADateTypedOverTheSalesReportsStartDateIsThePeriodPrinted) {
    // The day's sale, which the report reads from either date.
    startSale();
    scan("7441000000001");
    ASSERT_TRUE(saveSale());
    // The first Esc takes away the notice of the printed invoice, the second closes the register.
    program.settle();
    display.key("Escape");
    program.settle();
    display.key("Escape");
    ASSERT_TRUE(display.awaitActive(mainTitle).id);
    program.settle();
    const QStringList before = program.printed();
    display.key("alt+r");
    display.key("e");
    display.key("Return");
    display.awaitActive(salesReportTitle);
    program.settle();
    display.keys("01122026", 100ms);
    program.settle();
    display.key("ctrl+p");
    readBox(printTitle);
    // To the printer, which here is "Guardar en archivo": the report lands in the print folder.
    display.key("alt+i");
    program.settle();
    display.key("Return");
    ASSERT_TRUE(XDisplay::waitFor([&] { return program.printed().size() > before.size(); }))
        << "no report printed; in front: " << display.active().title.toStdString();
    display.awaitActive(salesReportTitle);
    program.settle();
    QStringList report = program.printed();
    report.removeIf([&](const QString& name) { return before.contains(name); });
    ASSERT_EQ(report.size(), 1) << report.join(", ").toStdString();
    const QString text = textOf(QDir(program.printFolder()).filePath(report.front()));
    EXPECT_TRUE(text.contains("desde el 01/12/2026")) << text.left(1500).toStdString();
}

} // namespace
} // namespace nivar::xkeys
