/*
 * Checks recipe costs, sale prices and listings against a scenario database whose figures can be
 * worked by hand. The fixture writes products, unit conversions and one recipe, and the tests
 * alter rows with given() before asking RecipeCosting or MenuListing for a result. Prices built
 * from cost depend on the unit factors, so a wrong factor shows in prices and listings too. A
 * change to the fixture's rows moves the expected figures of several tests.
 */
#include "restaurant/layouts/restaurant_layouts.h"
#include "restaurant/recipe_costing.h"
#include "support/scenario.h"

namespace nivar {
namespace {

/// The worked example: six pieces of a product kept by the dozen at 30.00 (15.00) and half of one at 40.00 (20.00).
class RecipeCosts : public Scenario {
protected:
    RecipeCosts() {
        session.devices->layouts.add(restaurantLayouts());
        given("insert into inunidades (cunimedida, cnomunidad) values ('0077', 'Pieza')");
        // The key is the product's unit followed by the line's, and nconversio is how many line
        // units make one product unit. A piece of a dozen at 30 costs 30 / 12 = 2.50, so six cost
        // 15.00.
        given("insert into inconvunid (cllaveconv, cunimedida, cunimedid1, nconversio) "
              "values ('00050077', '0005', '0077', 12), ('00770003', '0077', '0003', 5)");
        given("insert into inproducto (cnumproduc, cnomproduc, cunimedida, npreciouni, ctipvaluac, cmaneexist) values "
              "('000000000000901', 'HUEVOS POR DOCENA', '0005', 30, 'P', 'S'), "
              "('000000000000902', 'CREMA POR LITRO', '0003', 40, 'P', 'S')");
        given("insert into facatrecet (cidcatrece, cdecatrece) values ('TOR', 'Tortas')");
        given("insert into farecetas (cidreceta, cdereceta, cidcatrece, nutilidad, nincrement, nprecioven, nrecalcula) "
              "values ('TOR1', 'TORTA DE HUEVO', 'TOR', 40, 10, 50, 1)");
        // The stored prices of 1 must not reach a result: summing npreciotot would give 2 instead
        // of 35.
        given("insert into faprodrece (cidreceta, cnumproduc, ncantidad, cunimedida, npreciouni, npreciotot) values "
              "('TOR1', '000000000000901', 6, '0077', 1, 1), ('TOR1', '000000000000902', 0.5, '0003', 1, 1)");
        given("update inparametr set cdecimales = '1'");
    }
};

TEST_F(RecipeCosts, TheWorkedExampleCostsAndPricesByEachRoad) {
    RecipeCosting recipes(session);
    EXPECT_EQ(recipes.CostoReceta("TOR1"), 35);
    // Kind 0 is cost plus the recipe's 40 % profit, 35 * 1.40 = 49. Kind 1 adds the 10 % increase
    // to that, 49 * 1.10 = 53.90.
    EXPECT_EQ(recipes.PrecioReceta("TOR1", 0), 49);
    EXPECT_EQ(recipes.PrecioReceta("TOR1", 1), Decimal::parse(u"53.90"));

    // With nrecalcula 0 the stored nprecioven of 50 takes the place of cost plus profit, and kind
    // 2 still gets the increase: 50 * 1.10 = 55.
    given("update farecetas set nrecalcula = 0");
    EXPECT_EQ(recipes.PrecioReceta("TOR1", 0), 50);
    EXPECT_EQ(recipes.PrecioReceta("TOR1", 2), 55);

    // Priced by a list, the kind's factor is not applied.
    given("update farecetas set nrecalcula = 1, cvariaprec = 'S'");
    // The list's profit of 50 % replaces the recipe's 40 %, giving 35 * 1.50 = 52.50. The list's
    // stored price of 70 is not used while nrecalcula is 1.
    given("insert into inutilprod (cllaveutil, cnumproduc, ccodtipcli, nmtoutilid, nprecioven) "
          "values ('TOR10001', 'TOR1', '0001', 50, 70)");
    EXPECT_EQ(recipes.PrecioReceta1("TOR1", 0, "0001"), Decimal::parse(u"52.50"));
    EXPECT_EQ(recipes.PrecioReceta1("TOR1", 1, "0001"), Decimal::parse(u"52.50"));
    EXPECT_EQ(recipes.PrecioReceta1("TOR1", 0, "0002"), 0);
    EXPECT_THAT(user.told(), ElementsAre("El producto TOR1 no está asignado a la lista de precios seleccionada."));

    // A recipe found nowhere, and one only in history for the list price.
    EXPECT_EQ(recipes.PrecioReceta("NADA", 0), 0);
    // Only the header moves to history; the lines stay in faprodrece. PrecioReceta still answers
    // 49, without regard to the list although cvariaprec is 'S', while PrecioReceta1 gives 0.
    given("insert into fahrecetas select * from farecetas");
    given("delete from farecetas");
    EXPECT_EQ(recipes.PrecioReceta("TOR1", 0), 49);
    EXPECT_EQ(recipes.PrecioReceta1("TOR1", 0, "0001"), 0);
}

TEST_F(RecipeCosts, ABillsRecipesAreQuotedTogetherAsEachAloneWouldBe) {
    // A second recipe, closed, with an ingredient costed by its layers: 3 at 4.00 and the rest at 6.00.
    given("insert into inproducto (cnumproduc, cnomproduc, cunimedida, npreciouni, ctipvaluac, cmaneexist, "
          "nexistenci) values ('000000000000903', 'HARINA POR KILO', '0003', 9, 'F', 'S', 10)");
    // The unit cost is the price of the oldest layer, 4, and neither the layers' average of 5.40
    // nor the product's npreciouni of 9. The dates decide which layer that is.
    given("insert into invalprodu (cnumproduc, dfechacomp, ncantidad, npreciocos, nexistenci) values "
          "('000000000000903', '2026-01-01', 3, 4, 3), ('000000000000903', '2026-02-01', 7, 6, 7)");
    given("insert into fahrecetas (cidreceta, cdereceta, cidcatrece, nutilidad, nincrement, nprecioven, nrecalcula) "
          "values ('PAN1', 'PAN DE HARINA', 'TOR', 25, 20, 80, 1)");
    given("insert into fahprodrec (cidreceta, cnumproduc, ncantidad, cunimedida, npreciouni, npreciotot) values "
          "('PAN1', '000000000000903', 2, '0003', 1, 1), ('PAN1', '000000000000901', 12, '0077', 1, 1)");
    RecipeCosting recipes(session, RecipeCosting::Failures::Throw);
    for (const int kind : {0, 1}) {
        const qint64 before = db.requests();
        // An unknown code such as NADA needs an entry too, because at() below throws for a key the
        // map does not hold.
        const std::map<QString, RecipeCosting::Quote> quotes = recipes.quoteRecipes({"TOR1", "PAN1", "NADA"}, kind);
        // The lines and the headers, and the layers: the same however many recipes and lines.
        EXPECT_LE(db.requests() - before, 3);
        for (const QString code : {"TOR1", "PAN1", "NADA"}) {
            EXPECT_EQ(quotes.at(code).cost, recipes.CostoReceta(code)) << code.toStdString();
            EXPECT_EQ(quotes.at(code).price, recipes.PrecioReceta(code, kind)) << code.toStdString();
        }
    }
    // One unit of flour costs its oldest layer's 4.00; a dozen eggs 30.00.
    EXPECT_EQ(recipes.quoteRecipes({"PAN1"}, 0).at("PAN1").cost, 38);
}

TEST_F(RecipeCosts, TheShrinkageRoadTakesTheProceduresLines) {
    // The line's unit is returned as cunimedid1 and the product's as cunimedida, although
    // faprodrece keeps the line's unit under cunimedida. The eggs get 10 % shrinkage, and the
    // cream's -5 counts as none: 15 * 1.10 + 20 = 36.50.
    given("create function usp_sel_restaurante_getdetaprorecet_filter(code varchar) returns table (cnumproduc "
          "varchar, ncantidad numeric, nporcmerma numeric, cunimedid1 varchar, cunimedida varchar) language sql as "
          "$$ select l.cnumproduc, l.ncantidad, case when right(l.cnumproduc, 3) = '901' then 10 else -5 end, "
          "l.cunimedida, p.cunimedida from faprodrece l join inproducto p using (cnumproduc) "
          "where l.cidreceta = code $$");
    given("insert into geopccampo (ctablacamp, cnombcampo, cenusocamp) values ('faparasoda', 'cexivtarec', 'S')");
    given("update faparasoda set cexivtarec = 'S'");
    given("insert into faparasoda (cexivtarec) select 'S' where not exists (select 1 from faparasoda)");
    RecipeCosting recipes(session);
    EXPECT_EQ(recipes.cexivtarec, "S");
    EXPECT_EQ(recipes.CostoReceta("TOR1"), Decimal::parse(u"36.50"));
    EXPECT_EQ(recipes.PrecioReceta("TOR1", 0), Decimal::parse(u"51.10"));
    EXPECT_EQ(recipes.PrecioReceta("TOR1", 1), Decimal::parse(u"56.21"));
    const RecipeCosting::Quote quote = recipes.quoteRecipes({"TOR1"}, 1).at("TOR1");
    EXPECT_EQ(quote.cost, Decimal::parse(u"36.50"));
    EXPECT_EQ(quote.price, Decimal::parse(u"56.21"));
}

TEST_F(RecipeCosts, AFactorComesOnlyFromTheProductsUnitToTheLines) {
    RecipeCosting recipes(session);
    // Each case is line unit, product unit and expected factor. Only the first finds a usable row,
    // 00050077 with 12. The second and fourth have a row in the opposite direction alone, and the
    // third's row is set to 0 below, which must also count as 1.
    const std::vector<std::tuple<const char*, const char*, Decimal>> cases{
        {"0077", "0005", 12}, {"0005", "0077", 1}, {"0003", "0077", 1}, {"0077", "0003", 1}, {"0001", "0001", 1}};
    given("update inconvunid set nconversio = 0 where cllaveconv = '00770003'");
    for (const auto& [line, product, factor] : cases)
        EXPECT_EQ(recipes.GetConvUnid(line, product), factor) << line << " from " << product;
    // Lines the other way round, or whose product has gone, are costed by factor 1 or not at all.
    given("update faprodrece set cunimedida = '0077' where right(cnumproduc, 3) = '902'");
    given("insert into faprodrece (cidreceta, cnumproduc, ncantidad, cunimedida) values ('TOR1', '999', 9, '0001')");
    EXPECT_EQ(recipes.CostoReceta("TOR1"), 15 + 20);
    // Costed by layers but having none, the eggs cost 0; their npreciouni of 30 is no fallback.
    given("update inproducto set ctipvaluac = 'F' where right(cnumproduc, 3) = '901'");
    EXPECT_EQ(recipes.CostoProducto("000000000000901"), 0);
}

TEST_F(RecipeCosts, WithoutInventoryParametersPricesAreUnrounded) {
    // The column keeps two decimals, so 33.333 is stored as 33.33 and the price is 35 * 1.3333 =
    // 46.6655.
    given("update farecetas set nutilidad = 33.333");
    given("delete from inparametr");
    RecipeCosting recipes(session);
    EXPECT_EQ(recipes.PrecioReceta("TOR1", 0), Decimal::parse(u"46.6655"));
}

TEST_F(RecipeCosts, TheListingHoldsIngredientsThenNutritionAndPrints) {
    given("insert into fainfnurec (cidreceta, cdescrnutr, nporcnutri) values ('TOR1', 'GRASAS', 12)");
    given("insert into fahrecetas (cidreceta, cdereceta, cidcatrece, nprecioven) values ('VIE1', 'VIEJA', 'TOR', 9)");
    given("insert into fahprodrec (cidreceta, cnumproduc, ncantidad, cunimedida) "
          "values ('VIE1', '000000000000902', 1, '0003')");
    RecipeCosting recipes(session);
    ASSERT_TRUE(recipes.CargarRecetas({.cidcatrece = "TOR"}, {"2"}));
    QStringList seen;
    for (const Row& row : recipes.cur_impreceta)
        seen << row.text("cidreceta") + " " + row.text("ctipprod") + " " + row.text("cnumproduc") + " " +
                    row.number("npreciotot").toString(2) + " " + row.number("ncostotota").toString(2) + " " +
                    row.number("nprecioext").toString(2);
    // Nutrition rows follow the ingredients of both recipes and carry the component's name in
    // cnumproduc. Each ingredient row repeats its recipe's whole cost and price, so adding those
    // columns up would count them twice for TOR1. VIE1 shows its stored 9.00, not a price built on
    // its cost of 40.00.
    EXPECT_THAT(seen,
                ElementsAre("TOR1 P 000000000000902 20.00 35.00 53.90", "TOR1 P 000000000000901 15.00 35.00 53.90",
                            "VIE1 P 000000000000902 40.00 40.00 9.00", "TOR1 N GRASAS 0.00 0.00 0.00"));
    EXPECT_EQ(recipes.cur_impreceta.columns().size(), 27);

    ASSERT_TRUE(recipes.ImpRecetas({.cidreceta = "VIE1"}, {"cdereceta"}));
    EXPECT_EQ(output.reports.at(0).layout, "farereceta");
    EXPECT_FALSE(recipes.ImpRecetas({.cidcatrece = "NADA"}));
    EXPECT_EQ(recipes.cmensaje, "No existen recetas para imprimir con las condiciones seleccionadas.");
}

TEST_F(RecipeCosts, TheMenuListingTakesMenusWithTheirTypeAndCurrentRecipes) {
    given("insert into famenusoda (nidmenu, cidmenu, dfechamenu) overriding system value "
          "values (50, 'DESAYUNO', " +
          sampleDaySql() + "), (51, 'BORRADO', " + sampleDaySql() + ")");
    // NADA is no recipe, so its line drops out and DESAYUNO loads one row. The total of 200 is 4
    // times the recipe's nprecioven of 50, not the 60 kept in the menu's line.
    given("insert into fadetamenu (nidmenu, cidreceta, ncantidad, npreciouni) "
          "values (50, 'TOR1', 4, 60), (51, 'TOR1', 1, 1), (50, 'NADA', 1, 1)");
    MenuListing menus(session);
    ASSERT_TRUE(menus.CargarMenus("DESAYUNO"));
    ASSERT_EQ(menus.cur_impmenus.size(), 1);
    EXPECT_EQ(menus.cur_impmenus.front().number("ventatotal"), 200);
    ASSERT_TRUE(menus.ImpMenus());
    EXPECT_EQ(output.reports.at(0).layout, "faremenus");
    EXPECT_EQ(output.reports.at(0).rows().size(), 3);
    // BORRADO has a line for an existing recipe and is still not listed, so lines alone do not
    // qualify a menu.
    EXPECT_FALSE(menus.ImpMenus("BORRADO"));
    EXPECT_EQ(menus.cmensaje, "No existen MENUS para imprimir con las condiciones seleccionadas.");
}

} // namespace
} // namespace nivar
