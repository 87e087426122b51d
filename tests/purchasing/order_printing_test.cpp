/*
 * Prints purchase orders both ways, through a report layout and as a workbook, and checks what
 * comes out and whether the order is marked as printed. Orders are created and stored first, and
 * printOrder then reads them by number. The installation decides the layout, while the cpparametr
 * row decides whether a workbook is made from a template instead. Expected workbook cells are
 * given by row and then column, so a change in the sheet's arrangement has to be followed here.
 */
#include "core/session_core.h"
#include "output/workbook.h"
#include "purchasing/layouts/purchasing_layouts.h"
#include "purchasing/order_documents.h"
#include "purchasing/order_printing.h"
#include "support/scenario.h"

namespace nivar {
namespace {

class OrderPrinting : public Scenario {
protected:
    // The layouts have to be registered with the session's devices before an order is printed
    // through one of them.
    OrderPrinting() {
        session.devices->layouts.add(purchasingLayouts());
        session.vpbc_codusuario = "BODEGA";
    }

    // Each line is 3 at 10, so 30 before a discount of 3; the totals expected below are multiples
    // of these. Zero lines gives an order with only its header.
    QString orderOf(int lines) {
        const QString number = createDocument(
            session, orderKind(),
            {{"ccodprovee", "0001"}, {"ccodmoneda", "001"}, {"dfechasoli", QDate(2027, 1, 15).startOfDay()}});
        for (int line = 1; line <= lines; ++line) {
            // Each line gets a product of its own because saveLine refuses a product that the
            // order already has.
            DocumentLine made{.cnumproduc = QString::number(7441000000000 + line),
                              .cdescprodu = "Producto",
                              .cunimedida = "0001",
                              .ncantidad = 3,
                              .npreciouni = 10,
                              .ndescuento = 10,
                              .nimpuestos = 13};
            priceFromPercentage(made);
            saveLine(session, orderKind(), number, made);
        }
        return number;
    }
};

TEST_F(OrderPrinting, TheLayoutFollowsTheInstallationAndThePrintMarksTheOrder) {
    const QString number = orderOf(2);
    printOrder(session, number, "");
    ASSERT_EQ(output.reports.size(), 1u);
    const auto& printed = output.reports.at(0);
    EXPECT_EQ(printed.layout, "cpreordene");
    // Codes are printed without their leading zeros: supplier 0001 comes out as 1.
    EXPECT_EQ(printed.rows().front().text("ccodprovee"), "1");
    EXPECT_EQ(printed.rows().front().text("cnumproduc"), "7441000000001");
    // This is the discount of the whole order, 3 for each of the two lines, repeated on the row.
    EXPECT_EQ(printed.rows().front().number("nmtodescto"), 6);
    EXPECT_EQ(value("select cimpresion from cpordenes"), "S");

    // E002 asks whether the order is international, and then prints its forwarder.
    atInstallation("E002");
    // The answer is queued first because the question comes up while printOrder is running.
    user.willAnswer(Answer::Yes);
    printOrder(session, number, "0001");
    EXPECT_EQ(output.reports.at(1).layout, "cpreorden3");
    EXPECT_THAT(output.reports.at(1).values().text("lcforwarder"),
                BeginsWith("FORWARDER: Transportes del Pacífico ADDRESS: Bodega 12, Zona Franca CITY: Puntarenas"));
    atInstallation("0475");
    printOrder(session, number, "");
    EXPECT_EQ(output.reports.at(2).layout, "cpreorden6");
    EXPECT_EQ(output.reports.at(2).values().text("vlcc_nomcomp"), "Asociación Solidarista Valle Azul");

    // An order without lines prints nothing and stays as it was.
    atInstallation("9999");
    const QString empty = orderOf(0);
    EXPECT_EQ(refusalOf([&] { printOrder(session, empty, ""); }), "No existen datos para imprimir");
    // The refusal comes before the order is marked, so cimpresion is still N. The query names the
    // order because the one printed earlier is in the table too.
    EXPECT_EQ(value("select cimpresion from cpordenes where cnumeorden = :n", {{"n", empty}}), "N");
}

TEST_F(OrderPrinting, TheWorkbookStartsFromTheTemplateAndItsTotalsMakeRoomForTheLines) {
    Workbook model;
    model.sheet().write(1, 1, "Membrete de la asociación");
    const QString path = company.folder().filePath("plantilla.xlsx");
    model.save(path);
    // cutiformpe set to S sends printOrder to the workbook, and crutaarchi says which template it
    // starts from.
    given("update cpparametr set cutiformpe = 'S', crutaarchi = :path", {{"path", path}});
    const QString number = orderOf(2);
    printOrder(session, number, "");
    EXPECT_TRUE(output.reports.empty());
    ASSERT_EQ(output.workbooks.size(), 1u);
    const Worksheet& sheet = output.workbooks.at(0).sheet();
    EXPECT_EQ(sheet.value(1, 1), "Membrete de la asociación");
    EXPECT_EQ(sheet.value(4, 16), "Orden #" + number);
    EXPECT_EQ(sheet.value(12, 5), "Distribuidora La Cosecha S.A.");
    // Lines start at row 18, and column 17 holds the amount before discount, 3 at 10.
    EXPECT_EQ(sheet.value(18, 17), 30);
    // Each line's cells stand under the template's headings, in its font.
    EXPECT_EQ(sheet.value(19, 4), 3);
    EXPECT_EQ(sheet.value(19, 6), "Producto");
    EXPECT_EQ(sheet.value(19, 14), 10);
    EXPECT_EQ(sheet.styleAt(19, 14).font, "Calibri");
    EXPECT_TRUE(sheet.value(20, 4).isNull());
    // With few lines the totals stay in their usual place: 2 times 30 in row 35, and the discount
    // of 2 times 3 in row 38.
    EXPECT_EQ(sheet.value(35, 17), 60);
    EXPECT_EQ(sheet.value(38, 17), 6);
    EXPECT_EQ(sheet.value(40, 17), sheet.value(35, 17).number() + sheet.value(39, 17).number() - 6);
    EXPECT_EQ(value("select cimpresion from cpordenes"), "S");

    // A template that is no workbook is reported, and none of its cells is copied.
    QFile text(path);
    // Opening for writing empties the file but keeps its .xlsx name, so only the content can show
    // that it is no workbook. It must be closed before orderWorkbook reads it, or the text might
    // still be in the buffer.
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Membrete de la asociación");
    text.close();
    EXPECT_TRUE(orderWorkbook(session, number).sheet().value(1, 1).isNull());
    EXPECT_THAT(user.told(), Contains("El archivo no es un libro de cálculo válido: su contenido no es el de un "
                                      "archivo .xls ni .xlsx."));

    // Twenty lines push the totals three rows down; an unreadable template gives an empty workbook.
    given("update cpparametr set crutaarchi = '/nonexistent/plantilla.xlsx'");
    const Workbook longer = orderWorkbook(session, orderOf(20));
    EXPECT_THAT(user.told(), Contains("No fue posible leer el archivo /nonexistent/plantilla.xlsx."));
    // Rows 18 to 34 have room for 17 lines. Twenty lines end at row 37, so the subtotal of 600
    // moves from row 35 to 38 and the discount from 38 to 41.
    EXPECT_EQ(longer.sheet().value(37, 17), 30);
    EXPECT_EQ(longer.sheet().value(38, 17), 600);
    EXPECT_EQ(longer.sheet().value(41, 16), "Descuento");
    EXPECT_EQ(longer.sheet().value(55, 14), session.workDate().toString("dd/MM/yyyy"));
    EXPECT_TRUE(longer.sheet().value(1, 1).isNull());
}

} // namespace
} // namespace nivar
