#include "invoice_window.h"

namespace nivar {
namespace {

/// The register's window with a cashier who types ahead, as a scanner does, and boxes on the screen.
class RegisterKeys : public InvoicingWindow {
protected:
    RegisterKeys() { showBoxes(); }
};

// An impatient second Enter after an unknown code went back to Producto, which still showed the code: the refusal
// came a second time, and the next scan went into that second box.
TEST_F(RegisterKeys, ARefusedCodeLeavesProductoEmptyAndTheNextScanGoesOnTheInvoice) {
    InvoiceForm& form = openForm();
    typeAhead("{F5}{F6}" + code(43) + "{Enter}7441000009999{Enter}");
    ASSERT_EQ(boxesRead.size(), 1);
    EXPECT_EQ(form["cnumproduc"].text(), "");
    EXPECT_EQ(focused(), "cnumproduc");
    typeAhead("7441000009999{Enter}{Enter}" + code(44) + "{Enter}");
    EXPECT_EQ(boxesRead.size(), 2);
    EXPECT_THAT(codesInGrid(), ElementsAre(code(43), code(44)));
    EXPECT_EQ(form.entry().draft().lines.size(), 2);
    EXPECT_EQ(form["cnumproduc"].text(), "");
    EXPECT_EQ(focused(), "cnumproduc");
    // Nothing refused waits in Producto to be refused again: the payment and the save typed behind the code go on.
    typeAhead("7441000009999{Enter}{F9}{F9}{F5}");
    EXPECT_EQ(boxesRead.size(), 3);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].lines.size(), 2);
}

// A scanner that ends its codes with two Enters: the second moved the cursor to the warehouse's search button, and
// the next scan's Enter opened "Buscar Bodega" (which, unscripted, fails the test).
TEST_F(RegisterKeys, AnEnterOnTheEmptyProductoOfTheLineForTheNextScanLeavesTheCursorThere) {
    InvoiceForm& form = openForm();
    typeAhead("{F5}{F6}" + code(1) + "{Enter}{Enter}" + code(2) + "{Enter}{Enter}{Enter}" + code(3) + "{Enter}");
    EXPECT_THAT(codesInGrid(), ElementsAre(code(1), code(2), code(3)));
    EXPECT_EQ(focused(), "cnumproduc");
    EXPECT_THAT(boxesRead, IsEmpty());
    // Tab still goes on from there.
    typeAhead("{Tab}");
    EXPECT_EQ(focused(), "cmdBodegas");
    typeAhead("{Shift+Tab}{Enter}");
    EXPECT_EQ(focused(), "cnumproduc");
    EXPECT_EQ(form.entry().draft().lines.size(), 3);
}

// Alt+S, Alt+Q and Alt+Z typed "s", "q" and "z" into Cliente.
TEST_F(RegisterKeys, AltAndALetterThatNoButtonCarriesTypesNothing) {
    InvoiceForm& form = openForm();
    typeAhead("{F5}");
    ASSERT_EQ(focused(), "cidasociad");
    typeAhead("{Alt+S}{Alt+Q}{Alt+Z}{Alt+7}");
    EXPECT_EQ(form["cidasociad"].text(), "");
    typeAhead("1001{Alt+S}{Enter}");
    EXPECT_EQ(form.entry().draft().customer.cidasociad, "1001");
    // The letter that a button carries still presses it: Alt+P, "Forma de Pago".
    inDialog("fafppagos", "{F9}");
    typeAhead("{F6}" + code(1) + "{Enter}{Alt+P}");
    EXPECT_EQ(form["nmontopaga"].number(), 1000);
    EXPECT_THAT(boxesRead, IsEmpty());
}

// An order number refused in Pedido stayed there after Esc dropped the invoice: the next customer's F6 read it
// again, refused it, and the scan, the payment and the save typed behind went into Pedido.
TEST_F(RegisterKeys, TheInvoiceDroppedWithEscLeavesNoRefusedOrderForTheNextCustomer) {
    InvoiceForm& form = openForm();
    typeAhead("{F5}");
    form.focus("cnumpedido");
    typeAhead("999{Enter}");
    ASSERT_THAT(boxesRead, ElementsAre("No existe el pedido seleccionado"));
    EXPECT_EQ(form["cnumpedido"].text(), "000000000000999");
    typeAhead("{Esc}");
    EXPECT_FALSE(form.entry().entering());
    EXPECT_EQ(form["cnumpedido"].text(), "");
    typeAhead("{F5}1001{Enter}{F6}" + code(1) + "{Enter}{F9}{F9}{F5}");
    EXPECT_THAT(boxesRead, ElementsAre("No existe el pedido seleccionado"));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].customer.cidasociad, "1001");
    EXPECT_EQ(saved[0].lines.size(), 1);
    EXPECT_FALSE(saved[0].order);
    EXPECT_EQ(form["cnumpedido"].text(), "");
}

// F6 on the idle register did nothing, and the scan typed after it opened an invoice with the code in Cliente.
TEST_F(RegisterKeys, F6OnTheIdleRegisterOpensTheInvoiceAndItsLineForTheScanThatFollows) {
    showQuestions();
    spanishButtons();
    const std::vector<std::pair<const char*, QString>> idle{
        {"just opened", ""}, {"after a discarded sale", "{F5}{F6}" + code(1) + "{Enter}{Esc}"}};
    for (const auto& [when, before] : idle) {
        SCOPED_TRACE(when);
        InvoiceForm& form = openForm();
        boxKeys = {"S"};
        typeAhead(before);
        ASSERT_FALSE(form.entry().entering());
        typeAhead("{F6}" + code(26) + "{Enter}");
        EXPECT_TRUE(form.entry().entering());
        EXPECT_EQ(form.entry().draft().customer.cidasociad, "");
        EXPECT_THAT(codesInGrid(), ElementsAre(code(26)));
        EXPECT_EQ(focused(), "cnumproduc");
        boxKeys = {"S"};
        typeAhead("{Esc}");
        form_->close();
        form_.reset();
    }
    EXPECT_TRUE(saved.empty());
}

// Alt+F4, or the close box, on the register with a sale under entry did nothing and said nothing: the window
// manager's close went past Esc's question. It asks it, and the window stays until the cashier drops the sale.
TEST_F(RegisterKeys, ClosingTheWindowWithASaleUnderEntryAsksWhetherToDiscardItAsEscDoes) {
    InvoiceForm& form = openForm();
    typeAhead("{F5}{F6}" + code(1) + "{Enter}");
    // The close event, as the window manager sends it for Alt+F4 or the close box.
    user.willAnswer(Answer::No);
    EXPECT_FALSE(form.close());
    EXPECT_THAT(user.questions, ElementsAre("¿Desea descartar la factura en proceso?"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.entry().entering());
    EXPECT_THAT(codesInGrid(), ElementsAre(code(1)));
    user.willAnswer(Answer::Yes);
    EXPECT_TRUE(form.close());
    EXPECT_EQ(user.questions.size(), 2);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(saved.empty());
}

// A scan typed into a line's "% Descuento" was cut to its mask, and the line was kept at 74 % off; typed into the
// price, at a unit price of 744,100,000. A number that the field cannot hold is refused as it was typed, the line keeps
// what it had, and once the cashier mends the field, still selected, the line is kept as mended.
TEST_F(RegisterKeys, ANumberThatALinesFieldCannotHoldIsRefusedAndTheLineIsKeptAsMended) {
    // Moves the cursor with the key until it reaches the field.
    const auto tabTo = [this](const QString& field, const QString& key) {
        for (int keys = 0; keys < 6 && focused() != field; ++keys)
            typeAhead(key);
        return focused();
    };
    // A scan typed into the field, refused and mended by what the cashier types over it.
    const auto refusedAndMended = [this](const QString& field, const QString& told, const QString& mended) {
        InvoiceForm& form = *form_;
        const LineEntry before = form.entry().line();
        boxesRead.clear();
        typeAhead(code(6) + "{Enter}");
        EXPECT_THAT(boxesRead, ElementsAre(told));
        EXPECT_EQ(focused(), field);
        EXPECT_EQ(form.control<QLineEdit>(field).text(), code(6)) << "kept as typed, to be mended";
        EXPECT_EQ(form.entry().line().ndescuento, before.ndescuento);
        EXPECT_EQ(form.entry().line().npreciouni, before.npreciouni);
        typeAhead(mended);
        EXPECT_EQ(form.control<QLineEdit>(field).text(), mended);
    };

    // At the sample's register, which stores each scan at once, the discount is typed on the line for the next scan
    // before its scan.
    openForm();
    typeAhead("{F5}{F6}" + code(1) + "{Enter}");
    ASSERT_EQ(tabTo("ndescuento", "{Tab}"), "ndescuento");
    refusedAndMended("ndescuento", "El monto máximo que admite el campo es 99.9999", "10");
    ASSERT_EQ(tabTo("cnumproduc", "{Shift+Tab}"), "cnumproduc");
    typeAhead(code(2) + "{Enter}{F9}{F9}{F5}");
    EXPECT_EQ(boxesRead.size(), 1);
    ASSERT_EQ(saved.size(), 1);
    ASSERT_EQ(saved[0].lines.size(), 2);
    EXPECT_EQ(saved[0].lines[0].ndescuento, 0);
    EXPECT_EQ(saved[0].lines[1].cnumproduc.right(13), code(2));
    EXPECT_EQ(saved[0].lines[1].ndescuento, 10);

    // Product 2's price is typed at the sale, once its code is read. The sample's register stores the line as its
    // code is read, before the price can be typed: at a register where F6 stores the line, the price is typed there.
    form_.reset();
    saved.clear();
    given("update facajas set cautosave = 'N' where ccodigocaj = '0001'");
    openForm();
    typeAhead("{F5}{F6}2{Tab}");
    ASSERT_EQ(tabTo("npreciouni", "{Tab}"), "npreciouni");
    refusedAndMended("npreciouni", "El monto máximo que admite el campo es 999,999,999.99", "2500");
    typeAhead("{Enter}{F6}{F9}{F9}{F5}");
    EXPECT_EQ(boxesRead.size(), 1);
    ASSERT_EQ(saved.size(), 1);
    ASSERT_EQ(saved[0].lines.size(), 1);
    EXPECT_EQ(saved[0].lines[0].npreciouni, 2500);
}

// At a register where F6 stores the line: after a new line was refused for decimals in a product sold in whole units,
// the line stayed open, and F5 did nothing and said nothing, also after the payment. The refused line is closed and
// the sale of the lines kept is saved; a line typed and not yet stored is not dropped, and F5 says why it waits.
TEST_F(RegisterKeys, F5ClosesARefusedLineAndSavesTheLinesKeptOrSaysWhyNot) {
    given("update inproducto set cdecimales = 'N' where cnumproduc = '00" + code(2) + "'");
    given("update facajas set cautosave = 'N' where ccodigocaj = '0001'");
    InvoiceForm& form = openForm();
    typeAhead("{F5}{F6}" + code(1) + "{F6}{F6}" + code(2) + "{Enter}");
    ASSERT_EQ(form.entry().draft().lines.size(), 1);
    form.focus("ncantidad");
    typeAhead("1.5{F6}");
    ASSERT_THAT(boxesRead, ElementsAre("El producto seleccionado no admite decimales en la cantidad a facturar."));
    ASSERT_EQ(form.entry().lineState(), LineState::New);

    // Typed into again, it is a line under entry that F5 does not drop.
    boxesRead.clear();
    form.focus("ncantidad");
    typeAhead("2{F5}");
    EXPECT_THAT(boxesRead,
                ElementsAre("Debe guardar la línea en edición (F6) o descartarla antes de guardar la factura"));
    EXPECT_EQ(form.entry().lineState(), LineState::New);
    EXPECT_THAT(saved, IsEmpty());

    // Refused again as it stands, F5 closes it and saves the sale of the line kept, once paid.
    form.focus("ncantidad");
    typeAhead("1.5{F6}");
    boxesRead.clear();
    typeAhead("{F9}{F9}{F5}");
    EXPECT_THAT(boxesRead, IsEmpty());
    ASSERT_EQ(saved.size(), 1);
    ASSERT_EQ(saved[0].lines.size(), 1);
    EXPECT_EQ(saved[0].lines[0].cnumproduc.right(13), code(1));
}

} // namespace
} // namespace nivar
