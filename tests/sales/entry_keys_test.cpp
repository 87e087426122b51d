#include "invoice_window.h"

namespace nivar {
namespace {

/// The register's window with a cashier who types ahead, as a scanner does, and boxes on the screen.
class RegisterKeys : public InvoicingWindow {
protected:
    RegisterKeys() { showBoxes(); }
};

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

} // namespace
} // namespace nivar
