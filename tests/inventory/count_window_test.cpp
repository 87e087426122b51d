/*
 * Drives the physical inventory form "infpfisico" with keys and clicks, then checks the focus, the
 * texts on screen and the rows in the database. F5 begins a count and a second F5 saves it under a
 * number shown in nconfisico; once F9 has processed the count or F8 has deleted it, that field
 * reads "0" again. Answers and dialog scripts are queued before the key that calls for them.
 */
#include "forms/grid.h"
#include "forms/printing/window_dialogs.h"
#include "inventory/layouts/inventory_layouts.h"
#include "inventory/ui/count_form.h"
#include "inventory/ui/inventory_forms.h"
#include "support/books.h"
#include "support/form_scenario.h"

#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>

namespace nivar {
namespace {

class CountWindow : public FormScenario {
protected:
    CountWindow() {
        workspace.add(inventoryForms());
        session.devices->layouts.add(inventoryLayouts());
    }
    // The full code has 15 characters, so code(1) is "007441000000001". The first test types it
    // without the two zeros and still finds the row under the full code.
    static QString code(int n) { return "00" + QString::number(7441000000000 + n); }
};

TEST_F(CountWindow, ASheetIsCountedSavedAndProcessedByKeys) {
    Form& form = open("infpfisico");
    EXPECT_EQ(form.windowTitle(), "Inventario Físico");
    photograph(form);
    type("{F5}");
    EXPECT_EQ(focused(), "dfechacrea");
    const Grid& grid = form.control<Grid>("grddetalles");
    ASSERT_GT(grid.rows().size(), 4);
    EXPECT_FALSE(form.findChild<QWidget*>("cmdSalir")->isEnabled());
    form.focus("cnumproduc");
    type(QString::number(7441000000001) + "{Enter}");
    form.focus("nexistenci");
    type("{Ctrl+A}103{Enter}");
    EXPECT_EQ(focused(), "cnumproduc");
    EXPECT_EQ(form["cnumproduc"].text(), code(2));
    form.focus("nexistenci");
    type("{Ctrl+A}96{Enter}");
    photograph(form, "infpfisico-conteo");
    type("{F5}");
    // 103 counted less the 50 in stock leaves a difference of 53.
    EXPECT_EQ(grid.rows().find("cnumproduc", code(1))->number("ndiferenci"), 53);
    EXPECT_NE(form["nconfisico"].text(), "0");

    // The first warehouse by description is the central one, which holds 50 of each. A click on "Tipo" orders the list
    // by category and name.
    auto* header = grid.horizontalHeader();
    header->sectionClicked(3);
    EXPECT_EQ(static_cast<CountForm&>(form).entry().order(), QStringList({"ccateprodu", "cnomproduc"}));

    user.willAnswer(Answer::Yes);
    type("{F9}");
    EXPECT_THAT(user.told(), Contains("Inventario actualizado satisfactoriamente"));
    // Processing replaces the stock with the count, so product 2 ends at 96 and not at 50 + 96.
    // The expected figure is read through the database too, which compares two values of the same
    // kind.
    EXPECT_EQ(
        value("select nexistenci from inexistenc where ccodbodega = :w and cnumproduc = :p",
              {{"w", static_cast<CountForm&>(form).entry().warehouses().front().text("ccodbodega")}, {"p", code(2)}}),
        value("select 96"));
    EXPECT_EQ(form["nconfisico"].text(), "0");
    expectBooksBalance(db);
}

TEST_F(CountWindow, EveryDialogGivesTheFocusBackToTheCount) {
    session.devices->dialogs = std::make_shared<WindowDialogs>(workspace);
    Form& form = open("infpfisico");
    type("{F5}{F5}");
    ASSERT_NE(form["nconfisico"].text(), "0") << user.told().join('\n').toStdString();
    // The key that opens each dialog is pressed where the user was, and the focus comes back there.
    QWidget* const where = form.focusWidget();
    // A null here would make the later comparisons pass whenever nothing at all had the focus.
    ASSERT_TRUE(where);
    const auto backOnTheCount = [&] {
        // Activation and focus changes come through the event loop, so pending events are handled
        // before either is compared.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &form);
        EXPECT_EQ(form.focusWidget(), where);
    };
    // The print dialog cancelled.
    inDialog("Prints_Reportes", "{Esc}");
    user.willAnswer(Answer::No);
    type("{Ctrl+P}");
    backOnTheCount();
    // The preview closed, and then the print dialog.
    inDialog("Prints_Reportes", [&](Form& dialog) {
        // Enter opens the preview, whose own script is queued below but before Ctrl+P sets
        // everything going. With the preview closed, this dialog must be the active window again;
        // Esc is sent only if it is still open.
        type("{Enter}");
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &dialog);
        if (dialog.isVisible())
            type("{Esc}");
    });
    inDialog("wpreview", "{Esc}");
    user.willAnswer(Answer::No);
    type("{Ctrl+P}");
    backOnTheCount();
    // F3, and F10 in the search.
    user.willAnswer(Answer::No);
    inDialog("busquedas", "{F10}");
    type("{F3}");
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &form);
    // Here any field of the form will do, not just the starting one. Without a focus widget the
    // comparison fails instead of dereferencing null.
    EXPECT_EQ(form.focusWidget() ? form.focusWidget()->window() : nullptr, &form);
}

TEST_F(CountWindow, ASheetIsImportedAndDeletedByKeysToo) {
    Form& form = open("infpfisico");
    type("{Ctrl+I}");
    EXPECT_THAT(user.told(), Contains("Debe seleccionar el inventario a importar"));
    type("{F5}");
    form.focus("nexistenci");
    type("{Ctrl+A}7{Enter}{F5}");
    // The number is kept before F8, because the form goes back to "0" and could no longer tell
    // which row to look for.
    const QString number = form["nconfisico"].text();
    ASSERT_NE(number, "0");
    user.willAnswer(Answer::Yes);
    type("{F8}");
    EXPECT_EQ(value("select count(*) from inencfisic where nconfisico = :n", {{"n", number}}), 0);
    EXPECT_EQ(form["nconfisico"].text(), "0");
}

TEST_F(CountWindow, TheShelvesAndTheLocationsOfTheirInstallations) {
    atInstallation("E045");
    Form& form = open("infpfisico");
    click("cmdNuevo");
    click("chkEstantes");
    EXPECT_TRUE(form.findChild<QWidget*>("btnEstantes")->isVisible());
    inDialog("infpstante", [this](Form& dialog) {
        photograph(dialog);
        auto* list = dialog.findChild<QListWidget*>("lstEstantes");
        // Ticking the first shelf is what makes the entry's list exactly "E01" once the dialog is
        // accepted.
        list->item(0)->setCheckState(Qt::Checked);
        dialog.findChild<QPushButton*>("cmdAceptar")->click();
    });
    click("btnEstantes");
    EXPECT_THAT(static_cast<CountForm&>(form).entry().shelves(), ElementsAre("E01"));
    photograph(form, "infpfisico-estantes");
}

// A count saved, modified, a text typed in Observaciones and the change cancelled (F4): the count was loaded as
// stored, but the cancelled text stayed on screen and the next save stored it.
TEST_F(CountWindow, ACancelledChangeShowsTheStoredObservation) {
    Form& form = open("infpfisico");
    type("{F5}");
    form.focus("cobservaci");
    type("PRIMERA TOMA{Enter}");
    type("{F5}");
    ASSERT_THAT(user.told(), ElementsAre("Inventario salvado satisfactoriamente"));
    // No condition is needed: the single save above leaves one count in the table.
    ASSERT_EQ(value("select cobservaci from inencfisic").text(), "PRIMERA TOMA");
    type("{F4}");
    form.focus("cobservaci");
    type("{Ctrl+A}OTRA");
    type("{F4}");
    EXPECT_EQ(form["cobservaci"].text(), "PRIMERA TOMA");
    // Opening the count for change and saving it without typing stores whatever the screen holds,
    // so a cancelled text left behind would show up in the database here.
    type("{F4}{F5}");
    EXPECT_EQ(value("select cobservaci from inencfisic").text(), "PRIMERA TOMA");
}

} // namespace
} // namespace nivar
