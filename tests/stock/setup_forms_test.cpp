/*
 * Drives the inventory set-up forms with simulated keys and clicks, then judges them by the rows
 * stored, the messages shown and the reports printed. The form, the session and the database are
 * shared by all the steps of a test, so the order of its lines matters: an update placed between
 * {F4} and {F2} changes a row while the form is editing it. Where a right is taken away, a digest
 * of the database before and after the keys proves that nothing was written. Assortment is also
 * called directly, where the rows it adds, removes or pages matter more than the form.
 */
#include "core/form_rights.h"
#include "stock/layouts/stock_layouts.h"
#include "stock/setup/assortment.h"
#include "stock/ui/stock_forms.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

class InventorySetUp : public FormScenario {
protected:
    InventorySetUp() {
        workspace.add(stockForms());
        session.devices->layouts.add(stockLayouts());
    }
};

TEST_F(InventorySetUp, AWarehouseIsAddedListedAndGivenUsers) {
    Form& form = open("infpbodega");
    // The 7 is stored as 0007 and 12 as 0012, while 10104001 gains its dashes. The unknown
    // 99999999 is not kept, hence the empty middle column below. An unknown centre is saved all
    // the same, with only its description telling of it.
    type("{Ins}7{Enter}Kiosco{Enter}10104001{Enter}99999999{Enter}{Enter}12{F2}{Ctrl+P}");
    EXPECT_THAT(rows("select ccuentacon, ccuentagas, ccodcentro from inbodegas where ccodbodega = '0007'"),
                ElementsAre("1-01-04-001||0012"));
    EXPECT_EQ(form["cdescripci4"].text(), "No se localizo el Centro de Costo");
    EXPECT_THAT(output.reports.at(0).text(), Mentions("Kiosco"));

    // The handler has to be in place before {F6} opens the dialog. {Space} writes at once, as the
    // row is there although the dialog is left with {Esc}.
    inDialog("fafpboxusu", [&](Form& dialog) {
        type("{Space}");
        photograph(dialog);
        type("{Esc}");
    });
    type("{F6}");
    EXPECT_TRUE(db.has("fausuxbode", {{"ccodbodega", "0007"}, {"ccodigousu", "BODEGA"}}));

    // The answer is queued before the key that asks. Even a Yes ends in the refusal, because the
    // warehouse holds stock.
    user.willAnswer(Answer::Yes);
    type("{Home}{Del}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("ya que posee existencias")));
}

TEST_F(InventorySetUp, AWarehousesUsersChangeNoLongerWritesOnceTheRightToModifyIsTaken) {
    bool menuGrants = true;
    // Captured by reference, so the right can be withdrawn while the form is already open.
    session.menuGrants = [&](Session&, const QString&) { return menuGrants; };
    open("infpbodega");
    inDialog("fafpboxusu", [&](Form&) {
        type("{Space}");
        EXPECT_THAT(user.told(), IsEmpty()) << "changed with the right";
        menuGrants = false;
        // The menu, the user's rows in these two tables and the user type are all changed, so that
        // none of them still grants the right. The tables name the user in different columns,
        // hence the choice.
        for (const char* table : {"gederechos", "geuserxgro"})
            given(QString("delete from ") + table + " where " +
                  (table == QString("gederechos") ? "cidusuario" : "ccodigousu") + " = 'ADMIN'");
        given("update geadminusu set ctipusario = 'U' where ccodigousu = 'ADMIN'");
        // Taken after the deletes and the update above, which would otherwise count as changes.
        const Table before = businessDigest(db);
        const QStringList assigned = rows("select ccodbodega || ccodigousu from fausuxbode order by 1");
        // Two rows are tried, so two refusals are expected; {Down} itself gives none.
        type("{Space}{Down}{Space}");
        EXPECT_THAT(user.told(), ElementsAre(Mentions("No posee derechos para modificar registros"),
                                             Mentions("No posee derechos para modificar registros")));
        EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
        EXPECT_EQ(rows("select ccodbodega || ccodigousu from fausuxbode order by 1"), assigned);
        type("{Esc}");
    });
    // Read before {F6} runs the handler, unlike the list of the same name inside it. The
    // difference shows that the first {Space} did write while the right was held.
    const QStringList assigned = rows("select ccodbodega || ccodigousu from fausuxbode order by 1");
    type("{F6}");
    EXPECT_NE(rows("select ccodbodega || ccodigousu from fausuxbode order by 1"), assigned);
}

TEST_F(InventorySetUp, SavingAWarehouseKeepsItsCounterAndItsUnknownAccounts) {
    given("update inbodegas set ccuentacon = '9-99-99-999'");
    open("infpbodega");
    type("{F4}Tienda nueva{Enter}{Enter}");
    // The counter moves on after {F4} has read the row. Saving must leave it at 42, so the form
    // may not write back the value it loaded.
    given("update inbodegas set nconsfactu = 42");
    type("{F2}");
    EXPECT_THAT(rows("select cdesbodega, ccuentacon, nconsfactu from inbodegas where ccodbodega = '0001'"),
                ElementsAre("Tienda nueva|9-99-99-999|42"));
}

TEST_F(InventorySetUp, AnAccountOfTheOlderSuiteIsKept) {
    session.interfase = "PM30";
    given("update pm30.param01 set mascara = ''");
    // The account is inserted where the older suite keeps its own, and the field must hold 777
    // just as typed.
    given("insert into pm30.ezco0101 (cuenta, descrip) values ('777', 'Inventario antiguo')");
    Form& form = open("infpbodega");
    type("{F4}{Enter}777{Enter}");
    EXPECT_EQ(form["ccuentacon"].text(), "777");
}

TEST_F(InventorySetUp, OwnCostAccountsAreRequiredAndNeverBlanked) {
    withQuirk("requiresOwnCostAccounts");
    open("infpbodega");
    type("{F4}");
    click("chkusacuentacosto");
    // The first {F2} is refused for the entry account and the second for the exit account. Each
    // refusal must leave the cursor in the missing field, since the digits follow with no {Enter}.
    // The third saves, and {F4} edits again.
    type("{F2}50101001{F2}60101001{F2}{F4}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("costo de entrada"), Mentions("costo de salida")));
    // Clearing the box stores N but must leave both accounts in the row.
    click("chkusacuentacosto");
    type("{F2}");
    EXPECT_THAT(rows("select cusacucobo, ccuentacos, ccuentauti from inbodegas where ccodbodega = '0001'"),
                ElementsAre("N|5-01-01-001|6-01-01-001"));
}

TEST_F(InventorySetUp, PaymentByCostCentreNeedsItsCentre) {
    withQuirk("paysByCostCentre");
    Form& form = open("infpbodega");
    type("{F4}");
    click("chkFPCentroCosto");
    EXPECT_FALSE(form["cusacucobo"].isEditable());
    // The first {F2} is refused and leads to the centre; 2 becomes 0002, and its description is
    // saved with it.
    type("{F2}2{F2}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("Por favor defina el Centro de Costo")));
    EXPECT_THAT(rows("select cfpctrcost, ccodctrcos, cdesctrcos from inbodegas where ccodbodega = '0001'"),
                ElementsAre("1|0002|Administración"));
}

TEST_F(InventorySetUp, AProductIsPlacedInAWarehouseByKeys) {
    given("delete from inexistenc where ccodbodega = '0002' and cnumproduc = '000000000000001'");
    open("infpinvent");
    // Two product codes are refused, one as unknown and one as already present; the third, 1,
    // passes because its row was deleted above. Then 5 is entered as maximum and 10 as minimum, so
    // the first {F2} is refused until 20 replaces the 5.
    type("{Ins}7441000000001{Enter}2{Enter}1{Enter}A-3{Enter}5{Enter}10{F2}20{F2}{Ctrl+P}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("ya existe en la bodega"), Mentions("El máximo en existencia")));
    EXPECT_THAT(user.notices, ElementsAre("El producto no existe"));
    EXPECT_THAT(
        rows(
            "select clocalizac, nminexiste, nmaxexiste, cunimedida from inexistenc where ccodbodega = '0002' and cnumproduc = '000000000000001'"),
        ElementsAre("A-3|10|20|0002"));
    EXPECT_THAT(output.reports.at(0).text(), Mentions("Bodega central"));
}

TEST_F(InventorySetUp, StockRowsAreAddedOnceAndRemovedOnlyWhenEmpty) {
    // Three workstations add the same category at once. All must succeed, and the count below
    // shows that no product was added twice.
    EXPECT_EQ(race(3, [](Workstation& own, int) { Assortment(own.session, "0009").addCategory("0005"); }), 3);
    const Assortment kiosk(session, "0009");
    EXPECT_EQ(kiosk.rows(false, "cnomproduc").size(),
              value("select count(*) from inproducto where ccateprodu = '0005' and cmaneexist = 'S'").integer());

    // Neither row counts as empty: one has a quantity in ncanunisue, the other negative stock.
    // Both survive the removal, yet neither is listed as having stock until the quirk admits the
    // negative one.
    given("update inexistenc set ncanunisue = 3 where ccodbodega = '0009' and cnumproduc = '007441000000033'");
    given("update inexistenc set nexistenci = -1 where ccodbodega = '0009' and cnumproduc = '007441000000034'");
    kiosk.removeEmpty(std::nullopt);
    EXPECT_EQ(kiosk.rows(false, "clocalizac").size(), 2);
    EXPECT_TRUE(kiosk.rows(true, {}).empty());
    withQuirk("listsNegativeStock");
    EXPECT_EQ(kiosk.rows(true, {}).size(), 1);
}

TEST_F(InventorySetUp, EachWriteOfTheAssortmentReadsItsRightAgainAndWritesNothingOnceItIsTaken) {
    // The form is not one of the suite's: the menu's right, which opened it, is its right.
    bool menuGrants = true;
    session.menuGrants = [&](Session&, const QString&) { return menuGrants; };
    // Leaves one product to add and one empty row to remove. Without them an unchanged database
    // would prove nothing about those writes.
    given("delete from inexistenc where ccodbodega = '0002' and cnumproduc = '000000000000001'");
    given("update inexistenc set nexistenci = 0, ncanunisue = 0 where ccodbodega = '0002' and "
          "cnumproduc = '007441000000033'");
    // With Yes to every question, only the missing right can stop a write.
    user.standingAnswer = Answer::Yes;
    // Each write of the warehouse shown first (0002) up to the moment the right is taken, and the write then.
    const std::vector<std::tuple<const char*, std::function<void(Form&)>, std::function<void()>>> cases{
        {"product added",
         [&](Form& form) {
             type("{Ins}");
             form["cnumproduc"].enter("1");
             form["nmaxexiste"].enter(20);
         },
         [&] { type("{F2}"); }},
        {"product changed",
         [&](Form& form) {
             type("{F4}");
             form["nmaxexiste"].enter(9);
             form["nminexiste"].enter(2);
         },
         [&] { type("{F2}"); }},
        {"every product added", [](Form&) {}, [&] { click("cmdTodos"); }},
        {"empty rows removed", [](Form&) {}, [&] { click("cmdBorraTodos"); }},
    };
    for (const auto& [action, prepare, write] : cases) {
        SCOPED_TRACE(action);
        menuGrants = true;
        ASSERT_TRUE(fun_validaopcn(session, "infpinvent", RightKind::Insert)) << "the form opens with its right";
        Form& form = open("infpinvent");
        prepare(form);
        menuGrants = false;
        const Table before = businessDigest(db);
        // Reading the messages also clears them, so the check below sees only what the write
        // causes.
        user.told();
        write();
        EXPECT_THAT(user.told(), ElementsAre(Mentions("No posee derechos para usar esta opción.")));
        EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
        form.hide();
    }
}

TEST_F(InventorySetUp, AWarehouseListReadInPagesIsTheWholeList) {
    Assortment(session, "0009").addCategory(std::nullopt);
    // Ties in every order: names, categories and locations shared, and a product in two lots.
    given("update inexistenc set clocalizac = 'A-1' where ccodbodega = '0009' and cnumproduc < '007441000000020'");
    given("update inproducto set cnomproduc = 'ARROZ' where cnumproduc in ('007441000000003', '007441000000007')");
    given("insert into inexistenc (ccodbodega, cnumproduc, clote, nexistenci) select ccodbodega, cnumproduc, 'L2', 4 "
          "from inexistenc where ccodbodega = '0009' and cnumproduc = '007441000000007'");
    given("update inexistenc set nexistenci = 1 where ccodbodega = '0009' and cnumproduc > '007441000000030'");
    const Assortment kiosk(session, "0009");
    for (const bool onlyWithStock : {false, true}) {
        for (const char* order : {"cnumproduc", "cnomproduc", "ccateprodu", "clocalizac"}) {
            const Table whole = kiosk.rows(onlyWithStock, order);
            Table paged(whole.columns());
            // A page shorter than 4 ends the loop: 9 rows come as 4, 4 and 1, and 8 rows as 4, 4
            // and an empty page. The bound stops a listing that never advances.
            for (int pages = 0; pages <= whole.size(); ++pages) {
                // The last row read so far marks where the next page starts, and null asks for the
                // first page. Tied rows need a fixed order among themselves, or a page would
                // repeat or skip some.
                const Table page = kiosk.rows(onlyWithStock, order, paged.empty() ? nullptr : &paged.back(), 4);
                paged.append(page);
                if (page.size() < 4)
                    break;
            }
            // With 4 rows or fewer, no page would ever continue from another.
            EXPECT_GT(whole.size(), 4) << order;
            EXPECT_EQ(paged, whole) << order << (onlyWithStock ? " with stock" : "");
        }
    }
}

TEST_F(InventorySetUp, TheParametersAreCreatedAndSavedBesideARunningCounter) {
    given("delete from inparametr");
    Form& form = open("infpparame");
    type("{F4}");
    form["cdecimales"].enter("5");
    form["ncantmeses"].enter(-3);
    // This reaches a row only if the form has already created it, and saving must then keep the 9.
    given("update inparametr set nconsrequi = 9");
    type("{F2}");
    // The -3 months are stored as 1. The last two columns were never entered, so they come from
    // the row's creation.
    EXPECT_THAT(rows("select cdecimales, ncantmeses, nconsrequi, cmovirequi, cultcostco from inparametr"),
                ElementsAre("5|1|9|P|1"));
}

TEST_F(InventorySetUp, AMovementTypeInUseStays) {
    given("update coparametr set cmodctacon = 'N'");
    Form& form = open("infptipmov");
    type("{Ins}90{Enter}Merma");
    EXPECT_FALSE(form["ccuentacon"].isEditable());
    type("{F2}");
    // The history row arrives after the type is saved as 0090, and makes the delete fail despite
    // the Yes.
    given("insert into inhmovinve (ccodmovinv) values ('0090')");
    user.willAnswer(Answer::Yes);
    type("{Del}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("transacciones históricas")));
}

} // namespace
} // namespace nivar
