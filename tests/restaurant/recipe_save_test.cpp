/*
 * Checks that a recipe draft is validated, written, moved back from history and deleted as one
 * unit across its header, sale code, lines and nutrition. The fixture builds a valid draft, which
 * each test changes before passing it to validar_receta, saveRecipe or deleteRecipe, and the rows
 * are then read back with SQL. Validation and saving are separate calls, and several tests save
 * without validating. The last tests make the writes fail and let two workstations compete for one
 * code.
 */
#include "restaurant/recipe_save.h"
#include "support/scenario.h"

namespace nivar {
namespace {

class RecipeSave : public Scenario {
protected:
    /// A new recipe of two lines, one of them by the unit of a product kept by the box, and one component.
    RecipeDraft draft(const QString& code = "SOP1", const QString& saleCode = "SO01") {
        RecipeDraft draft{.mode = RecipeMode::New};
        draft.header = {.cidreceta = code, .cdereceta = "SOPA DE POLLO", .cidcatrece = "PLA", .cidventa = saleCode};
        draft.header.nutilidad = 30;
        // The blanks around this value and the component's name below are trimmed on saving, and
        // the component is also put in capitals.
        draft.header.cmetodcocc = " HERVIDO ";
        // npreciouni is the price of the product's own unit, cunimedida, while the quantity counts
        // cunimedid1. A box of 24 at 4800 makes a piece 200, so three cost 600. The table's
        // cunimedida column receives the draft's cunimedid1, here 0001.
        draft.lines = {{.cnumproduc = "000000000000101",
                        .ncantidad = 3,
                        .npreciouni = 4800,
                        .npreciotot = 600,
                        .cunimedida = "0004",
                        .cunimedid1 = "0001"},
                       {.cnumproduc = "000000000000102",
                        .ncantidad = 1,
                        .npreciouni = 1800,
                        .npreciotot = 1800,
                        .cunimedida = "0003",
                        .cunimedid1 = "0003"}};
        draft.nutrition = {{.cdescrnutr = " proteína ", .nporcnutri = 30}};
        return draft;
    }

    QStringList lines(const QString& code) {
        return rows("select cnumproduc || ' ' || ncantidad || ' ' || cunimedida from faprodrece where cidreceta = :c "
                    "order by 1",
                    {{"c", code}});
    }
    QStringList nutrition(const QString& code) {
        return rows("select cdescrnutr || ' ' || nporcnutri from fainfnurec where cidreceta = :c order by 1",
                    {{"c", code}});
    }
};

TEST_F(RecipeSave, ANewRecipeIsWrittenWithItsSaleCodeLinesAndNutrition) {
    // A history line left under the same code must be gone after the save, or it would pass for
    // part of the new recipe.
    given("insert into fahprodrec (cidreceta, cnumproduc, ncantidad) values ('SOP1', '000000000000103', 1)");
    RecipeDraft recipe = draft();
    validar_receta(session, recipe);
    // The recipe is dated with the server's day.
    session.serverClock = [] { return QDateTime(sampleDay(), QTime(9, 0)); };
    saveRecipe(session, recipe);
    EXPECT_THAT(rows("select cdereceta || ' ' || cmetodcocc || ' ' || nutilidad || ' ' || (dfechacrea = " +
                     sampleDaySql() + ") from farecetas where cidreceta = 'SOP1'"),
                ElementsAre("SOPA DE POLLO HERVIDO 30.00 true"));
    EXPECT_EQ(value("select ctipoprodu || cidreceta from facodventa where cidventa = 'SO01'"), "RESOP1");
    EXPECT_THAT(lines("SOP1"), ElementsAre("000000000000101 3.0000 0001", "000000000000102 1.0000 0003"));
    EXPECT_THAT(nutrition("SOP1"), ElementsAre("PROTEÍNA 30.00"));
    EXPECT_EQ(value("select count(*) from fahprodrec where cidreceta = 'SOP1'"), 0);

    // Modified: a line removed and entered again ends as its new line, a component removed goes.
    recipe.mode = RecipeMode::Modify;
    // A removed line stays in the draft with its flag set, since the save needs it to delete the
    // stored row. The copy added after it has the same product, so the deletion must not take the
    // new row of 2 with it.
    recipe.lines[1].removed = true;
    recipe.lines.push_back(recipe.lines[1]);
    recipe.lines.back().removed = false;
    recipe.lines.back().ncantidad = 2;
    recipe.nutrition[0].removed = true;
    recipe.nutrition.push_back({.cdescrnutr = "FIBRA", .nporcnutri = 5});
    saveRecipe(session, recipe);
    EXPECT_THAT(lines("SOP1"), ElementsAre("000000000000101 3.0000 0001", "000000000000102 2.0000 0003"));
    EXPECT_THAT(nutrition("SOP1"), ElementsAre("FIBRA 5.00"));
}

TEST_F(RecipeSave, TheChecksRefuseInTheirOrder) {
    // Every case starts from a fresh valid draft and spoils one thing, so the message names the
    // check that refused it. Lines that are all marked removed count as no lines, and a blank code
    // counts as empty. The tax, tariff and activity checks apply only when their switches are on.
    const std::vector<std::pair<std::function<void(RecipeDraft&)>, const char*>> cases{
        {[](RecipeDraft& d) { d.lines[0].removed = d.lines[1].removed = true; }, "Debe incluir los productos"},
        {[](RecipeDraft& d) { d.header.cidreceta = " "; }, "Debe incluir el código de la receta."},
        {[](RecipeDraft& d) { d.header.cdereceta.clear(); }, "Debe incluir el nombre de la receta."},
        {[](RecipeDraft& d) { d.header.cidcatrece.clear(); }, "Debe incluir la categoría de la receta."},
        {[](RecipeDraft& d) { d.header.nutilidad = -1; }, "La utilidad debe ser mayor o igual a cero."},
        {[](RecipeDraft& d) { d.header.nincrement = -1; }, "El incremento para clientes externos"},
        {[](RecipeDraft& d) { d.header.cidventa = "S 1"; }, "La longitud del código de venta debe ser de 4"},
        {[](RecipeDraft& d) { d.header.cidventa = "PL01"; }, "El código de venta ya fue asignado."},
        {[](RecipeDraft& d) { d.header.cidreceta = "PLA001"; }, "Ya existe una receta con el código seleccionado."},
        {[](RecipeDraft& d) {
             d.switches.perRecipeTax = true;
             d.header.nimpuestos = -1;
         },
         "El porcentaje de IVA debe ser mayor a cero."},
        {[](RecipeDraft& d) { d.switches = {.perRecipeTax = true, .tariff = true}; },
         "Debe seleccionar la tarifa de impuesto"},
        {[](RecipeDraft& d) { d.switches.activity = true; }, "Debe seleccionar la actividad económica"},
    };
    // A code used only in history is taken as well, so a new recipe cannot reuse it.
    given("insert into fahrecetas (cidreceta) values ('VIEJA')");
    for (const auto& [change, message] : cases) {
        RecipeDraft recipe = draft();
        change(recipe);
        EXPECT_THAT(refusalOf([&] { validar_receta(session, recipe); }), Mentions(message));
    }
    RecipeDraft old = draft("VIEJA");
    EXPECT_THAT(refusalOf([&] { validar_receta(session, old); }), Mentions("Ya existe una receta"));

    // The tariff's question, and a sale code of a modified recipe that is not checked again.
    RecipeDraft taxed = draft();
    taxed.switches = {.perRecipeTax = true, .tariff = true};
    taxed.header.ccodtarimp = "08";
    // The question quotes this caption and the recipe's name, so the user confirms the tariff by
    // its words and not by its code 08.
    taxed.tariffCaption = "Tarifa general";
    user.willAnswer(Answer::No);
    EXPECT_EQ(refusalOf([&] { validar_receta(session, taxed); }), "");
    EXPECT_THAT(user.questions, ElementsAre(Mentions("se definió la tarifa Tarifa general a la receta SOPA DE POLLO")));
    taxed.mode = RecipeMode::Modify;
    // One character would fail the length check on a new recipe; in Modify mode the sale code is
    // let through.
    taxed.header.cidventa = "X";
    user.willAnswer(Answer::Yes);
    validar_receta(session, taxed);
}

TEST_F(RecipeSave, TheComboPriceMustPassTheRoundedPrice) {
    withQuirk("checksComboPrice");
    given("update inparametr set cdecimales = '1'");
    RecipeDraft recipe = draft();
    recipe.header.celemprinc = true;
    // 10.004 rounds to 10.00, and a combo price of exactly 10 is refused, so it has to be strictly
    // greater. The next cent, 10.01, passes.
    recipe.header.nprecioven = Decimal::parse(u"10.004").value();
    recipe.header.npreciocom = 10;
    EXPECT_THAT(refusalOf([&] { validar_receta(session, recipe); }), Mentions("El precio del combo"));
    recipe.header.npreciocom = Decimal::parse(u"10.01").value();
    validar_receta(session, recipe);
}

TEST_F(RecipeSave, AModifiedRecipeMovedToHistoryComesBackWithTheScreensValues) {
    RecipeDraft recipe = draft();
    saveRecipe(session, recipe);
    // The draft does not set this column. Finding X after the save shows that the history row was
    // brought back and updated, not written anew from the draft.
    given("update farecetas set caplisubpr = 'X'");
    given("insert into fahrecetas select * from farecetas where cidreceta = 'SOP1'");
    given("insert into fahprodrec select * from faprodrece where cidreceta = 'SOP1'");
    // Only the header leaves the current tables, while header and lines both have copies in
    // history. The save must empty both history tables, or the recipe would exist twice.
    given("delete from farecetas where cidreceta = 'SOP1'");

    recipe.mode = RecipeMode::Modify;
    recipe.header.cdereceta = "SOPA DEL DÍA";
    recipe.header.nutilidad = 45;
    saveRecipe(session, recipe);
    EXPECT_THAT(
        rows("select cdereceta || ' ' || nutilidad || ' ' || caplisubpr from farecetas where cidreceta = 'SOP1'"),
        ElementsAre("SOPA DEL DÍA 45.00 X"));
    EXPECT_EQ(value("select count(*) from fahrecetas where cidreceta = 'SOP1'"), 0);
    EXPECT_EQ(value("select count(*) from fahprodrec where cidreceta = 'SOP1'"), 0);

    // Deleted elsewhere: refused, and nothing is written under its code.
    deleteRecipe(session, "SOP1");
    // With the header in neither table there is nothing to modify. The refusal must also undo any
    // lines already written, or they would wait for the next recipe of that code.
    EXPECT_EQ(refusalOf([&] { saveRecipe(session, recipe); }), "No fue posible actualzar el encabezado de la receta.");
    EXPECT_THAT(lines("SOP1"), IsEmpty());
}

TEST_F(RecipeSave, ADeleteTakesTheRecipesRowsSoThatANewOneStartsEmpty) {
    saveRecipe(session, draft());
    deleteRecipe(session, "SOP1");
    for (const char* table : {"farecetas", "faprodrece", "fainfnurec"})
        EXPECT_EQ(value(QString("select count(*) from ") + table + " where cidreceta = 'SOP1'"), 0) << table;
    EXPECT_FALSE(db.has("facodventa", {{"cidventa", "SO01"}}));

    // Rows an older program left behind do not join a new recipe of the code.
    given("insert into faprodrece (cidreceta, cnumproduc, ncantidad) values ('SOP1', '000000000000103', 7)");
    given("insert into fainfnurec (cidreceta, cdescrnutr, nporcnutri) values ('SOP1', 'SODIO', 3)");
    // The new recipe has a single line, so a leftover row of product 103 or the SODIO component
    // would show up in the lists below. Its sale code SO01 can be used again because the delete
    // released it.
    RecipeDraft again = draft();
    again.lines.pop_back();
    saveRecipe(session, again);
    EXPECT_THAT(lines("SOP1"), ElementsAre("000000000000101 3.0000 0001"));
    EXPECT_THAT(nutrition("SOP1"), ElementsAre("PROTEÍNA 30.00"));

    // A history recipe loses only its sale code.
    given("insert into fahrecetas (cidreceta) values ('HIS1')");
    given("insert into fainfnurec (cidreceta, cdescrnutr, nporcnutri) values ('HIS1', 'SODIO', 3)");
    given("insert into facodventa (cidventa, ctipoprodu, cidreceta) values ('HI01', 'RE', 'HIS1')");
    // For a recipe in history the delete frees the sale code and leaves the nutrition rows alone.
    deleteRecipe(session, "HIS1");
    EXPECT_FALSE(db.has("facodventa", {{"cidventa", "HI01"}}));
    EXPECT_THAT(nutrition("HIS1"), ElementsAre("SODIO 3.00"));
}

TEST_F(RecipeSave, AFailedSaveOrDeleteLeavesNothing) {
    RecipeDraft recipe = draft();
    // The sweeps depend on their order. Modify is refused for a recipe that does not exist, so the
    // first sweep has to end with SOP1 saved, and the delete then works on what the second one
    // leaves.
    sweepFailures([&] { saveRecipe(session, recipe); });
    recipe.mode = RecipeMode::Modify;
    recipe.lines[0].removed = true;
    recipe.nutrition.push_back({.cdescrnutr = "FIBRA", .nporcnutri = 5});
    sweepFailures([&] { saveRecipe(session, recipe); });
    sweepFailures([&] { deleteRecipe(session, "SOP1"); });
}

TEST_F(RecipeSave, OfTwoWorkstationsCreatingOneCodeOneIsRefused) {
    const int saved = race(2, [&](Workstation& at, int number) {
        // Each workstation has its own four-character sale code, number 1 giving S001, so the two
        // collide on the recipe code alone. One row in facodventa means the refused save did not
        // leave its sale code behind.
        saveRecipe(at.session, draft("SOP9", QString("S%1").arg(number, 3, 10, QChar('0'))));
    });
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(value("select count(*) from facodventa where cidreceta = 'SOP9'"), 1);
}

} // namespace
} // namespace nivar
