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

} // namespace
} // namespace nivar
