/*
 * Drives the product form, its dialog of list prices and the form that recomputes those prices.
 * The tests type, click or set fields, then compare the stored rows, the messages and the printed
 * or exported output. Several change the data, a setting or a right between the edit and the save,
 * to show what is read again at the write. Settings, quirks and installation codes switch the
 * rules by which cost, profit, price, tariff and loose units depend on each other. The sample
 * product named by fan serves most of them.
 */
#include "catalog/layouts/catalog_layouts.h"
#include "catalog/list_prices.h"
#include "catalog/ui/catalog_forms.h"
#include "core/form_rights.h"
#include "forms/grid.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

// Stored product codes have fifteen digits with zeros in front. Its cost of 17600 lies behind the
// prices expected below.
const QString fan = "007441000000040";

class ProductForm : public FormScenario {
protected:
    ProductForm() {
        workspace.add(catalogForms());
        session.devices->layouts.add(catalogLayouts());
    }

    // Without a code the form stays on the product it opens with. A code that isn't found is
    // reported as a failure here, but the test goes on, so later failures may be only its
    // consequence.
    MaintenanceForm& product(const QString& code = {}) {
        auto& form = dynamic_cast<MaintenanceForm&>(open("infpproduc"));
        if (!code.isEmpty()) {
            EXPECT_TRUE(form.goTo({{"cnumproduc", code}}));
        }
        return form;
    }

    // Columns are joined by a bar and rows by a semicolon. A product that doesn't exist gives an
    // empty text.
    QString stored(const QString& columns, const QString& code) {
        return rows("select " + columns + " from inproducto where cnumproduc = :code", {{"code", code}}).join(';');
    }
};

TEST_F(ProductForm, AProductIsEnteredByKeysWithItsListPrices) {
    MaintenanceForm& form = product();
    photograph(form);
    // The typed 123 is padded to fifteen digits as soon as the field is left.
    type("{Ins}123{Enter}MANGO TOMMY{Enter}Mango{Enter}");
    EXPECT_EQ(form["cnumproduc"].text(), "000000000000123");
    form["ccateprodu"].enter("0002");
    form["nmaxexiste"].enter(50);
    form["nminexiste"].enter(5);
    form["npreciouni"].enter(200);
    form["nmtoutilid"].enter(25);
    // The price follows from cost and profit: 200 * 1.25 = 250.
    EXPECT_EQ(form["nprecioven"].number(), 250);
    click("cvariaprec");
    form["ccodmoneda"].enter("002");
    type("{F2}");
    EXPECT_THAT(user.told(), IsEmpty());
    // The stored row is compared with what was typed, except for ccodmoneda, which is entered as
    // 002 and stored as 001.
    EXPECT_EQ(stored("cnomproduc, ccateprodu, cunimedida, nmtoutilid, nprecioven, cvariaprec, ccodmoneda, ctipvaluac",
                     "000000000000123"),
              "MANGO TOMMY|0002|0004|25|250|S|001|P");
    // No operation type was ticked, yet the new product gets 01.
    EXPECT_THAT(rows("select ccodoperac from intipopera where cnumproduc = '000000000000123'"), ElementsAre("01"));

    inDialog("infputicli", [&](Form& lists) {
        type("{Ins}");
        lists["ccodtipcli"].enter("0002");
        lists["nmtoutilid"].enter(40);
        // The list has a profit of its own over the product's cost: 200 * 1.40 = 280, beside the
        // product's own price of 250.
        EXPECT_EQ(lists["nprecioven"].number(), 280);
        photograph(lists);
        type("{F2}{Esc}");
    });
    click("cmdPrecios");
    // The row's key is the product's fifteen digits followed by the list's four. The profit is
    // kept in two columns, and both must hold 40.
    EXPECT_THAT(rows("select cllaveutil, nmtoutilid, nporcutili, nprecioven from inutilprod "
                     "where cnumproduc = '000000000000123'"),
                ElementsAre("0000000000001230002|40|40|280"));
    // The grid of the product form shows the new price once the dialog has closed, without the
    // product being opened again.
    EXPECT_EQ(form.control<Grid>("grdPrecios").rows().size(), 1);

    type("{Ctrl+P}");
    EXPECT_THAT(output.reports.at(0).text(), Mentions("MANGO TOMMY"));
}

TEST_F(ProductForm, ANewProductIsRefusedAtTheFirstFaultInItsOrder) {
    // Each case names the last step that is filled in, and the message and field of the first
    // fault that then remains. Together the rows fix the order of the checks.
    const struct {
        const char* setting;
        const char* message;
        const char* field;
    } cases[]{{"", "Debe incluir el código del producto", "cnumproduc"},
              {"code", "Debe incluir la descripción del producto", "cnomproduc"},
              {"name", "La utilidad es incorrecta", "nmtoutilid"},
              {"profit", "Los límites de existencia son incorrectos", "nmaxexiste"},
              {"limits", "Debe definir el Número de Serie.", "cnumeserie"}};
    // The serial number must be demanded, or the last case would have no fault left to report.
    given("update inparametr set creqnumser = 'S'");
    MaintenanceForm& form = product();
    for (const auto& example : cases) {
        type("{Ins}");
        const QString reached = example.setting;
        const QStringList steps{"code", "name", "profit", "limits"};
        // The steps up to and including the named one are carried out: profit is at index 2, so
        // the first three run. The empty setting isn't found, which gives -1 + 1 = 0 steps.
        for (const QString& step : steps.mid(0, steps.indexOf(reached) + 1)) {
            if (step == "code")
                form["cnumproduc"].enter("999");
            if (step == "name")
                form["cnomproduc"].enter("PRUEBA");
            if (step == "profit")
                form["nmtoutilid"].enter(10);
            if (step == "limits")
                form["nmaxexiste"].enter(10);
        }
        form["cvariaprec"].set("S");
        type("{F2}");
        EXPECT_THAT(user.told(), ElementsAre(Mentions(example.message))) << example.message;
        EXPECT_EQ(focused(), example.field);
        // The refused entry is dropped, so the next round starts from an empty product.
        type("{Esc}");
    }
}

TEST_F(ProductForm, ASaveWritesOnlyWhatWasChangedSoAPostedStockSurvives) {
    MaintenanceForm& form = product(fan);
    type("{F4}");
    form["cnomproduc"].enter("VENTILADOR DE PIE");
    // A second workstation works on the same company and changes the product while the first one
    // still has it open for editing.
    Workstation till(company, "CAJERA");
    till.session.db.run(
        "update inproducto set nexistenci = nexistenci - 3, npreciouni = 17000 where cnumproduc = :code",
        {{"code", fan}});
    type("{F2}");
    // Both changes survive: the typed name, and the till's stock of 147 and cost of 17000. Had the
    // save written the whole row, it would have brought back the stock and cost that the form had
    // read earlier.
    EXPECT_EQ(stored("cnomproduc, nexistenci, npreciouni", fan), "VENTILADOR DE PIE|147|17000");
}

TEST_F(ProductForm, TheCategoryProfitPricesEverySaveExceptWhereProductsKeepTheirOwn) {
    given("update incateprod set nporcutil = 30 where ccateprodu = '0005'");
    MaintenanceForm& form = product(fan);
    type("{F4}");
    form["nmtoutilid"].enter(5);
    type("{F2}");
    // The category's 30 replaces the typed 5, and the price follows it: 17600 * 1.30 = 22880.
    EXPECT_EQ(stored("nmtoutilid, nprecioven", fan), "30|22880");

    // The form stays open across the switch, so the rule can't be fixed when it opens. Here the
    // typed 5 is kept: 17600 * 1.05 = 18480.
    atInstallation("0082");
    type("{F4}");
    form["nmtoutilid"].enter(5);
    type("{F2}");
    EXPECT_EQ(stored("nmtoutilid, nprecioven", fan), "5|18480");
}

TEST_F(ProductForm, WhereListsFollowTheProductASaveRewritesThemInItsTransaction) {
    withQuirk("copiesPriceToLists");
    MaintenanceForm& form = product(fan);
    form.startModify();
    form["nmtoutilid"].enter(50);
    sweepFailures(
        [&] {
            // The sweep repeats these steps, and an attempt that failed may still be editing, so a
            // new edit starts only when the last one has ended.
            if (!form.isEditing())
                form.startModify();
            form.save();
        },
        {"from cocatalogo", "from inutilprod u join", "from inexistenc e join", "from invalprodu",
         "from trtipopera t"});
    // One distinct row means that the lists all took the product's own figures: 17600 * 1.50 =
    // 26400. The numbers are joined to text by the database, which keeps their two decimals.
    EXPECT_THAT(rows("select distinct nmtoutilid || '|' || nprecioven from inutilprod where cnumproduc = :code",
                     {{"code", fan}}),
                ElementsAre("50.00|26400.00"));
}

TEST_F(ProductForm, AUnitChangeWaitsForTheStockOfTheOldUnit) {
    MaintenanceForm& form = product(fan);
    given("delete from inexistenc where ccodbodega = '0002' and cnumproduc = :code", {{"code", fan}});
    user.standingAnswer = Answer::Yes;
    type("{F4}");
    form["cunimedida"].enter("0004");
    type("{F2}");
    // The same message comes twice, once when the unit is entered and once more at the save,
    // although questions are answered Yes.
    EXPECT_THAT(user.told(), ElementsAre(Mentions("No  puede cambiar la unidad de medida"),
                                         Mentions("No  puede cambiar la unidad de medida")));

    given("update faparametr set ccodicabys = 'S'");
    // The first Esc leaves the edit and the second closes the form, so that it opens again with
    // the switch set.
    type("{Esc}{Esc}");
    MaintenanceForm& again = product(fan);
    type("{F4}");
    again["cunimedida"].enter("0004");
    again["ccodprohac"].set("4471100000100");
    type("{F2}");
    // With ccodicabys on, the same change of unit is stored, together with the code given for it.
    EXPECT_EQ(stored("cunimedida, ccodprohac", fan), "0004|4471100000100");
}

TEST_F(ProductForm, ADeletedProductTakesItsStockRowsPricesAndOperationTypesAlong) {
    // A product without stock, but with a row in each table that must be emptied along with it.
    given("insert into inproducto (cnumproduc, cnomproduc, ccateprodu, cunimedida) values ('000000000000077', 'X', "
          "'0005', '0001')");
    given("insert into inexistenc (ccodbodega, cnumproduc, cunimedida) values ('0001', '000000000000077', '0001')");
    given("insert into intipopera (cnumproduc, ccodoperac) values ('000000000000077', '02')");
    given("insert into inutilprod (cllaveutil, cnumproduc, ccodtipcli) values ('0000000000000770001', "
          "'000000000000077', '0001')");
    user.standingAnswer = Answer::Yes;
    product(fan);
    // The first product still has stock, so it stays, whatever the user answers. Its form is used
    // again for the deletions below.
    type("{Del}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("No puede borrar un artículo con existencias")));
    auto& form = dynamic_cast<MaintenanceForm&>(*workspace.openForms().front());
    sweepFailures(
        [&] {
            // The form is on another product at first, and an attempt that fails may leave it
            // anywhere, so each one starts by going to the product.
            form.goTo({{"cnumproduc", "000000000000077"}});
            form.remove();
        },
        {"from cocatalogo", "from inutilprod u join", "from inexistenc e join", "from invalprodu", "from trtipopera t",
         "from inproducto"});
    // The four tables are checked after the sweep: a row left in any of them would belong to a
    // product that no longer exists.
    for (const char* table : {"inproducto", "inexistenc", "intipopera", "inutilprod"})
        EXPECT_FALSE(db.has(table, {{"cnumproduc", "000000000000077"}})) << table;
}

TEST_F(ProductForm, OperationTypesAreKeptAndANewProductInheritsTheTicks) {
    MaintenanceForm& form = product(fan);
    type("{F4}");
    auto& grid = form.control<Grid>("grdOperacione");
    // Rows count from zero: row 2 is the third operation type, 03. Type 01 is held already, so
    // both are expected.
    grid.setCell(2, "nseleccion", 1);
    type("{F2}");
    EXPECT_THAT(rows("select ccodoperac from intipopera where cnumproduc = :code order by 1", {{"code", fan}}),
                ElementsAre("01", "03"));
    // The new product is started from the one on show and takes over its ticks, 01 and 03,
    // although none is set for it here.
    type("{Ins}555{Enter}NUEVO{Enter}");
    form["nmaxexiste"].enter(1);
    form["nmtoutilid"].enter(10);
    type("{F2}");
    EXPECT_THAT(rows("select ccodoperac from intipopera where cnumproduc = '000000000000555' order by 1"),
                ElementsAre("01", "03"));
}

TEST_F(ProductForm, OpenedForAProductItShowsThatOneOrElseTheFirst) {
    atInstallation("0336");
    // The code is given without its leading zeros, and the form still finds the product.
    Form* form = openProductForm(workspace, "7441000000040");
    EXPECT_EQ((*form)["cnumproduc"].text(), fan);
    EXPECT_EQ((*form)["cnomproduc"].text(),
              value("select cnomproduc from inproducto where cnumproduc = :code", {{"code", fan}}).text());
    dynamic_cast<MaintenanceForm&>(*form).goTo({{"cnumproduc", "000000000000001"}});
    // No product has the code 999, and the form then shows 000000000000001.
    openProductForm(workspace, "999");
    EXPECT_EQ((*form)["cnumproduc"].text(), "000000000000001");
}

TEST_F(ProductForm, ListPricesAreRecomputedFromTheStoredCosts) {
    // The two costs differ, so the prices tell which one was used: with cpreciorea on, npreciorea
    // counts and npreciouni doesn't.
    given("update inproducto set npreciouni = 100, cpreciorea = 'S', npreciorea = 80 where cnumproduc = :code",
          {{"code", fan}});
    // A list profit of 0 is a valid one and must give the bare cost, not be skipped.
    given("update inutilprod set nmtoutilid = 0 where ccodtipcli = '0003'");
    Form& form = open("infpactli");
    photograph(form);
    click("Check_si_no1");
    form["cmbtipoprod"].enter("0001");
    click("cmdProcesa");
    const QString prices = "select nprecioven from inutilprod where cnumproduc = :code order by ccodtipcli";
    // The run was limited to 0001, and this product belongs to 0005, so its prices still rest on
    // the old cost: 17600 times 1.10, 1.15 and 1.20.
    EXPECT_THAT(rows(prices, {{"code", fan}}), ElementsAre("19360", "20240", "21120"));

    form["cmbtipoprod"].enter("0005");
    click("cmdProcesa");
    // Now the product is included: 80 * 1.10 = 88, 80 * 1.15 = 92, and 80 for the list without
    // profit.
    EXPECT_THAT(rows(prices, {{"code", fan}}), ElementsAre("88", "92", "80"));
    EXPECT_THAT(user.told(), ElementsAre(Mentions("El proceso se realizado satisfactoriamente"),
                                         Mentions("El proceso se realizado satisfactoriamente")));
    // The box ticked at the start is off by now, and the next run still reaches this product, with
    // prices from the new cost of 100.
    EXPECT_FALSE(form["Check_si_no1"].yes());
    given("update inproducto set npreciorea = 100 where cnumproduc = :code", {{"code", fan}});
    click("cmdProcesa");
    EXPECT_THAT(rows(prices, {{"code", fan}}), ElementsAre("110", "115", "100"));
}

TEST_F(ProductForm, TheListPricesUpdateReadsItsRightAgainAndRewritesNothingOnceItIsTaken) {
    // The form is not one of the suite's: the menu's right, which opened it, is its right.
    bool menuGrants = true;
    session.menuGrants = [&](Session&, const QString&) { return menuGrants; };
    // The new cost makes the stored list prices out of date, so a run that went through would
    // change them and be noticed.
    given("update inproducto set npreciouni = 100, cpreciorea = 'N' where cnumproduc = :code", {{"code", fan}});
    // Without this check the test could pass for the wrong reason, with the right missing from the
    // start.
    ASSERT_TRUE(fun_validaopcn(session, "infpactli", RightKind::Process)) << "the form opens with its right";
    open("infpactli");
    // The menu's function holds a reference to this variable, so the open form meets the new
    // answer the next time the right is read.
    menuGrants = false;
    const Table before = businessDigest(db);
    click("cmdProcesa");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("No posee derechos para usar esta opción.")));
    EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty()) << "inutilprod is not rewritten";
}

TEST_F(ProductForm, TheProductFormsListPricesUpdateReadsTheUpdatesRightAndRewritesNothingOnceItIsTaken) {
    user.standingAnswer = Answer::Yes;
    session.menuGrants = [](Session&, const QString&) { return true; };
    const QString prices = "select nprecioven from inutilprod where cnumproduc = :code order by ccodtipcli";
    given("update inproducto set npreciouni = 100, cpreciorea = 'N' where cnumproduc = :code", {{"code", fan}});
    // The update is first called directly, with failures injected into it, and then run through
    // the form's button, which uses the same product.
    sweepFailures([&] { updateListPrices(session, {.product = fan}, listPricesUpdateRight()); });
    product(fan);
    click("Command1");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("Se ha realizado la actualización exitosamente")));
    const QStringList updated = rows(prices, {{"code", fan}});
    // With the cost doubled, a run that got past the refusal would store other prices than those
    // kept in updated.
    given("update inproducto set npreciouni = 200 where cnumproduc = :code", {{"code", fan}});
    takeEveryRight();
    const Table before = businessDigest(db);
    click("Command1");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("No posee derechos para usar esta opción.")));
    EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty()) << "inutilprod is not rewritten";
    EXPECT_EQ(rows(prices, {{"code", fan}}), updated);
}

TEST_F(ProductForm, ThePriceFollowsTheProfitAndWhereTypedTheProfitFollowsThePrice) {
    MaintenanceForm& form = product(fan);
    // The stock is cleared both per warehouse and in the product's total. The form had read the
    // product before, so it must be reloaded to see this.
    given("update inexistenc set nexistenci = 0 where cnumproduc = :code", {{"code", fan}});
    given("update inproducto set nexistenci = 0 where cnumproduc = :code", {{"code", fan}});
    form.reload();
    type("{F4}");
    form["npreciouni"].enter(100);
    form["nmtoutilid"].enter(25);
    EXPECT_EQ(form["nprecioven"].number(), 125);
    click("cpreciorea");
    // This cost takes the place of the 100 typed before. A negative profit is turned into 0, which
    // leaves the price at 80.
    form["npreciorea"].enter(80);
    form["nmtoutilid"].enter(-5);
    EXPECT_EQ(form["nmtoutilid"].number(), 0);
    EXPECT_EQ(form["nprecioven"].number(), 80);
    type("{Esc}{Esc}");

    atInstallation("0008");
    MaintenanceForm& typing = product(fan);
    type("{F4}");
    typing["npreciouni"].enter(80);
    // The dependence runs the other way here: over a cost of 80, a price of 100 gives (100 - 80) /
    // 80 = 25 percent. A price of 70 lies below cost; the profit stops at 0 and the price stays as
    // typed.
    const std::pair<int, int> typed[]{{100, 25}, {70, 0}};
    for (const auto& [price, profit] : typed) {
        typing["nprecioven"].enter(price);
        EXPECT_EQ(typing["nmtoutilid"].number(), profit);
        EXPECT_EQ(typing["nprecioven"].number(), price);
    }
    // No percentage can be worked out over a cost of 0, so a typed price is refused and the field
    // goes back to 0.
    typing["npreciouni"].enter(0);
    EXPECT_THAT(refusalOf([&] { typing["nprecioven"].enter(100); }), Mentions("debe digitar el precio de costo"));
    EXPECT_EQ(typing["nprecioven"].number(), 0);
}

TEST_F(ProductForm, APackedProductSoldByLooseUnitsPricesOneUnit) {
    // The sale by loose units works through database functions, which the test creates itself.
    // This one is the general switch; the next two read and write a product's units, unit price,
    // unit cost and flag.
    given("create function fun_gen_getcpervenxun() returns varchar language sql as $$ select 'S'::varchar $$");
    given("create function usp_sel_inventario_getdetprodvtaun_filter(code varchar) "
          "returns table (cpervenxun varchar, ncantxempa integer, nprecioxun numeric, nprecosxun numeric) "
          "language sql as $$ select cpervenxun, ncantxempa, nprecioxun, nprecosxun from inproducto "
          "where cnumproduc = code $$");
    given("create function usp_ins_inventario_salvarprodvtaun_filter(code varchar, units numeric, price numeric, "
          "cost numeric, flag varchar) returns void language sql as $$ update inproducto set ncantxempa = units, "
          "nprecioxun = price, nprecosxun = cost, cpervenxun = flag where cnumproduc = code $$");
    // Lists the stock per warehouse with its loose units, which the form adds to its total and
    // checks before the flag may be cleared.
    given("create function usp_sel_inventario_cargagridexipro_filter(code varchar) returns table (ccodbodega varchar, "
          "cdesbodega varchar, nexistenci numeric, clote varchar, cmanconsig varchar, cpervenxun varchar, "
          "ncanunisue numeric) language sql as $$ select e.ccodbodega, b.cdesbodega, e.nexistenci, e.clote, "
          "b.cmanconsig, p.cpervenxun, e.ncanunisue from inexistenc e join inbodegas b using (ccodbodega) "
          "join inproducto p using (cnumproduc) where e.cnumproduc = code order by b.cdesbodega $$");
    given("update inproducto set cpervenxun = 'S', ncantxempa = 12, nprecioxun = 9 where cnumproduc = :code",
          {{"code", fan}});
    given("update inexistenc set ncanunisue = 5 where cnumproduc = :code and ccodbodega = '0001'", {{"code", fan}});
    MaintenanceForm& form = product(fan);
    EXPECT_EQ(form["ntotexistencia"].label()->text(), "Existencia total paquetes:");
    EXPECT_EQ(form["txtncanunisue"].number(), 5);

    type("{F4}");
    form["nmtoutilid"].set(0);
    user.willAnswer(Answer::No);
    form["nprecioven"].enter(100);
    // A pack of twelve at 100 gives 100 / 12 = 8.33 for one unit, less than the 9 in force, so the
    // form asks first. The answer No keeps the 9.
    EXPECT_THAT(user.questions, ElementsAre(Mentions("8.33 es menor al precio actual: 9.00")));
    EXPECT_EQ(form["nprecioxun"].number(), 9);
    // With ten units to the pack, 120 / 10 = 12 is above 9, so the unit price rises without a
    // question. The unit cost follows in the same way: 100 / 10 = 10.
    form["ncantxempa"].set(10);
    form["nprecioven"].enter(120);
    EXPECT_EQ(form["nprecioxun"].number(), 12);
    form["npreciouni"].enter(100);
    EXPECT_EQ(form["nprecosxun"].number(), 10);
    // The five loose units in stock keep the flag from being cleared; they would have no price of
    // their own without it.
    click("Chkcpervenxun");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("tiene 5 unidades sueltas.")));
    EXPECT_TRUE(form["cpervenxun"].yes());
    form["cvariaprec"].set("N");
    type("{F2}");
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_EQ(stored("ncantxempa, nprecioxun, nprecosxun, cpervenxun", fan), "10|12|10|S");
}

TEST_F(ProductForm, UnderTheTariffSwitchEverySaveNamesTheTariffAndAsks) {
    given("update faparametr set cnuevowsfe = 'S'");
    MaintenanceForm& form = product(fan);
    type("{F4}");
    // The rate can't be typed under this switch, because the tariff sets it: 01 gives 0 and 08
    // gives 13.
    EXPECT_FALSE(form["nimpuestos"].isEditable());
    form["ccodtarimp"].enter("01");
    EXPECT_EQ(form["nimpuestos"].number(), 0);
    // Answering No stops the save but keeps the edit open, so the tariff can still be changed.
    user.willAnswer(Answer::No);
    type("{F2}");
    EXPECT_THAT(user.questions, ElementsAre(Mentions("se definió la tarifa Exento al producto VENTILADOR DE MESA")));
    EXPECT_TRUE(form.isEditing());
    form["ccodtarimp"].set("");
    type("{F2}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("Debe seleccionar la tarifa de impuesto")));
    form["ccodtarimp"].enter("08");
    user.willAnswer(Answer::Yes);
    type("{F2}");
    EXPECT_EQ(stored("ccodtarimp, nimpuestos", fan), "08|13");
}

TEST_F(ProductForm, AFamilyMustExistAndASubFamilyMustBelongToIt) {
    MaintenanceForm& form = product(fan);
    type("{F4}");
    EXPECT_THAT(refusalOf([&] { form["ccodfamili"].enter("NADA"); }), Mentions("No existe este código NADA"));
    // The subfamily VENTI belongs to the former family, so the new family is accepted and the
    // subfamily emptied with a message. An unknown family, by contrast, is refused outright.
    form["ccodfamili"].enter("COCI");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("No existe subfamilia VENTI asignada al codigo de familia de "
                                                  "producto COCI")));
    EXPECT_EQ(form["ccodsubfam"].text(), "");
    // LICUA is not a subfamily of COCI and is refused; OLLAS is one, and both codes are stored.
    EXPECT_THAT(refusalOf([&] { form["ccodsubfam"].enter("LICUA"); }), Mentions("No existe subfamilia LICUA"));
    form["ccodsubfam"].enter("OLLAS");
    type("{F2}");
    EXPECT_EQ(stored("ccodfamili, ccodsubfam", fan), "COCI|OLLAS");
}

TEST_F(ProductForm, AListProfitCanBeGivenToEveryProductOfTheList) {
    // A second product under the same list, with a profit unlike the one typed below, shows
    // whether the change goes beyond the product on show.
    given("insert into inutilprod (cllaveutil, cnumproduc, ccodtipcli, nmtoutilid, nprecioven) "
          "values ('0074410000000390002', '007441000000039', '0002', 5, 100)");
    product(fan);
    inDialog("infputicli", [&](Form& lists) {
        type("{Ins}");
        lists["ccodtipcli"].enter("0002");
        // The product already has a price under list 0002, so a second row for the pair is
        // refused.
        type("{F2}");
        EXPECT_THAT(user.told(), ElementsAre(Mentions("No se pueden incluir registros duplicados")));
        // After the refused entry is dropped, Right moves from the first list to 0002, whose row
        // is then edited.
        type("{Esc}{Right}{F4}");
        lists["nmtoutilid"].enter(30);
        click("chkProducto");
        type("{F2}{Esc}");
    });
    click("cmdPrecios");
    // Both products get the profit of 30. The price is worked out anew only for the product on
    // show, 17600 * 1.30 = 22880, while the other keeps its 100.
    EXPECT_THAT(rows("select cnumproduc, nmtoutilid, nporcutili, nprecioven from inutilprod where ccodtipcli = '0002' "
                     "order by 1"),
                ElementsAre("007441000000039|30|30|100", "007441000000040|30|30|22880"));
}

TEST_F(ProductForm, TheListPricesGrantWhatTheProductsWindowGrants) {
    // As the menu grants the administrator: the product's window; no bar opens the list prices.
    bool holdsProducts = true;
    session.menuGrants = [&](Session&, const QString& form) { return holdsProducts && form == "infpproduc"; };
    // The row must be gone first, since adding a list that the product already has would be
    // refused as a duplicate.
    given("delete from inutilprod where cnumproduc = :code and ccodtipcli = '0003'", {{"code", fan}});
    const QString stored = "select nmtoutilid from inutilprod where cnumproduc = :code and ccodtipcli = '0003'";
    product(fan);
    inDialog("infputicli", [&](Form& lists) {
        type("{Ins}");
        lists["ccodtipcli"].enter("0003");
        lists["nmtoutilid"].enter(40);
        type("{F2}");
        // Esc would only leave an entry that is still open. Browse mode makes sure that it closes
        // the dialog, even if the save was refused.
        lists.setMode(Mode::Browse);
        type("{Esc}");
    });
    click("cmdPrecios");
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_THAT(rows(stored, {{"code", fan}}), ElementsAre("40"));

    // A user who does not hold the product's window adds none.
    holdsProducts = false;
    inDialog("infputicli", [&](Form& lists) {
        type("{Ins}");
        EXPECT_EQ(lists.mode(), Mode::Browse);
        type("{Esc}");
    });
    click("cmdPrecios");
    EXPECT_THAT(user.told(), ElementsAre("No posee derechos para agregar nuevos registros"));
}

TEST_F(ProductForm, TheListUpdateButtonRecomputesEveryProductOrOnlyThisOne) {
    // A cost of 100 makes the results easy to read: each price is 100 plus the list's profit, as
    // in 15 and 115.
    given("update inproducto set npreciouni = 100 where cnumproduc = :code", {{"code", fan}});
    product(fan);
    user.willAnswer(Answer::Yes);
    click("Command1");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("Se ha realizado la actualización exitosamente")));
    EXPECT_THAT(rows("select nmtoutilid || '|' || nprecioven from inutilprod where cnumproduc = :code order by 1",
                     {{"code", fan}}),
                ElementsAre("10.00|110.00", "15.00|115.00", "20.00|120.00"));
    // The form is closed so that it opens anew with the quirk in place.
    type("{Esc}");

    withQuirk("copiesPriceToLists");
    product(fan);
    user.willAnswer(Answer::Yes);
    click("Command1");
    // Now the lists take the product's own profit of 25 in place of theirs, so a single distinct
    // pair remains.
    EXPECT_THAT(rows("select distinct nmtoutilid || '|' || nprecioven from inutilprod where cnumproduc = :code",
                     {{"code", fan}}),
                ElementsAre("25.00|125.00"));
}

TEST_F(ProductForm, OnlyAnAdministratorChangesTheProfitWhereThatIsTheRule) {
    withQuirk("profitForAdministrators");
    const struct {
        const char* user;
        bool editable;
    } cases[]{{"ADMIN", true}, {"CAJERA", false}};
    for (const auto& example : cases) {
        // The user is changed before the form is opened and the edit begins, because the rule
        // depends on who is working.
        session.vpbc_codusuario = example.user;
        MaintenanceForm& form = product(fan);
        type("{F4}");
        EXPECT_EQ(form["nmtoutilid"].isEditable(), example.editable) << example.user;
        // The limit holds for existing products only: with a new one, the cashier may enter the
        // profit too.
        type("{Esc}{Ins}");
        EXPECT_TRUE(form["nmtoutilid"].isEditable()) << example.user;
        type("{Esc}{Esc}");
    }
}

TEST_F(ProductForm, AProfitChangedByAnAdministratorIsRefusedOnceHeIsNoLongerOne) {
    withQuirk("profitForAdministrators");
    user.standingAnswer = Answer::Yes;
    const QString storedProfit = stored("nmtoutilid", fan);
    MaintenanceForm& form = product(fan);
    type("{F4}");
    ASSERT_TRUE(form["nmtoutilid"].isEditable());
    // Adding 7 to the stored profit makes sure that the field really changes, whatever the sample
    // data holds.
    form["nmtoutilid"].enter(int(storedProfit.toDouble()) + 7);
    // The field was open to the user when it was typed, so only a second check at the save can
    // catch this.
    given("update geadminusu set ctipusario = 'U' where ccodigousu = 'ADMIN'");
    const Table before = businessDigest(db);
    user.told();
    type("{F2}");
    EXPECT_THAT(user.told(), Contains(Mentions("Sólo puede ser modificado por administradores del Sistema")));
    EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
    // The refusal keeps the typed profit in the open edit. Once the user is an administrator
    // again, F2 alone stores it, with nothing typed anew.
    EXPECT_TRUE(form.isEditing());

    given("update geadminusu set ctipusario = 'A' where ccodigousu = 'ADMIN'");
    type("{F2}");
    EXPECT_FALSE(form.isEditing()) << user.told().join('\n').toStdString();
    EXPECT_NE(stored("nmtoutilid", fan), storedProfit);
}

TEST_F(ProductForm, TheProductWorkbookListsEveryProductWithItsCabysCode) {
    given("update faparametr set ccodicabys = 'S'");
    given("update inproducto set ccodprohac = '4471100000100' where cnumproduc = :code", {{"code", fan}});
    product();
    click("cmdImpExce");
    // The test stops here if no workbook was made, since the next line reads the first one.
    ASSERT_EQ(output.workbooks.size(), 1);
    const Worksheet& sheet = output.workbooks.front().sheet();
    EXPECT_EQ(sheet.value(5, 2).text(), "Código CABYS");
    // The headings are in row 5 and the products follow from row 6, so the last one is in row 5 +
    // products and the row after it must be empty.
    const int products = int(value("select count(*) from inproducto").integer());
    EXPECT_FALSE(sheet.value(5 + products, 1).isNull());
    EXPECT_TRUE(sheet.value(6 + products, 1).isNull());
    EXPECT_THAT(user.notices, Contains(Mentions("100 %")));

    // With these settings the workbook is written as a file to the folder named here, which is the
    // test company's own. The form is closed and opened again before the export.
    given("update geparamgen set ceslanubec = 'S', crutarctem = :folder", {{"folder", company.folder().path()}});
    type("{Esc}");
    product();
    click("cmdImpExce");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("Archivo de Excel generado correctamente")));
    EXPECT_TRUE(QFile::exists(company.folder().filePath("ReporteProductos.xlsx")));
}

} // namespace
} // namespace nivar
