/*
 * Works the cost note window by keystrokes and checks what its controls show, where the focus goes
 * and what is told to the user. The window is opened by its name, infpndbncr, after its forms and
 * layouts are registered. Keys run through kind, type, account, product, amount and observations
 * to the button, and a box passes its text on when it is left, so the checks follow an Enter or
 * Tab. Rows that matter at opening are changed before open().
 */
#include "inventory/layouts/inventory_layouts.h"
#include "inventory/ui/inventory_forms.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

// Adds the inventory forms and layouts to a form scenario; without them the window could not be
// opened by name or print its voucher.
class CostNoteWindow : public FormScenario {
protected:
    CostNoteWindow() {
        workspace.add(inventoryForms());
        session.devices->layouts.add(inventoryLayouts());
    }
};

TEST_F(CostNoteWindow, TheKindReloadsTheTypesAndTheAccountOpensWhereTheTypeAllowsIt) {
    given("update intipmovin set cmodicuent = 'S' where ccodmovinv = '0005'");
    Form& form = open("infpndbncr");
    EXPECT_EQ(form.windowTitle(), "Notas de Débito y Crédito a Inventarios");
    EXPECT_EQ(focused(), "ctipoajust");
    // caption() gives the text shown, description and code, while text() gives the bare code, as
    // in the check for "0008" further down.
    EXPECT_EQ(form["ccodmovinv"].caption(), "Ajuste de entrada (0004)");
    EXPECT_EQ(form["ccuentacon"].text(), "4-02-01-003");
    EXPECT_EQ(form["cdescuenta"].text(), "Sobrantes de inventario");
    EXPECT_FALSE(form["ccuentacon"].isEditable());

    // The arrow alone switches the kind and reloads type and account; the box need not be left
    // first.
    type("{Right}");
    EXPECT_EQ(form["ctipoajust"].caption(), "Nota de Crédito");
    EXPECT_EQ(form["ccodmovinv"].caption(), "Ajuste de salida (0005)");
    EXPECT_EQ(form["cdescuenta"].text(), "Faltantes de inventario");
    // Asserted, because the keys below count on the account box being a stop on the way.
    ASSERT_TRUE(form["ccuentacon"].isEditable());
    // The mask puts in the dashes; an account that is not a detail account is erased.
    type("{Enter}{Enter}10104001{Enter}");
    EXPECT_EQ(form["ccuentacon"].text(), "1-01-04-001");
    EXPECT_EQ(form["cdescuenta"].text(), "Inventario de la tienda");
    EXPECT_EQ(focused(), "cnumproduc");
    form.focus("ccuentacon");
    // Ctrl+A replaces the old account instead of adding to it. 10000000 becomes 1-00-00-000, a
    // heading, so account and name are both emptied.
    type("{Ctrl+A}10000000{Enter}");
    EXPECT_EQ(form["ccuentacon"].text(), "");
    EXPECT_EQ(form["cdescuenta"].text(), "");

    // Another type of the list, with its own account that may not be changed.
    form.focus("ccodmovinv");
    // 0008 comes after 0005 because the list is sorted by description.
    type("{Down}");
    EXPECT_EQ(form["ccodmovinv"].text(), "0008");
    EXPECT_FALSE(form["ccuentacon"].isEditable());
    EXPECT_THAT(user.told(), IsEmpty());
}

TEST_F(CostNoteWindow, AProductIsTypedOrSearchedAndARefusedOneLeavesItsBoxEmpty) {
    Form& form = open("infpndbncr");
    form.focus("cnumproduc");
    type("7441000000005{Enter}");
    EXPECT_EQ(form["cnumproduc"].text(), "007441000000005");
    EXPECT_EQ(form["cnomproduc"].text(), "SAL REFINADA 500 G EL VALLE");
    EXPECT_EQ(form["nexistenci"].number(), 150);
    EXPECT_EQ(form["npreciouni"].number(), 320);
    // 150 units at 320 make 48,000.
    EXPECT_EQ(form["npreciotot"].number(), 48'000);
    EXPECT_EQ(focused(), "nmontomovi");

    form.focus("cnumproduc");
    type("{Ctrl+A}7441000000003{Enter}");
    EXPECT_THAT(
        user.told(),
        ElementsAre("El producto seleccionado no utiliza el tipo de costo de promedio ponderado ni último costo."));
    // The focus stays on the product box, so another code can be typed at once.
    EXPECT_EQ(focused(), "cnumproduc");
    EXPECT_EQ(form["cnumproduc"].text(), "");
    EXPECT_EQ(form["cnomproduc"].text(), "");
    EXPECT_EQ(form["nexistenci"].number(), 0);

    // The search, by the product's name.
    EXPECT_EQ(form.control<QAction>("cmdProducto").toolTip(),
              "Solo permite articulos con método de Valuación: Promedio Ponderado o Costo Promedio. (F3)");
    // The handler is set up before F3 is typed, since it has to work the dialog while that is
    // open.
    inDialog("busquedas", [&](Form& search) {
        type("CAFÉ MOLIDO");
        photograph(search, "infpndbncr-busqueda");
        type("{Enter}{Enter}");
    });
    type("{F3}");
    EXPECT_EQ(form["cnomproduc"].text(), "CAFÉ MOLIDO 500 G DOÑA INÉS");
    EXPECT_EQ(focused(), "nmontomovi");
    // Enter breaks the line inside the observations and only Tab leaves them; on leaving, the
    // break becomes a blank and the quotes go.
    type("1250.5{Enter}costo \"revisado\"{Enter}en mayo{Tab}");
    EXPECT_EQ(form["nmontomovi"].number(), 1250.5_d);
    EXPECT_EQ(form["cobservaci"].text(), "COSTO REVISADO EN MAYO");
    photograph(form);
    EXPECT_THAT(user.told(), IsEmpty());
}

TEST_F(CostNoteWindow, ANoteIsPostedByKeysAndTheProductAmountAndObservationsAreCleared) {
    Form& form = open("infpndbncr");
    // Two Enters lead from the kind to the product, not three, because the account of type 0004
    // cannot be edited and is passed over.
    type("{Enter}{Enter}7441000000001{Enter}1500{Enter}revaluación{Tab}");
    EXPECT_EQ(focused(), "cmdProcesar");
    EXPECT_EQ(form["nmontomovi"].number(), 1500);
    // Set before the key is sent, as the question comes up while the button is being handled.
    user.willAnswer(Answer::Yes);
    type("{Enter}");
    EXPECT_THAT(user.told(), ElementsAre("Ajuste aplicado satisfactoriamente."));
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports[0].layout, "inreajuste");
    // (120,000 + 1,500) / 150 = 810.
    EXPECT_EQ(value("select npreciouni from inproducto where cnumproduc = '007441000000001'"), 810);
    for (const char* cleared : {"cnumproduc", "cnomproduc", "cobservaci"})
        EXPECT_EQ(form[cleared].text(), "") << cleared;
    for (const char* cleared : {"nexistenci", "npreciouni", "npreciotot", "nmontomovi"})
        EXPECT_EQ(form[cleared].number(), 0) << cleared;
    EXPECT_EQ(form["ccodmovinv"].text(), "0004");
    EXPECT_EQ(form["ccuentacon"].text(), "4-02-01-003");
    // The next note starts at the product, since kind, type and account are kept.
    EXPECT_EQ(focused(), "cnumproduc");

    // A refusal of the posting keeps what was typed, and the focus where it was.
    type("7441000000001{Enter}{Enter}{Tab}{Enter}");
    // The amount was passed over at 0, so the check fails before the question and no answer is
    // needed. The focus ends on the amount, the field named by the refusal.
    EXPECT_THAT(user.told(), ElementsAre("El monto del ajuste debe ser mayor a cero."));
    EXPECT_EQ(focused(), "nmontomovi");
    EXPECT_EQ(form["cnumproduc"].text(), "007441000000001");
}

TEST_F(CostNoteWindow, WithoutTheAccountingParametersItDoesNotOpen) {
    db.sabotage = [](const QString& statement) { return statement.contains("from coparametr"); };
    // The failure at opening does not reach the caller as an exception: doform() returns null and
    // the user is told.
    EXPECT_EQ(workspace.doform("infpndbncr"), nullptr);
    db.sabotage = nullptr;
    EXPECT_THAT(user.told(), Contains("No fue posible cargar los parametros de contabilidad."));
    EXPECT_THAT(workspace.openForms(), IsEmpty());
}

TEST_F(CostNoteWindow, WithoutTheProcessRightTheButtonStaysDisabled) {
    given("update gederechos set cprocdatos = 'N' where maestro = 'INV0310'");
    Form& form = open("infpndbncr");
    EXPECT_FALSE(form.control<QPushButton>("cmdProcesar").isEnabled());
}

} // namespace
} // namespace nivar
