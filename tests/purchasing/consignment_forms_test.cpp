/*
 * Takes supplier consignments through entry, saving, printing, voiding and import. Some tests
 * drive ConsignmentEntry directly, others type into the entry form cpfpconsig and the voiding form
 * cpfpanucon, and the last one feeds sheets to the import reader alone. Saving and voiding ask for
 * confirmation, so an answer is queued with user.willAnswer before the action. What was written is
 * then checked through the stock of warehouse 0003, the printed reports and the balance of the
 * books. Some behaviour exists only under a quirk, which a test has to switch on before it builds
 * the entry or opens the form.
 */
#include "core/session_core.h"
#include "forms/grid.h"
#include "purchasing/consignment/consignment_entry.h"
#include "purchasing/consignment/consignment_sheet.h"
#include "purchasing/layouts/purchasing_layouts.h"
#include "purchasing/ui/purchasing_forms.h"
#include "support/books.h"
#include "support/form_scenario.h"

#include <QPushButton>

namespace nivar {
namespace {

/// Supplier 0002 leaves product 000000000000003 (valued "P" at 6,000, 20 in the shop, 13 % tax) on consignment in the
/// consignment warehouse 0003.
class ConsignmentForms : public FormScenario {
protected:
    ConsignmentForms() {
        workspace.add(purchasingForms());
        // Processing and voiding both print, so the report layouts are registered along with the
        // forms.
        session.devices->layouts.add(purchasingLayouts());
    }

    // This is the stored 15-character code. The tests type just "3", which the entry completes.
    static constexpr const char* craft = "000000000000003";

    /// A line of the craft typed into the entry.
    static void typeLine(ConsignmentEntry& entry, Decimal quantity, Decimal price = {}) {
        // Quantity and price go in before the product, because entering the product fills in its
        // cost only where no price was typed. A zero price here means that none is typed.
        entry.enterQuantity(quantity);
        if (!price.isZero())
            entry.enterPrice(price);
        entry.enterProduct("3");
        entry.addLine();
    }
};

TEST_F(ConsignmentForms, TheEntryKeepsOneLinePerProductAndWarehouseAndTheSupplierOwnsTheLines) {
    ConsignmentEntry entry(session);
    EXPECT_THAT(entry.warehouses().size(), 1u);
    entry.enterNumber(" 45-00a ");
    // Spaces, dashes and letters are dropped, so " 45-00a " becomes "4500".
    EXPECT_EQ(entry.number(), "4500");
    EXPECT_EQ(refusalOf([&] { entry.enterSupplier("1"); }),
              "El proveedor no esta definido o no admite compras en consignación.");
    entry.enterSupplier("2");
    EXPECT_EQ(entry.supplierName(), "Lácteos del Volcán S.A.");
    // A price typed first stays; an empty one takes the product's cost.
    typeLine(entry, 2, 5000);
    EXPECT_EQ(entry.lines().front().npreciouni, 5000);
    // The quantity differs from the first line's, but the product and the warehouse are the same,
    // and that pair may occur only once.
    EXPECT_EQ(refusalOf([&] { typeLine(entry, 1); }), "El producto seleccionado ya está incluido en la factura.");
    EXPECT_EQ(refusalOf([&] { entry.enterProduct("7441000000001"); }),
              "El producto seleccionado no existe, no es en consignación ó no está asignado al proveedor "
              "seleccionado.");
    // 2 × 5,000 is 10,000, and 13 % tax adds 1,300.
    EXPECT_EQ(entry.totals().nmontotota, 11300);
    // The supplier charges the product's tax, and a fraction needs a product that allows it.
    given("update inproducto set cdecimales = 'N' where cnumproduc = :p", {{"p", craft}});
    // The line has to go first, or the next one would be refused as a duplicate and not for its
    // fraction.
    entry.deleteLine(0);
    EXPECT_EQ(refusalOf([&] { typeLine(entry, 1.5_d); }),
              "El producto seleccionado no admite decimales en la cantidad.");
    EXPECT_EQ(entry.totals().nmontotota, 0);
    typeLine(entry, 3);
    // No price was typed this time, so the line takes the product's cost of 6,000.
    EXPECT_EQ(entry.lines().front().npreciouni, 6000);
    // What a column cannot hold is refused before the line is taken.
    entry.deleteLine(0);
    EXPECT_EQ(refusalOf([&] { typeLine(entry, Decimal::parse(u"100000000000").value()); }),
              "La cantidad excede el máximo permitido (99999999999.9999).");
    // The quantity is within its own limit, but multiplied by the price it gives nearly 10^16, far
    // beyond what the total can hold.
    EXPECT_EQ(refusalOf([&] { typeLine(entry, 9'999'999, 999'999'999); }),
              "El total de la línea excede el máximo permitido (9999999999999.99).");
    EXPECT_THAT(entry.lines(), IsEmpty());
    // A line is needed here so that the refused change of supplier has something to empty.
    typeLine(entry, 3);
    // Another supplier empties the lines, even when it is refused.
    EXPECT_THAT(refusalOf([&] { entry.enterSupplier("1"); }), Mentions("no admite compras en consignación"));
    EXPECT_THAT(entry.lines(), IsEmpty());
}

TEST_F(ConsignmentForms, ARequestLoadsItsLinesOfTheProductsUnitAndTheSaveAppliesIt) {
    withQuirk("consignmentFromRequests");
    given("insert into cpsolicitu (cnumsolici, cstatusord, ctiposolic, ccodprovee, ccodbodega, cnotaorden) "
          "values ('0000000012', 'P', 'C', '0002', '0003', 'Feria')");
    given("insert into cpdetasoli (cnumsolici, nnumlinea, cnumproduc, cdescprodu, cunimedida, ncantidad) values "
          "('0000000012', 1, :p, 'CANASTA', '0001', 4), ('0000000012', 2, :p, 'CANASTA', '0002', 9)",
          {{"p", craft}});
    ConsignmentEntry entry(session);
    EXPECT_TRUE(entry.loadsRequests());
    // A lookup closed without a choice leaves an empty document that may still be typed.
    entry.loadRequest({});
    EXPECT_THAT(entry.lines(), IsEmpty());
    EXPECT_TRUE(entry.enabled("cmdguardar"));
    entry.loadRequest("0000000012");
    ASSERT_EQ(entry.lines().size(), 1u);
    // The request's number becomes the consignment's number, and its cnotaorden becomes the
    // observation.
    EXPECT_EQ(entry.number(), "0000000012");
    EXPECT_EQ(entry.observation(), "Feria");
    // The request gives no price, so the cost is used: 4 × 6,000 is 24,000, plus 13 % or 3,120.
    EXPECT_EQ(entry.lines().front().npreciotot, 27120);
    // cmdguardar is the button that adds a line. It was enabled on the empty document and is off
    // now, so a loaded request takes no further lines.
    EXPECT_FALSE(entry.enabled("cmdguardar"));
    user.willAnswer(Answer::Yes);
    ASSERT_TRUE(entry.procesar());
    // Saving the consignment also moves the request from "P" to "A".
    EXPECT_EQ(value("select cstatusord from cpsolicitu"), "A");
    EXPECT_EQ(value("select nexistenci from inexistenc where ccodbodega = '0003' and cnumproduc = :p", {{"p", craft}}),
              4);
    expectBooksBalance(db);
}

TEST_F(ConsignmentForms, AConsignmentIsTypedSavedPrintedAndVoidedOnTheScreens) {
    Form& form = open("cpfpconsig");
    EXPECT_EQ(form.windowTitle(), "Compras en Consignación");
    // The number is digits only: a letter typed is refused as it is typed, and said.
    form.focus("cnumdocume");
    type("CONS-77");
    EXPECT_EQ(form["cnumdocume"].text(), "77");
    EXPECT_THAT(user.notices, Contains("El campo admite solo dígitos, hasta 20"));
    form["cnumdocume"].enter("4500");
    form["ccodprovee"].enter("2");
    form["ncantidad"].enter(Decimal(5));
    form["cnumproduc"].enter("3");
    EXPECT_EQ(form.control<QPushButton>("cmdguardar").text(), "Agregar (F6)");
    type("{F6}");
    // Supr deletes the selected line from the grid, and only there.
    EXPECT_EQ(form.control("cmdBorrar").toolTip(), "Borrar Item (Supr)");
    form.focus("grdDetalle");
    type("{Del}");
    EXPECT_TRUE(form.control<Grid>("grdDetalle").rows().empty());
    form["ncantidad"].enter(Decimal(5));
    form["cnumproduc"].enter("3");
    type("{F6}");
    // This quantity is typed but never added. It must not reach the document: there is still one
    // line, 5 × 6,000 plus 13 % is 33,900, and 5 units enter the stock.
    form["ncantidad"].enter(Decimal(2));
    EXPECT_EQ(form.control<Grid>("grdDetalle").rows().size(), 1);
    EXPECT_EQ(form["nmontotota"].number(), 33900);
    photograph(form);
    user.willAnswer(Answer::Yes);
    click("cmdProcesar");
    EXPECT_THAT(user.told(), ElementsAre("La compra fue registrada satisfactoriamente."));
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports[0].layout, "cpreconsig");
    EXPECT_EQ(output.reports[0].rows().size(), 1);
    // The form empties itself after a save, ready for the next consignment.
    EXPECT_EQ(form["cnumdocume"].text(), "");
    EXPECT_EQ(value("select nexistenci from inexistenc where ccodbodega = '0003' and cnumproduc = :p", {{"p", craft}}),
              5);
    form.close();

    Form& voiding = open("cpfpanucon");
    EXPECT_EQ(voiding.windowTitle(), "Anular Compras en Consignación");
    // The supplier goes in before the number, since the number is looked up among that supplier's
    // documents.
    voiding["ccodprovee"].enter("2");
    voiding["cnumdocume"].enter("4500");
    voiding.refresh();
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_EQ(voiding.control<Grid>("grdDetalle").rows().size(), 1);
    EXPECT_EQ(voiding["nmontotota"].number(), 33900);
    photograph(voiding);
    user.willAnswer(Answer::Yes);
    click("cmdAnular");
    EXPECT_THAT(user.told(), ElementsAre("La compra fue anulada satisfactoriamente..."));
    ASSERT_EQ(output.reports.size(), 2u);
    // Voiding prints the document again, now with the state "A".
    EXPECT_EQ(output.reports[1].rows().front().text("cstatdocum"), "A");
    // The void takes back the 5 units that the save had brought in.
    EXPECT_EQ(value("select nexistenci from inexistenc where ccodbodega = '0003' and cnumproduc = :p", {{"p", craft}}),
              0);
    voiding["ccodprovee"].enter("2");
    // A second void is stopped as soon as the number is entered, before any button is pressed.
    EXPECT_THAT(refusalOf([&] { voiding["cnumdocume"].enter("4500"); }), "La factura seleccionada ya fue anulada.");
    expectBooksBalance(db);
}

TEST_F(ConsignmentForms, WhereTheRoutineIsThereAnEarlierConsignmentIsShownReprintedAndASheetImported) {
    withQuirk("consignmentSearchAndImport");
    // This consignment is saved without the screen. Its report is the first in output.reports,
    // which is why the reprint below is expected as the second.
    ConsignmentEntry typed(session);
    typed.enterNumber("88");
    typed.enterSupplier("2");
    typeLine(typed, 2, 100);
    user.willAnswer(Answer::Yes);
    typed.procesar();
    EXPECT_THAT(user.told(), ElementsAre("La compra fue registrada satisfactoriamente."));

    Form& form = open("cpfpconsig");
    EXPECT_TRUE(form.control<QPushButton>("btnImpCoExcel").isVisible());
    // The handler for the dialog is set before the click, because the dialog opens and closes
    // within that click.
    inDialog("busquedas", [&](Form& search) {
        photograph(search, "cpfpconsig-busqueda");
        type("{Enter}{Enter}");
    });
    click("cmdBuscar");
    EXPECT_EQ(form["cnumdocume"].text(), "88");
    // A consignment that was found is already saved, so it can be reprinted but not processed
    // again. "Nuevo" makes processing available once more.
    EXPECT_FALSE(form.control<QPushButton>("cmdProcesar").isEnabled());
    click("cmdImprimir");
    ASSERT_EQ(output.reports.size(), 2u);
    // The reprint uses a layout of its own, cpreconsi1, and not the cpreconsig of the save.
    EXPECT_EQ(output.reports[1].layout, "cpreconsi1");
    click("cmdNuevo");
    EXPECT_TRUE(form.control<QPushButton>("cmdProcesar").isEnabled());

    // The sheet: product, warehouse, quantity and price, under a row of headings.
    Sheet sheet;
    // Rows and columns count from 1, and row 1 holds the headings, so the lines start at row 2.
    for (int column = 1; column <= 4; ++column)
        sheet.set(1, column, QString("Título %1").arg(column));
    sheet.set(2, 1, "3");
    sheet.set(2, 2, Decimal(3));
    sheet.set(2, 3, Decimal(7));
    sheet.set(2, 4, Decimal(250));
    const std::vector<ConsignmentLine> lines = consignmentSheetLines(sheet, consignmentSheetColumns(session));
    ASSERT_EQ(lines.size(), 1u);
    // The warehouse was a plain number 3 in the sheet and is read as the four-character code 0003.
    EXPECT_EQ(lines[0].ccodbodega, "0003");
    EXPECT_EQ(lines[0].ncantidad, 7);
    inDialog("cpfpconsie", [&](Form& dialog) {
        photograph(dialog);
        type("{Esc}");
    });
    click("btnImpCoExcel");
}

// Buscar, by its letter or by the mouse, with an observation typed and not yet left: nothing of it reaches the
// consignment loaded, nor the next one, nor stays on the screen.
TEST_F(ConsignmentForms, AnObservationTypedBeforeASearchReachesNoConsignmentLoaded) {
    withQuirk("consignmentSearchAndImport");
    ConsignmentEntry typed(session);
    typed.enterNumber("88");
    typed.enterSupplier("2");
    typed.enterObservation("Guardada");
    typeLine(typed, 2, 100);
    user.willAnswer(Answer::Yes);
    typed.procesar();
    // Reading the messages also clears them. Otherwise the message of this save would satisfy the
    // check for the same text inside the loop.
    user.told();

    // Each round saves a consignment of its own, so two numbers are needed. The number also
    // decides how the search is started.
    for (const char* number : {"901", "902"}) {
        // The string_view makes this a comparison of the text, where two char pointers would be
        // compared by address.
        const bool byLetter = number == std::string_view("901");
        SCOPED_TRACE(byLetter ? "Alt+B" : "the mouse");
        Form& form = open("cpfpconsig");
        // The field keeps the focus after the typing, so its text has not been handed to the entry
        // when the search starts. That is the case under test.
        form.focus("cnotadocum");
        type("Escrita");
        inDialog("busquedas", "{Enter}{Enter}");
        if (byLetter)
            type("{Alt+B}");
        else
            click("cmdBuscar");
        EXPECT_EQ(form["cnumdocume"].text(), "88");
        EXPECT_EQ(form["cnotadocum"].text(), "Guardada");
        click("cmdNuevo");
        EXPECT_EQ(form["cnotadocum"].text(), "");
        form["cnumdocume"].enter(number);
        form["ccodprovee"].enter("2");
        form["ncantidad"].enter(Decimal(1));
        form["cnumproduc"].enter("3");
        type("{F6}");
        user.willAnswer(Answer::Yes);
        click("cmdProcesar");
        EXPECT_THAT(user.told(), Contains("La compra fue registrada satisfactoriamente."));
        // Either text left behind, the typed "Escrita" or the loaded "Guardada", would show up in
        // this column.
        EXPECT_EQ(value("select cnotadocum from cpconsigna where cnumdocume = :n", {{"n", number}}), "");
        EXPECT_EQ(value("select cnotadocum from cpconsigna where cnumdocume = '88'"), "Guardada");
        form.close();
    }
}

// Reading a sheet needs neither a session nor a database, so this is a plain test without the
// fixture, using the reader's default columns.
TEST(ConsignmentSheet, ALineThatDoesNotReadAsItsColumnsRefusesTheSheet) {
    // Row 2 is a valid line that stays the same, and row 3 takes the quantity and price under
    // test. Row 3 names its product as text and gives no warehouse, which is accepted.
    const auto sheetWith = [](const Value& quantity, const Value& price) {
        Sheet sheet;
        sheet.set(1, 3, QString("Cantidad"));
        sheet.set(2, 1, Decimal(3));
        sheet.set(2, 2, Decimal(3));
        sheet.set(2, 3, Decimal(7));
        sheet.set(2, 4, Decimal(250));
        sheet.set(3, 1, QString("3"));
        sheet.set(3, 3, quantity);
        sheet.set(3, 4, price);
        // A total under the lines, with no product.
        sheet.set(4, 3, Decimal(9));
        return sheet;
    };
    // A row with a zero quantity and no price is skipped without a refusal, so only row 2 is read.
    const std::vector<ConsignmentLine> lines = consignmentSheetLines(sheetWith(Decimal(0), Value()));
    ASSERT_EQ(lines.size(), 1u);
    // The product keeps the form it has in the sheet, while the warehouse is filled up to four
    // characters.
    EXPECT_EQ(lines[0].cnumproduc, "3");
    EXPECT_EQ(lines[0].ccodbodega, "0003");
    const QString row3 = "La fila 3, columna ";
    // Each case gives a quantity, a price and the expected refusal, and an empty text means that
    // the sheet must be read. In the last case both values are accepted by themselves, but their
    // product is close to 10^24.
    const std::vector<std::tuple<Value, Value, QString>> cases{
        {QString("siete"), Decimal(1), row3 + "C, no se puede importar: \"siete\" no es un número."},
        {Decimal(-2), Decimal(1), row3 + "C, no se puede importar: -2 es negativo."},
        {Decimal(2), QString("1,5"), row3 + "D, no se puede importar: \"1,5\" no es un número."},
        {Decimal::parse(u"2.00001").value(), Decimal(1),
         row3 + "C, no se puede importar: 2.00001 tiene más de 4 decimales."},
        {Decimal::parse(u"2.5").value(), Decimal::parse(u"1.005").value(), ""},
        {Decimal::parse(u"99999999999").value(), Decimal::parse(u"9999999999999").value(),
         "La fila 3 da un total de más de 13 cifras enteras."},
    };
    for (const auto& [quantity, price, refusal] : cases) {
        SCOPED_TRACE(refusal.toStdString());
        try {
            const std::vector<ConsignmentLine> read = consignmentSheetLines(sheetWith(quantity, price));
            // Reaching this line with a refusal expected fails the case, and a refusal where none
            // was expected fails in the handler below.
            EXPECT_EQ(refusal, "");
            // Two lines are rows 2 and 3. The total in row 4 has no product and is not counted.
            EXPECT_EQ(read.size(), 2u);
        } catch (const Refusal& refused) {
            EXPECT_EQ(refused.message.text, refusal);
        }
    }
}

} // namespace
} // namespace nivar
