/*
 * Drives the product categories form by keys, clicks and field entries, then compares the
 * database, the messages, the focus and the printed reports. The fixture registers the catalog's
 * forms and layouts, and each test adjusts settings with given() before it opens the form. Many
 * tests follow one path: open, move to a category, modify, then save or press a button that also
 * updates the category's products. The rest check what must stay untouched when a save is refused,
 * a procedure fails or a right is withdrawn midway.
 */
#include "catalog/layouts/catalog_layouts.h"
#include "catalog/ui/catalog_forms.h"
#include "forms/maintenance_form.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

class CategoriesForm : public FormScenario {
protected:
    CategoriesForm() {
        workspace.add(catalogForms());
        session.devices->layouts.add(catalogLayouts());
    }

    /// The tariff switch, which also needs the procedure's tariff parameter.
    void withTariffs() { given("update faparametr set cnuevowsfe = 'S'"); }

    // The cast is to a reference, so a form of another type throws here instead of failing later
    // on a null pointer.
    MaintenanceForm& category() { return dynamic_cast<MaintenanceForm&>(open("infpcatpro")); }

    // Gives the category's first two products by number, one text per row with the columns joined
    // by a bar. Two rows are enough to show that an update reached more than one product.
    QStringList products(const QString& columns, const QString& category = "0003") {
        return rows("select " + columns + " from inproducto where ccateprodu = :category order by cnumproduc limit 2",
                    {{"category", category}});
    }
};

TEST_F(CategoriesForm, ACategoryIsAddedByKeysListedAndDeletedWhileUnused) {
    Form& form = open("infpcatpro");
    // The typed 7 is stored as 0007, and Enter after the description moves on to the first
    // account.
    type("{Ins}7{Enter}Frutas y verduras{Enter}");
    EXPECT_EQ(focused(), "ccuentauti");
    type("40101001{Enter}");
    EXPECT_EQ(form["cdescripci1"].text(), "Ventas de mercadería");
    // An account that the chart lacks is emptied on entry, so the save below stores nothing for
    // it, while 40101001 is stored with its hyphens as 4-01-01-001.
    form["ccuentacos"].enter("99999999");
    EXPECT_EQ(form["ccuentacos"].text(), "");
    photograph(form);
    type("{F2}");
    EXPECT_THAT(rows("select cdesccateg, ccuentauti, ccuentacos, ctipoctain, cpermvent0 from incateprod "
                     "where ccateprodu = '0007'"),
                ElementsAre("Frutas y verduras|4-01-01-001||C|N"));

    type("{Ctrl+P}");
    EXPECT_THAT(output.reports.at(0).text(), Mentions("Frutas y verduras"));

    user.standingAnswer = Answer::Yes;
    // Home reaches a category that has products and its deletion is refused; End reaches the new
    // 0007, which goes. Both questions get Yes, so the single message comes from the first
    // deletion.
    type("{Home}{Del}{End}{Del}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("existen productos con esta categoría")));
    EXPECT_FALSE(db.has("incateprod", {{"ccateprodu", "0007"}}));
}

TEST_F(CategoriesForm, ARefusedSaveStaysOnTheFieldAtFault) {
    // The keys stop at the first fault in turn: 1 is taken already, 00 counts as no code at all,
    // and 8 is free but has no description.
    const std::vector<std::array<const char*, 3>> cases{{"1", "Ya existe una categoría", "ccateprodu"},
                                                        {"00", "Debe incluir el código", "ccateprodu"},
                                                        {"8", "Debe incluir la descripción", "cdesccateg"}};
    open("infpcatpro");
    for (const auto& [keys, message, field] : cases) {
        type(QString("{Ins}") + keys + "{F2}");
        // told() hands over the messages gathered so far and starts afresh, so each round sees
        // only its own.
        EXPECT_THAT(user.told(), ElementsAre(Mentions(message)));
        EXPECT_EQ(focused(), field);
        type("{Esc}");
    }
}

TEST_F(CategoriesForm, AnAccountIsKeptUnlessTheChartAnswersThatItIsGone) {
    // The first account is missing from the chart and the second is added to it below. The form
    // shows the missing one as empty.
    given("update incateprod set ccuentades = '9-99-99-999', ccuentaing = '7-77' where ccateprodu = '0001'");
    session.interfase = "PM30";
    given("update pm30.param01 set mascara = ''");
    given("insert into pm30.ezco0101 (cuenta, descrip) values ('7-77', 'Cuenta antigua')");
    Form& form = open("infpcatpro");
    EXPECT_EQ(form["ccuentades"].text(), "");
    EXPECT_EQ(form["cdescripci7"].text(), "Cuenta antigua");
    // Only the description is typed, so the save must not write the empty text shown for
    // ccuentades over the stored 9-99-99-999.
    type("{F4}Básicos{F2}");
    EXPECT_THAT(rows("select cdesccateg, ccuentades, ccuentaing from incateprod where ccateprodu = '0001'"),
                ElementsAre("Básicos|9-99-99-999|7-77"));
}

TEST_F(CategoriesForm, TheBoxesPushDiscountAndProfitDownWithTheSave) {
    // Only the shown account names may fail: they are read again after the commit.
    MaintenanceForm& form = category();
    form.goTo({{"ccateprodu", "0003"}});
    // The prices are read before the save, because the profit pushed to the products must leave
    // them as they were.
    const QStringList prices = products("nprecioven");
    form.startModify();
    form["nporcdescu"].enter(7.5_d);
    form["nporcutil"].enter(25);
    click("chkaplicaporc");
    click("chkporcutil");
    sweepFailures(
        [&] {
            // The sweep runs these steps more than once. A failed save can leave the form editing
            // and a good one ends the edit, so modifying starts again only where needed.
            if (!form.isEditing())
                form.startModify();
            form.save();
        },
        {"from cocatalogo"});
    EXPECT_THAT(products("nporcdescu, nmtoutilid"), ElementsAre("7.5|25", "7.5|25"));
    EXPECT_EQ(products("nprecioven"), prices);

    // The boxes stay ticked for the next category saved.
    form.goTo({{"ccateprodu", "0004"}});
    // Nothing is typed for this category. The products take its own profit, 0, because the ticked
    // box still applies to the save.
    type("{F4}{F2}");
    EXPECT_THAT(products("nmtoutilid", "0004"), ElementsAre("0", "0"));
}

TEST_F(CategoriesForm, WhereThePriceFollowsTheCostTheProfitRepricesIt) {
    withQuirk("repricesByProfit");
    // With a cost of 100 and the category's profit of 25, the first product's price becomes 100 *
    // 1.25 = 125.
    given("update inproducto set ccalcpreci = 'S', npreciouni = 100 where cnumproduc = '007441000000017'");
    MaintenanceForm& form = category();
    form.goTo({{"ccateprodu", "0003"}});
    form.startModify();
    form["nporcutil"].enter(25);
    click("chkporcutil");
    form.save();
    EXPECT_THAT(products("cnumproduc, nmtoutilid, nprecioven"),
                ElementsAre("007441000000017|25|125", "007441000000018|25|600"));
}

TEST_F(CategoriesForm, TheTaxUpdateRunsOnlyWithASaveThatPasses) {
    withTariffs();
    session.settings.set("company/fiscal_plan", "S");
    // The products start with a rate and a tariff unlike those the form will hold, so a write that
    // came too early would be seen. Tariff 08 brings the rate 13.
    given("update inproducto set nimpuestos = 0, ccodtarimp = '01' where ccateprodu = '0003'");
    MaintenanceForm& form = category();
    form.goTo({{"ccateprodu", "0003"}});
    type("{F4}");
    form["ccodtarimp"].enter("08");
    EXPECT_EQ(form["nimpuestos"].number(), 13);

    // The missing description makes the save fail, and the button must then leave the products
    // alone, even though its question is answered Yes.
    form["cdesccateg"].set("");
    user.standingAnswer = Answer::Yes;
    click("Btnnimpuestos");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("Debe incluir la descripción")));
    EXPECT_THAT(products("nimpuestos, ccodtarimp"), ElementsAre("0|01", "0|01"));

    form["cdesccateg"].set("Bebidas");
    click("Btnnimpuestos");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("¡Proceso realizado satisfactoriamente!")));
    EXPECT_THAT(products("nimpuestos, ccodtarimp"), ElementsAre("13|08", "13|08"));
    EXPECT_FALSE(form.isEditing());
}

TEST_F(CategoriesForm, AProcedureThatRefusesLeavesTheCategoryUnsaved) {
    given("update faparametr set cactivacte = 'S'");
    given("insert into inactiecon (ccodacteco, cdescactec) values ('999999', 'Actividad retirada')");
    MaintenanceForm& form = category();
    type("{F4}");
    form["ccodacteco"].enter("999999");
    // The activity must exist while it is entered, or the field wouldn't take it, and be gone by
    // the time the button runs, so that the procedure is what refuses. The category then keeps its
    // earlier 523101 and the edit stays open.
    given("delete from inactiecon where ccodacteco = '999999'");
    user.standingAnswer = Answer::Yes;
    click("Btnactecon");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("no existe")));
    EXPECT_TRUE(form.isEditing());
    EXPECT_EQ(value("select ccodacteco from incateprod where ccateprodu = '0001'"), "523101");
}

TEST_F(CategoriesForm, TheTaxUpdateNeedsTheProcessRightAndThenATariff) {
    withTariffs();
    given("update faparametr set cactivacte = 'S'");
    withQuirk("ownTaxUpdate");
    given("insert into gesistemas (cformasist, menugener) values ('infpcatpro', '0202')");
    // The row grants changing data but not processing it, so the form can be edited while its
    // button is refused.
    given("insert into gederechos (maestro, cidusuario, cmodidatos) values ('0202', 'ADMIN', 'S')");
    MaintenanceForm& form = category();
    type("{F4}");
    // The tariff is emptied before the right is granted, so the first click has two faults. The
    // message about the right shows which one is checked first.
    form["ccodtarimp"].set("");
    click("Btnnimpuestos");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("no posee derechos para procesar datos")));

    given("update gederechos set cprocdatos = 'S'");
    photograph(form, "infpcatpro-impuestos");
    click("Btnnimpuestos");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("Debe seleccionar la tarifa de impuesto")));
    EXPECT_EQ(focused(), "cmb_ccodtarimp");
}

TEST_F(CategoriesForm, AMassUpdateReadsItsProcessRightAgainAtTheWriteAfterItsQuestions) {
    withTariffs();
    session.settings.set("company/fiscal_plan", "S");
    given("update faparametr set cactivacte = 'S'");
    given("insert into inactiecon (ccodacteco, cdescactec) values ('999999', 'Actividad nueva')");
    given("update inproducto set nimpuestos = 0, ccodtarimp = '01' where ccateprodu = '0003'");
    // The right to change the category stays; the right to process is taken.
    given("insert into gesistemas (cformasist, menugener) values ('infpcatpro', '0202')");
    given("insert into gederechos (maestro, cidusuario, cmodidatos) values ('0202', 'ADMIN', 'S')");
    user.standingAnswer = Answer::Yes;
    const std::vector<std::tuple<const char*, const char*, const char*, const char*>> updates{
        {"taxes", "ccodtarimp", "08", "Btnnimpuestos"}, {"activity", "ccodacteco", "999999", "Btnactecon"}};
    for (const auto& [update, field, choice, button] : updates) {
        SCOPED_TRACE(update);
        // The previous round took the right away, so each round grants it anew before opening the
        // form.
        given("update gederechos set cprocdatos = 'S' where maestro = '0202'");
        MaintenanceForm& form = category();
        form.goTo({{"ccateprodu", "0003"}});
        type("{F4}");
        form[field].enter(choice);
        // The right is taken while the user reads the questions.
        user.whenAsked = [&](const Question&) {
            given("update gederechos set cprocdatos = 'N' where maestro = '0202'");
        };
        // Taken after the setup and before the click, so that only what the button and the hook
        // write can differ. The messages gathered until then are dropped as well.
        const Table before = businessDigest(db);
        user.told();
        click(button);
        // The hook is removed at once, so a question asked while the form closes no longer touches
        // the rights.
        user.whenAsked = {};
        EXPECT_THAT(user.told(), ElementsAre(Mentions("no posee derechos para procesar datos")));
        // The hook's own update is the one change allowed; a difference in the products or the
        // category would mean that the right was read only before the questions.
        EXPECT_THAT(changedTables(before, businessDigest(db)), testing::IsSubsetOf({"public.gederechos"}));
        // The refusal leaves the edit open. Back in browse mode the form can be closed, and the
        // next round opens its own.
        form.setMode(Mode::Browse);
        form.done(QDialog::Rejected);
    }
}

TEST_F(CategoriesForm, TheGeneralCategoryIsKeptByItsProcedures) {
    withQuirk("keepsGeneralCategories");
    MaintenanceForm& form = category();
    EXPECT_EQ(form["cmbccategener"].text(), "ALIM");
    type("{F4}");
    form["cmbccategener"].enter("HOGA");
    type("{F2}");
    // The general category is kept in a table of its own, incatxgene, so the save has to reach
    // beyond incateprod. The report shows its description, not the code HOGA.
    EXPECT_EQ(value("select ccodigocat from incatxgene where ccateprodu = '0001'"), "HOGA");
    type("{Ctrl+P}");
    EXPECT_THAT(output.reports.at(0).text(), Mentions("Hogar y limpieza"));
}

} // namespace
} // namespace nivar
