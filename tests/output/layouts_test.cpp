/*
 * Renders banded layouts over small tables and checks the text, page count, page size and image of
 * the resulting Document. Most tests share two layouts, one grouped with subtotals and one shaped
 * like an invoice, and a helper that builds the rows. The Printing fixture registers both layouts
 * with the session and goes through the printing functions instead, which find a layout by name
 * and leave what they print in output.reports.
 */
#include "core/reports.h"
#include "core/session.h"
#include "output/layout.h"
#include "support/scenario.h"

#include <QLoggingCategory>

namespace nivar {
namespace {

using namespace banded;
using testing::AllOf;

// The groups use the same columns as the order, in the same sequence, which brings the rows of a
// group together however they arrive. Valor is computed from each row, and Costo appears only when
// the report carries showsCost.
Layout stock() {
    return {
        .names = {"stock", "stock2"},
        .title = "Existencias por bodega",
        .order = {"ccodbodega", "ccategoria"},
        .groups = {{.by = {"ccodbodega"}, .title = "Bodega {ccodbodega}", .total = "Total bodega {ccodbodega}"},
                   {.by = {"ccategoria"}, .title = "Categoría {ccategoria}", .total = "{count} productos"}},
        .columns = {
            column("cnomproduc", "Producto"), quantity("ncantidad", "Cantidad").total(),
            amount("ncosto", "Costo").when(filled("showsCost")),
            amount([](const Scope& row) { return row.number("ncantidad") * row.number("ncosto"); }, "Valor").total()}};
}

// Reads columns, single values and a side table named plan that stockRows does not supply, so it
// needs a report of its own or one made by sampleReport.
Layout invoice() {
    return {.names = {"document"},
            .title = "Factura {cnumdocume}",
            .ownHeading = true,
            .header = {beside({letterhead({paragraph("Teléfono 2222-0000").muted()}).share(2),
                               stacked({caption("Factura").right(),
                                        facts({{"Número", "{cnumdocume}"}, {"Fecha", "{dfechacrea:date}"}}).right()})}),
                       gap(),
                       boxed("Cliente", {facts({{"Nombre", "{cnombrecli}"}, {"Dirección", "{vlcc_direccion?}"}})})},
            .columns = {column("cnumproduc", "Código"), column("cdescprodu", "Descripción"),
                        quantity("ncantidad", "Cantidad"), amount("npreciotot", "Total")},
            .footer = {rule(),
                       beside({sideTable("plan", "Plan de pagos",
                                         {date("dfecha", "Vence"), amount("ncuota", "Cuota").total()}),
                               totals({{"Subtotal", "{sum npreciotot}"}, {"Total", "{vlcc_signo} {nmontotota}"}})}),
                       signatures({"Hecho por", "Recibido conforme"})},
            .pageFooter = {paragraph("Gracias por su compra").centered().muted()}};
}

// Each inner list must give its five values in the order of these column names.
Table stockRows(const std::vector<std::vector<Value>>& rows) {
    return {{"ccodbodega", "ccategoria", "cnomproduc", "ncantidad", "ncosto"}, rows};
}

// The rows arrive out of order, with warehouse 02 first. In category A of warehouse 01, the
// quantities give 2 - 1 = 1 and the values 2,000.20 - 0.20 = 2,000.00. Category B adds 0.125 x 80
// = 10.00 for a warehouse total of 2,010.00, and the 5.00 of warehouse 02 makes 2,015.00.
TEST(Layouts, NestedGroupsHaveTheirSubtotals) {
    const Table rows = stockRows({{"02", "A", "Sal", 1, 5},
                                  {"01", "A", "Arroz", 2, 1000.10_d},
                                  {"01", "B", "Café", 0.125_d, 80},
                                  {"01", "A", "Azúcar", -1, 0.20_d}});
    // Without showsCost, neither the heading nor the rows hold a cost. The empty last element
    // comes from the line break that ends the text.
    EXPECT_THAT(Document(stock(), {"stock", rows}).text().split('\n'),
                ElementsAre("Existencias por bodega", "Producto Cantidad Valor", "Bodega 01", "Categoría A",
                            "Arroz 2.000 2,000.20", "Azúcar -1.000 -0.20", "2 productos 1.000 2,000.00", "Categoría B",
                            "Café 0.125 10.00", "1 productos 0.125 10.00", "Total bodega 01 1.125 2,010.00",
                            "Bodega 02", "Categoría A", "Sal 1.000 5.00", "1 productos 1.000 5.00",
                            "Total bodega 02 1.000 5.00", "Total general 2.125 2,015.00",
                            "Existencias por bodega Página 1 de 1", ""));
    EXPECT_THAT(Document(stock(), {"stock", rows, {{"showsCost", true}}}).text(),
                Mentions("Arroz 2.000 1,000.10 2,000.20"));
}

TEST(Layouts, EveryPageRepeatsItsHeadingsAndNoWordIsLost) {
    Table rows = stockRows({});
    // Row 70 holds 3000 words and the other 149 rows one each, so 3149 must be found. A word lost
    // or printed twice where the long cell breaks over pages would change the count.
    for (int row = 0; row < 150; ++row)
        rows.add({"01", "A", QString("palabra ").repeated(row == 70 ? 3000 : 1), 1, 1});
    const Document document(stock(), {"stock", rows});
    const QString text = document.text();
    const int pages = document.pageCount();
    ASSERT_GT(pages, 5);
    EXPECT_EQ(text.count("palabra"), 3149);
    EXPECT_EQ(text.count("Producto Cantidad Valor"), pages);
    // The first page opens the group with its plain heading, so only the pages after it carry the
    // continuation.
    EXPECT_EQ(text.count("Bodega 01 (continuación)"), pages - 1);
    EXPECT_THAT(text, Mentions(QString("Página %1 de %1").arg(pages)));
}

// Each group starts a page and brings its own header, column headings and footer. The sum starts
// over, 5 + 6 = 11 and then 7, but the page numbers run through the whole document.
TEST(Layouts, AGroupCanBeADocumentOfItsOwn) {
    const Layout notes{.names = {"notes"},
                       .ownHeading = true,
                       .groups = {{.by = {"ccodbodega"},
                                   .header = {caption("Bodega {ccodbodega}")},
                                   .footer = {totals({{"Suma", "{sum ncosto}"}})},
                                   .newPage = true}},
                       .columns = {column("cnomproduc", "Producto")}};
    const Table rows = stockRows({{"01", "A", "Sal", 1, 5}, {"01", "A", "Té", 1, 6}, {"02", "A", "Pan", 1, 7}});
    EXPECT_EQ(Document(notes, {"notes", rows}).text(), "Bodega 01\nProducto\nSal\nTé\nSuma 11.00\nPágina 1 de 2\n"
                                                       "Bodega 02\nProducto\nPan\nSuma 7.00\nPágina 2 de 2\n");
}

// No data is passed in: the values, the rows and the side table all come from the sample made for
// the layout.
TEST(Layouts, SamplesAreMadeUpFromWhatALayoutReads) {
    EXPECT_THAT(photographLayout(stock()), AllOf(Mentions("Bodega 0002"), Mentions("3 productos")));
    EXPECT_THAT(photographLayout(invoice()), AllOf(Mentions("Plan de pagos"), Mentions("Recibido conforme")));
}

TEST(Layouts, RollsAreAsLongAsTheirContentsAndLabelsComeOnePerRow) {
    // Changes the paper of a renamed copy, leaving the layout that the other tests build as it is.
    Layout voucher = renamed(stock(), {"voucher"});
    voucher.paper = roll;
    const Document receipt(voucher, sampleReport(voucher));
    photograph(receipt);
    EXPECT_EQ(receipt.pageCount(), 1);
    EXPECT_LT(receipt.pageSize().height(), 700);

    // Uses a detail band in place of columns, so each row fills a label and neither headings nor
    // page numbers are printed.
    const Layout tags{.names = {"tags"}, .paper = labels(50, 25), .detail = {paragraph("{cnomproduc}")}};
    const Document printed(tags, {"tags", stockRows({{"01", "A", "Sal", 1, 5}, {"01", "A", "Té", 1, 5}})});
    EXPECT_EQ(printed.pageCount(), 2);
    EXPECT_EQ(printed.text(), "Sal\nTé\n");
}

TEST(Layouts, ALetterheadWithoutALogoOpensNoFile) {
    // Qt warns in the program's log of each file opened by an empty name; the tests keep its warnings off, so this
    // one turns them on for the default category while it prints.
    static QStringList warned;
    // Static because the filter is a plain function pointer, so its lambda cannot capture a local
    // variable.
    static QLoggingCategory::CategoryFilter quiet = nullptr;
    quiet = QLoggingCategory::installFilter([](QLoggingCategory* category) {
        // Qt applies a new filter to the existing categories before installFilter returns the old
        // one, so quiet is still null during that first pass.
        if (quiet)
            quiet(category);
        // Comes after the earlier filter, which would otherwise switch the warnings off again.
        if (qstrcmp(category->categoryName(), "default") == 0)
            category->setEnabled(QtWarningMsg, true);
    });
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { warned += text; });
    const Document document(invoice(), sampleReport(invoice()));
    EXPECT_THAT(document.text(), Mentions("Factura"));
    // Draws the page as well as composing it, so that a file opened at either stage would leave
    // its warning.
    EXPECT_FALSE(document.image(0, 30).isNull());
    // The handler and the filter hold for the whole process, so both are put back before the last
    // check. The checks above do not leave the test when they fail, so this is always reached
    // after them.
    qInstallMessageHandler(previous);
    QLoggingCategory::installFilter(quiet);
    EXPECT_THAT(warned, IsEmpty());
}

class Printing : public Scenario {
protected:
    Printing() { session.devices->layouts.add({stock(), invoice()}); }
    const Table rows = stockRows({{"01", "A", "Sal", 1, 5}});
};

TEST_F(Printing, AReportCarriesCompanyUserAndFilter) {
    // The layout is asked for by a full Windows path, in capitals and with an extension, and still
    // resolves to stock2, the second name of the stock layout.
    param_impresion(session, {.layout = "C:\\reportes\\STOCK2.frx", .rows = rows, .filter = "Solo activos"});
    EXPECT_THAT(output.reports.at(0).text(), AllOf(Mentions(session.values().vpbc_nomempresa),
                                                   Mentions(session.vpbc_nomusuario), Mentions("Solo activos")));
}

TEST_F(Printing, WhatCannotBePrintedIsRefused) {
    EXPECT_EQ(refusalOf([&] {
                  param_impresion(session, {"otro.frx", rows});
              }),
              "No se encontró el formato de reporte otro.frx.");
    EXPECT_EQ(refusalOf([&] { printListing(session, {"stock"}); }), "No existen datos para imprimir");
    EXPECT_THAT(refusalOf([&] {
                    fun_genfilepdf(session, {"stock", rows}, "/proc/x.pdf");
                }),
                Mentions("No se pudo escribir"));
    // The stock rows do not fit the invoice layout. That is a std::logic_error and not a refusal
    // worded for the user.
    EXPECT_THROW(printReport(session, {"document", rows}), std::logic_error);
    EXPECT_THAT(output.reports, IsEmpty());
}

// The first report goes to Laser and the second to the printer chosen in the dialog, Recibos.
// Clearing chosenPrinter stands for a cancelled dialog: nothing is printed and the earlier choice
// remains, so the last report goes to Recibos too.
TEST_F(Printing, TheChosenPrinterBecomesTheCurrentOne) {
    printReport(session, {"stock", rows});
    EXPECT_TRUE(printReportAsking(session, {"stock", rows}));
    output.chosenPrinter.clear();
    EXPECT_FALSE(printReportAsking(session, {"stock", rows}));
    printReport(session, {"stock", rows});
    const auto on = [](const char* printer) { return testing::Field(&CapturedOutput::Printed::destination, printer); };
    EXPECT_THAT(output.reports, ElementsAre(on("Laser"), on("Recibos"), on("Recibos")));
}

} // namespace
} // namespace nivar
