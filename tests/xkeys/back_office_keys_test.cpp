#include "xkeys/real_program.h"

#include <QFile>

#include <thread>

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

class BackOfficeKeys : public RealProgramTest {
protected:
    /// A day's sale at the register, printed to a file, and the sales report opened from the menu (Alt+R, E, Enter).
    void openTheSalesReportAfterASale() {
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
        display.key("alt+r");
        display.key("e");
        display.key("Return");
        display.awaitActive(salesReportTitle);
        program.settle();
    }

    /// In the preview that stands, Ctrl+P and Enter print to "Guardar en archivo": the notice that names the file is
    /// read in front of the preview until the next key, which takes it away.
    void expectThePreviewsPrintToldInFront() {
        ASSERT_TRUE(display.awaitActive("Vista Preliminar").id);
        program.settle();
        const QStringList before = program.printed();
        display.key("ctrl+p");
        readBox("Seleccionar impresora");
        display.key("Return");
        ASSERT_TRUE(XDisplay::waitFor([&] { return program.printed().size() > before.size(); }))
            << "no report printed; in front: " << display.active().title.toStdString();
        QStringList report = program.printed();
        report.removeIf([&](const QString& name) { return before.contains(name); });
        ASSERT_EQ(report.size(), 1) << report.join(", ").toStdString();
        const QString told = "El reporte fue guardado en " + QDir(program.printFolder()).filePath(report.front());
        EXPECT_TRUE(XDisplay::waitFor([&] { return noticeApartFrom(told) == 0; }))
            << "the notice: " << noticeApartFrom(told)
            << " pixels apart; in front: " << display.active().title.toStdString();
        EXPECT_EQ(display.active().title, "Vista Preliminar");
        std::this_thread::sleep_for(1s);
        EXPECT_EQ(noticeApartFrom(told), 0) << "a second later";
        display.key("Right");
        EXPECT_TRUE(XDisplay::waitFor([&] { return !notice().id; })) << "the next key takes it away";
        program.settle();
    }
};

// A date typed over the start date's text, from where the window leaves the cursor, changed nothing and said nothing:
// the report ran from the date the window offered.
TEST_F(BackOfficeKeys, ADateTypedOverTheSalesReportsStartDateIsThePeriodPrinted) {
    // The day's sale, which the report reads from either date.
    ASSERT_NO_FATAL_FAILURE(openTheSalesReportAfterASale());
    const QStringList before = program.printed();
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

// An order loaded, F4, "Crédito a 30 días" chosen in Línea de Crédito, which carries the code 01 of "Compras en el
// comisariato", and F5: "Pedido salvado satisfactoriamente", with 01 stored and shown again.
TEST_F(BackOfficeKeys, AnOrdersCreditLineWhoseCodeAnotherCarriesIsRefusedAtTheSaveAndAnotherIsSaved) {
    // Associate 1001's order on credit line 01, for a delivery.
    db.run(
        "insert into faencapedi (cnumpedido, cstatdocum, cestadoped, ccodtipcli, cnombrecli, cidasociad, ctipoclien, "
        "clineacred, dfechacrea, dvigencia, nmontoneto, nmontotota) values ('000000000000001', 'P', 'PED', '0001', "
        "'ARAYA MONGE ANA LUCÍA', '1001', 'A', '01', current_date, '1900-01-01', 2000, 2260)");
    db.run("insert into fadetapedi (cnumpedido, cnumproduc, cunimedida, npreciouni, ncantidad, npreciotot) values "
           "('000000000000001', '000000000000002', 'UNI', 2000, 1, 2260)");
    const QString stored = "select clineacred from faencapedi where cnumpedido = '000000000000001'";
    program.openByName("fafppedido", "Pedidos");
    // F3 and Enter twice load the first order found.
    display.key("F3");
    display.awaitActive("Buscar pedidos");
    program.settle();
    display.key("Return");
    program.settle();
    display.key("Return");
    display.awaitActive("Pedidos");
    program.settle();
    // F4 leaves the cursor in Cliente; Tab takes it to Línea de Crédito, whose next line is "Crédito a 30 días".
    display.key("F4");
    program.settle();
    display.key("Tab");
    program.settle();
    display.key("Down");
    program.settle();
    // The choice may be refused at once, and is refused at the save.
    XDisplay::waitFor([&] { return !display.active().title.isEmpty(); });
    if (display.active().title == refusalTitle)
        answerBox(refusalTitle, "Pedidos");
    display.key("F5");
    ASSERT_TRUE(display.awaitActive(refusalTitle).id) << "the save of a line whose code another carries was taken";
    EXPECT_EQ(value(stored).text(), "01");
    answerBox(refusalTitle, "Pedidos");

    // Still being changed, the next line, "Electrodomésticos" (02), is saved as chosen.
    display.key("Down");
    program.settle();
    display.key("F5");
    EXPECT_TRUE(XDisplay::waitFor([&] { return value(stored).text() == "02"; }))
        << "stored " << value(stored).text().toStdString() << "; in front: " << display.active().title.toStdString();
    program.settle();
    EXPECT_EQ(display.active().title, "Pedidos");
}

// Printed from its preview to "Guardar en archivo", the PDF was written and its notice stood behind the preview, where
// it could not be read: the sales report's and the register's closing report. It is read in front of the preview,
// until a key.
TEST_F(BackOfficeKeys, AReportPrintedFromItsPreviewToAFileTellsWhereInFrontOfThePreview) {
    ASSERT_NO_FATAL_FAILURE(openTheSalesReportAfterASale());
    display.key("ctrl+p");
    readBox(printTitle);
    display.key("Return");
    expectThePreviewsPrintToldInFront();
    display.key("Escape");
    ASSERT_TRUE(display.awaitActive(salesReportTitle).id);
    program.settle();
    display.key("Escape");
    ASSERT_TRUE(display.awaitActive(mainTitle).id);
    program.settle();

    display.key("alt+p");
    display.key("s");
    display.key("s");
    display.key("Return");
    ASSERT_TRUE(display.awaitActive("Cierre de cajas").id);
    program.settle();
    // Procesar, and Sí to its question.
    display.key("alt+p");
    readBox("Mensaje del sistema");
    display.key("Return");
    readBox(printTitle);
    display.key("Return");
    expectThePreviewsPrintToldInFront();
}

} // namespace
} // namespace nivar::xkeys
