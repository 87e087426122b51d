/*
 * Clicks the command buttons that line_commands builds and reads back the lines, the mode, the
 * tooltips and the messages. A click runs one of the fixture's callbacks on its DocumentLines,
 * whose mode then decides what the same button does next and which buttons are enabled. The order
 * of clicks matters, since each starts from the mode, the selection and the `typed` text that the
 * steps before it left.
 */
#include "forms/add_delete.h"
#include "support/form_scenario.h"

#include <QAbstractButton>

namespace nivar {
namespace {

/// A document whose lines are codes, with the table of states that a caller gives: the code can be typed only in a
/// new line, deleting is shut while a line is entered.
class LineCommandsEditor : public FormScenario {
protected:
    // Two buttons serve four actions: cmdNuevoItem starts a line or saves it, cmdModificar starts
    // a change or reverts the entry. The callbacks read `typed` and `open` when they are called,
    // so a test sets these members and need not build the form again.
    LineCommandsEditor() {
        form.setBody(line_commands({.mode = [this] { return lines.mode(); },
                                    .nuevo = [this] { lines.startNew(); },
                                    .salvar = [this] { lines.save(typed); },
                                    .modificar = [this] { lines.startModify(); },
                                    .revertir = [this] { lines.cancel(); },
                                    .borrar = [this] { lines.remove(); },
                                    .nuevoEnabled = [this] { return open; },
                                    .borrarEnabled = [this] { return lines.allows("cmdBorrar"); }}));
        show(form);
    }
    QString tips() { return form.control("cmdNuevoItem").toolTip() + "/" + form.control("cmdModificar").toolTip(); }

    Form form{workspace, "lineas", "Prueba"};
    // The states stand in the order None, New, Modify: {false, true, false} allows codigo in New
    // alone, and {true, false, false} allows cmdBorrar only while no line is being entered.
    DocumentLines<QString> lines{[](const QString& code) { return code; },
                                 "Ya existe",
                                 {{"codigo", {false, true, false}}, {"cmdBorrar", {true, false, false}}}};
    QString typed;
    bool open = true;
};

TEST_F(LineCommandsEditor, TheButtonsFollowTheLineModeAndTheCallersTable) {
    EXPECT_EQ(tips(), "Nuevo Item/Modificar");
    EXPECT_FALSE(lines.allows("codigo"));
    click("cmdNuevoItem");
    EXPECT_EQ(lines.mode(), LineMode::New);
    EXPECT_EQ(tips(), "Salvar/Revertir");
    EXPECT_TRUE(lines.allows("codigo"));
    EXPECT_FALSE(form.control("cmdBorrar").isEnabled());
    typed = "A";
    // This click saves A and ends the entry, the next starts another line, and the one after
    // `typed` becomes B saves that.
    click("cmdNuevoItem");
    click("cmdNuevoItem");
    typed = "B";
    click("cmdNuevoItem");
    EXPECT_THAT(lines.lines(), ElementsAre("A", "B"));
    EXPECT_EQ(lines.selected(), 1);
    EXPECT_TRUE(form.control("cmdBorrar").isEnabled());

    // The selected line is the one modified; a code that another line holds ends the entry on that line.
    click("cmdModificar");
    EXPECT_EQ(lines.mode(), LineMode::Modify);
    EXPECT_FALSE(lines.allows("codigo"));
    typed = "A";
    click("cmdNuevoItem");
    EXPECT_THAT(user.told(), ElementsAre("Ya existe"));
    EXPECT_EQ(lines.mode(), LineMode::None);
    EXPECT_EQ(lines.selected(), 0);
    // The refused change left B as it was but moved the selection to A, so B is selected again
    // before it becomes C.
    lines.select(1);
    click("cmdModificar");
    typed = "C";
    click("cmdNuevoItem");
    EXPECT_THAT(lines.lines(), ElementsAre("A", "C"));

    // Cancelling leaves the lines alone; deleting takes the selected one.
    click("cmdNuevoItem");
    click("cmdModificar");
    EXPECT_EQ(lines.mode(), LineMode::None);
    EXPECT_EQ(lines.lines().size(), 2u);
    lines.select(0);
    click("cmdBorrar");
    EXPECT_THAT(lines.lines(), ElementsAre("C"));

    open = false;
    form.refresh();
    EXPECT_FALSE(form.control("cmdNuevoItem").isEnabled());
}

TEST_F(LineCommandsEditor, TheButtonsTakeTheNamesTheDocumentGives) {
    Form named{workspace, "lineas2", "Prueba"};
    bool started = false;
    // The callbacks left out are not needed: only the first button is clicked, and the mode stays
    // None.
    named.setBody(line_commands({.mode = [this] { return lines.mode(); },
                                 .nuevo = [&started] { started = true; },
                                 .nuevoName = "cmdNuevoLinea",
                                 .modificarName = "cmdModificaLinea",
                                 .borrarName = "cmdBorraLinea"}));
    show(named);
    EXPECT_EQ(named.findChild<QWidget*>("cmdModificar"), nullptr);
    EXPECT_NE(named.findChild<QWidget*>("cmdModificaLinea"), nullptr);
    EXPECT_NE(named.findChild<QWidget*>("cmdBorraLinea"), nullptr);
    named.control<QAbstractButton>("cmdNuevoLinea").click();
    EXPECT_TRUE(started);
}

} // namespace
} // namespace nivar
