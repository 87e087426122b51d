#include "invoice_window.h"

#include <QApplication>
#include <QLineEdit>

namespace nivar {
namespace {

/// The register of an installation whose cashiers type a line's quantity in the grid, with boxes on the screen.
class GridQuantity : public InvoicingWindow {
protected:
    GridQuantity() {
        atInstallation("0033");
        given("update facajas set chabitgrid = 'S'");
        showBoxes();
    }
};

// A scan typed into the quantity cell left the line at 74,410,000, silently: the cell dropped the digits beyond its
// picture. It is refused with the field's message, the line keeps its quantity, and the quantity mended is taken.
TEST_F(GridQuantity, AScanTypedIntoTheQuantityCellIsRefusedAndTheLineKeepsItsQuantity) {
    // Stock enough for any quantity, so that only the cell's picture stands in the scan's way.
    given("update inexistenc set nexistenci = 999999999 where cnumproduc = '00" + code(1) + "'");
    InvoiceForm& form = openForm();
    typeAhead("{F5}{F6}" + code(1) + "{Enter}");
    ASSERT_THAT(codesInGrid(), ElementsAre(code(1)));
    // Past the line's buttons to the grid, whose cursor stands on the line's quantity.
    typeAhead("{Tab}{Tab}{Tab}");
    ASSERT_EQ(focused(), "grdDetalle");
    typeAhead(code(3) + "{Enter}");
    EXPECT_THAT(boxesRead, ElementsAre("El monto máximo que admite el campo es 99,999,999.9999"));
    EXPECT_EQ(gridRows()[0].number("ncantidad"), 1);
    EXPECT_EQ(form.entry().draft().lines.at(0).ncantidad, 1);
    typeAhead("2{Enter}");
    EXPECT_EQ(form.entry().draft().lines.at(0).ncantidad, 2);
    EXPECT_EQ(gridRows()[0].number("npreciotot"), 2 * gridRows()[0].number("npreciouni"));
    typeAhead("{F9}{F9}{F5}");
    ASSERT_EQ(saved.size(), 1);
    ASSERT_EQ(saved[0].lines.size(), 1);
    EXPECT_EQ(saved[0].lines[0].ncantidad, 2);
    EXPECT_EQ(boxesRead.size(), 1);
}

// "1,5" typed into the quantity cell showed as typed, or closed back to 1.0000, and nothing was said; F9 F9 F5 saved
// the line's quantity as 1.0000. It is refused as the quantity box refuses it, however the cell is left, and nothing
// is saved while it stands; the quantity mended is the one saved.
TEST_F(GridQuantity, AQuantityThatTheCellCannotReadIsRefusedAndNothingIsSaved) {
    InvoiceForm& form = openForm();
    typeAhead("{F5}{F6}" + code(1) + "{Enter}");
    ASSERT_THAT(codesInGrid(), ElementsAre(code(1)));
    typeAhead("{Tab}{Tab}{Tab}");
    ASSERT_EQ(focused(), "grdDetalle");
    const QString unreadable =
        "El número no es válido: la coma solo separa los miles, de tres en tres, y el punto los decimales.";
    for (const QString leaving : {"{Enter}", "{Tab}", "{F9}{F9}{F5}"}) {
        SCOPED_TRACE(qPrintable(leaving));
        boxesRead.clear();
        typeAhead("1,5" + leaving);
        // The keys typed behind a refusal go with it.
        EXPECT_THAT(boxesRead, ElementsAre(unreadable));
        EXPECT_THAT(saved, IsEmpty());
        EXPECT_EQ(gridRows()[0].number("ncantidad"), 1);
        EXPECT_EQ(form.entry().draft().lines.at(0).ncantidad, 1);
        const auto* cell = qobject_cast<const QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(cell && cell->parentWidget() == form.control<Grid>("grdDetalle").viewport());
        EXPECT_EQ(cell->text(), "1,5") << "the cell stays in edit with the text typed";
    }
    typeAhead("2{Enter}{F9}{F9}{F5}");
    ASSERT_EQ(saved.size(), 1);
    ASSERT_EQ(saved[0].lines.size(), 1);
    EXPECT_EQ(saved[0].lines[0].ncantidad, 2);
}

} // namespace
} // namespace nivar
