/*
 * Drives the recipe form, its price dialog and the day's menu tiles through keys, clicks and field
 * entries, then compares the screen, the user's messages and the stored rows. The fixture
 * registers the forms and layouts before a test opens anything, and its helpers enter a recipe
 * header or an ingredient line in the order the form expects. Answers and dialog scripts are
 * queued before the key or click that needs them. Reading user.told() also empties it, so each
 * check sees only the messages since the last one.
 */
#include "core/form_rights.h"
#include "restaurant/layouts/restaurant_layouts.h"
#include "restaurant/ui/menu_tiles.h"
#include "restaurant/ui/restaurant_forms.h"
#include "support/form_scenario.h"

#include <QPushButton>

namespace nivar {
namespace {

class RecipeForm : public FormScenario {
protected:
    RecipeForm() {
        workspace.add(restaurantForms());
        session.devices->layouts.add(restaurantLayouts());
        given("update inparametr set cdecimales = '1'");
    }

    /// Starts a blank recipe, PLA002 "Pollo en salsa", with that sale code.
    void newRecipe(Form& form, const QString& saleCode) {
        // The answer is queued before {Ins}, the key that may ask for it. The code is typed in
        // lower case and stored as PLA002.
        user.willAnswer(Answer::No);
        type("{Ins}");
        form["cidreceta"].enter("pla002");
        form["cdereceta"].enter("Pollo en salsa");
        form["cidcatrece"].enter("PLA");
        form["cidventa"].enter(saleCode);
    }

    /// Enters an ingredient line by the form's buttons.
    void ingredient(Form& form, const QString& product, const QString& unit, Decimal quantity) {
        click("cmdnuevoitem");
        // A short code is enough for the product: the form completes 101 to 000000000000101 before
        // the line is saved.
        form["cnumproduc"].enter(product);
        form["cunimedid1"].enter(unit);
        form["ncantidad"].enter(quantity);
        click("cmdsalvaritem");
    }
};

TEST_F(RecipeForm, ARecipeOfThreeIngredientsInThreeUnitsIsCostedPricedSavedAndPrinted) {
    Form& form = open("fafpreceta");
    EXPECT_EQ(form["cidreceta"].text(), "BEB001");
    EXPECT_EQ(form["ncostotot"].number(), 280);

    newRecipe(form, "P-2");
    form["nutilidad"].enter(40);
    form["nincrement"].enter(10);
    form["nrecalcula"].enter("S");
    // Six eggs of a box of 24, a tenth of a litre of oil and a dozen tortillas of a box of two dozen.
    ingredient(form, "101", "0001", 6);
    ingredient(form, "102", "0003", Decimal::parse(u"0.1").value());
    ingredient(form, "000000000000103", "0005", 1);
    // Each line is converted from the product's own unit: an egg is 4800 / 24 = 200, so six are
    // 1200; a tenth of 1800 is 180; half a box of 2400 is 1200.
    EXPECT_EQ(form["ncostotot"].number(), 1200 + 180 + 1200);
    // The price shown is the cost with the 40 % profit, 2580 * 1.40 = 3612. The 10 % increase is
    // not in it, or it would read 3973.20.
    EXPECT_EQ(form["npreciocos"].number(), 3612);
    photograph(form);

    // The sale code must have four characters, and one free.
    type("{F2}");
    EXPECT_THAT(user.told(), ElementsAre("La longitud del código de venta debe ser de 4 caracteres."));
    form["cidventa"].enter("PL01");
    type("{F2}");
    EXPECT_THAT(user.told(), ElementsAre("El código de venta ya fue asignado."));
    form["cidventa"].enter("PL02");
    type("{F2}");
    EXPECT_THAT(user.told(), ElementsAre("Receta actualizada satisfactoriamente"));
    // The S entered for nrecalcula is stored as 1, and the name is stored in capitals.
    EXPECT_EQ(value("select cdereceta || '|' || nrecalcula from farecetas where cidreceta = 'PLA002'"),
              "POLLO EN SALSA|1");
    EXPECT_EQ(value("select sum(npreciotot) from faprodrece where cidreceta = 'PLA002'"), 2580);

    type("{Ctrl+P}");
    ASSERT_EQ(output.reports.size(), 1);
    EXPECT_EQ(output.reports.at(0).layout, "farereceta");
    EXPECT_THAT(output.reports.at(0).text(), Mentions("3,612.00"));
}

TEST_F(RecipeForm, ARecipeIsChangedRevertedAndDeleted) {
    Form& form = open("fafpreceta");
    type("{End}");
    EXPECT_EQ(form["cidreceta"].text(), "PLA001");
    type("{F4}");
    click("cmdborraitem");
    EXPECT_EQ(form["ncostotot"].number(), 90 + 1200);
    // Escape drops the whole edit, so the removed line's 600 returns to the total: 1290 + 600 =
    // 1890.
    type("{Esc}");
    EXPECT_EQ(form["ncostotot"].number(), 1890);

    type("{F4}");
    form["nutilidad"].enter(60);
    click("cmdnuevonutr");
    // The name matches a component the recipe already has in spite of its blanks and small
    // letters, so the line is refused. It is then reverted, and the recipe saves without it.
    form["cdescnutr"].enter(" proteína ");
    form["nporcnutri"].enter(5);
    click("cmdsalvarnutr");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("El componente seleccionado ya fue incluido")));
    click("cmdrevertnutr");
    type("{F2}");
    EXPECT_EQ(value("select nutilidad from farecetas where cidreceta = 'PLA001'"), 60);
    photograph(form, "fafpreceta-2");

    user.willAnswer(Answer::Yes);
    type("{Del}");
    EXPECT_FALSE(db.has("farecetas", {{"cidreceta", "PLA001"}}));
    EXPECT_FALSE(db.has("faprodrece", {{"cidreceta", "PLA001"}}));
    EXPECT_EQ(form["cidreceta"].text(), "BEB001");
}

TEST_F(RecipeForm, TheSaveAndTheDeleteReadTheirRightAgainAndWriteNothingOnceItIsTaken) {
    // The form is not one of the suite's: the menu's right, which opened it, is its right.
    bool menuGrants = true;
    // The lambda reads the variable at each call, so setting menuGrants to false takes the right
    // away from a form that is already open.
    session.menuGrants = [&](Session&, const QString&) { return menuGrants; };
    // Each action up to the moment the right is taken, and the action then.
    const std::vector<std::tuple<const char*, std::function<void(Form&)>, QString>> cases{
        {"new recipe saved",
         [&](Form& form) {
             newRecipe(form, "PL02");
             ingredient(form, "101", "0001", 6);
         },
         "{F2}"},
        {"recipe modified",
         [&](Form& form) {
             type("{End}{F4}");
             form["nutilidad"].enter(60);
         },
         "{F2}"},
        {"recipe deleted", [&](Form&) { user.standingAnswer = Answer::Yes; }, "{Del}"},
    };
    for (const auto& [action, prepare, act] : cases) {
        SCOPED_TRACE(action);
        menuGrants = true;
        ASSERT_TRUE(fun_validaopcn(session, "fafpreceta", RightKind::Modify)) << "the form opens with its right";
        Form& form = open("fafpreceta");
        prepare(form);
        // The right goes after the form has opened and the edit is prepared, so only the check
        // made by the action itself can refuse it. The digest is taken at this point too, and the
        // discarded told() clears messages left by the preparation.
        menuGrants = false;
        const Table before = businessDigest(db);
        user.told();
        type(act);
        EXPECT_THAT(user.told(), ElementsAre(Mentions("No posee derechos para usar esta opción.")));
        EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
        // A standing answer stays in force until it is reset, so it would otherwise reach the next
        // case's questions.
        user.standingAnswer.reset();
        form.hide();
    }
}

TEST_F(RecipeForm, AHistoryRecipeIsShownButNotModified) {
    given("insert into fahrecetas (cidreceta, cdereceta, cidcatrece) values ('VIE001', 'VIEJA', 'PLA')");
    given("insert into facodventa (cidventa, ctipoprodu, cidreceta) values ('VI01', 'RE', 'VIE001')");
    Form& form = open("fafpreceta");
    user.willAnswer(Answer::Yes);
    // The dialog's keys are set up first because {F3} runs the search to its end before type()
    // returns.
    inDialog("busquedas", "VIE{Enter}{Enter}");
    type("{F3}");
    EXPECT_EQ(form["cdereceta"].text(), "VIEJA");
    type("{F4}");
    EXPECT_THAT(user.told(), ElementsAre("No es posible editar esta receta, por favor seleccione una reciente."));
}

TEST_F(RecipeForm, ARecipesPricesPerListAreKeptInTheirDialog) {
    given("update farecetas set cvariaprec = 'S' where cidreceta = 'BEB001'");
    open("fafpreceta");
    // The dialog is no menu option: the menu grants it nothing, the recipe form's rights guard it, read at the save.
    bool recipeRight = true;
    // Only the recipe form's name is granted, so a save in the dialog that asked under its own
    // name would still be refused once recipeRight is true again.
    session.menuGrants = [&](Session&, const QString& form) { return form == "fafpreceta" && recipeRight; };
    inDialog("INFPUTICL1", [&](Form& prices) {
        type("{Ins}");
        prices["ccodtipcli"].enter("0001");
        prices["nmtoutilid"].enter(50);
        photograph(prices);
        recipeRight = false;
        type("{F2}");
        EXPECT_THAT(user.told(), ElementsAre("No posee derechos para agregar nuevos registros"));
        EXPECT_TRUE(value("select nprecioven from inutilprod where cnumproduc = 'BEB001'").isNull());
        // The refused save left the typed values in place, so the same {F2} now stores them
        // without new entry.
        recipeRight = true;
        type("{F2}{Esc}");
    });
    click("cmdlistas");
    // The list's price is the recipe's cost with the list's own profit: 280 * 1.50 = 420.
    EXPECT_EQ(value("select nprecioven from inutilprod where cnumproduc = 'BEB001' and ccodtipcli = '0001'"), 420);
}

TEST_F(RecipeForm, NetQuantitiesAddTheProductsShrinkage) {
    withQuirk("typesNetQuantity");
    given("update inproducto set npormelmas = 10 where cnumproduc = '000000000000101'");
    Form& form = open("fafpreceta");
    type("{End}{F4}");
    click("cmdnuevoitem");
    EXPECT_EQ(focused(), "cnumproduc");
    type("101{Enter}");
    EXPECT_EQ(form["cnumproduc"].text(), "000000000000101");
    // A new line starts from a net quantity of 1, so 10 % shrinkage makes the gross 1.1; a net 2
    // below makes 2.2. The gross is what faprodrece stores, and the net is worked back from it as
    // 2.2 / 1.1 = 2.
    EXPECT_EQ(form["ncantidad"].number(), Decimal::parse(u"1.1"));
    form["ncantneta"].enter(2);
    form.refresh();
    EXPECT_EQ(form["ncantidad"].number(), Decimal::parse(u"2.2"));
    EXPECT_EQ(form["ncantidad"].editor().toolTip(), "Cantidad Bruta = Cantidad Neta * % de Melma (10.00)");
    click("cmdsalvaritem");
    EXPECT_THAT(user.told(), ElementsAre("El producto seleccionado ya fue incluido en la receta"));
    click("cmdrevertitem");
    // PLA001 already has product 101, so its line must be deleted before the product can be
    // entered again.
    click("cmdborraitem");
    click("cmdnuevoitem");
    type("101{Enter}");
    form["ncantneta"].enter(2);
    click("cmdsalvaritem");
    type("{F2}");
    EXPECT_EQ(value("select ncantidad from faprodrece where cidreceta = 'PLA001' and cnumproduc = '000000000000101'"),
              Decimal::parse(u"2.2"));
    // Shown again, the line gives its net quantity back.
    EXPECT_EQ(form["ncantneta"].number(), 2);
}

// A line's quantity changed and the line reverted: the recipe kept the line's quantity, but the typed one stayed on
// screen.
TEST_F(RecipeForm, ALineRevertedShowsItsStoredQuantity) {
    Form& form = open("fafpreceta");
    type("{End}{F4}");
    click("cmdmodifitem");
    const Decimal stored = form["ncantidad"].number();
    form.focus("ncantidad");
    // Typing into the focused editor, unlike enter(), leaves the 99 in an edit still under way
    // when the line is reverted.
    type("{Ctrl+A}99");
    click("cmdrevertitem");
    EXPECT_EQ(form["ncantidad"].number(), stored);
    type("{F2}");
    EXPECT_THAT(user.told(), ElementsAre("Receta actualizada satisfactoriamente"));
    EXPECT_EQ(form["ncantidad"].number(), stored);
}

/// A host of the tiles that holds the bill being entered, as the restaurant's sale would.
class Bill : public TileOwner {
public:
    void agregar_linea(const QString& cidventa) override { lines.add({cidventa, 1}); }
    const Table& cur_fadetasoda() const override { return lines; }
    // Public, so that a test can put lines on the bill that no tile added.
    Table lines{{"cidventa", "ncantidad"}};
};

TEST_F(RecipeForm, TheTilesOfTheDaysMenuHoldToTheQuantityOffered) {
    Bill bill;
    MenuWindow menu(session, bill);
    // Ten offered less seven sold leaves three, so the four touches below add three lines and
    // leave the tile crossed and disabled.
    ProductTile& plate = menu.addTile({.cidventa = "PL01", .ctipinve = "RE", .ncantida = 10, .nvendido = 7},
                                      "HUEVOS RANCHEROS CON TORTILLAS");
    ProductTile& water = menu.addTile({.cidventa = "AGUA", .ctipinve = "IN", .ncantida = 0}, "AGUA MINERAL");
    ProductTile& drink = menu.addTile({.cidventa = "BE01", .ctipinve = "RE", .ncantida = 0}, "REFRESCO NATURAL");
    menu.resize(700, 300);
    // Any other installation sells whatever the quantities.
    drink.touch();
    EXPECT_EQ(bill.lines.size(), 1);

    // Switched on after the tiles were made and still obeyed by them, so the limit is looked up
    // when a tile is touched.
    withQuirk("limitsMenuQuantities");
    bill.lines.add({"BE01", 5});
    for (int touch = 0; touch < 4; ++touch)
        plate.touch();
    EXPECT_EQ(bill.lines.texts("cidventa").count("PL01"), 3);
    EXPECT_TRUE(plate.tile().crossed);
    EXPECT_FALSE(plate.cmd().isEnabled());
    drink.touch();
    EXPECT_TRUE(drink.tile().crossed);

    // Water keeps stock, until its product no longer does.
    water.touch();
    EXPECT_TRUE(water.tile().crossed);
    given("update inproducto set cmaneexist = 'N' where cnumproduc = '007441000000018'");
    // With cmaneexist 'N' the product has no limit, and both touches of this new tile add a line.
    // The count of two also shows that the crossed tile added none.
    ProductTile& free = menu.addTile({.cidventa = "AGUA", .ctipinve = "IN"}, "AGUA MINERAL");
    free.touch();
    free.touch();
    EXPECT_FALSE(free.tile().crossed);
    EXPECT_EQ(bill.lines.texts("cidventa").count("AGUA"), 2);
    photograph(menu, "formmenu");
}

} // namespace
} // namespace nivar
