/*
 * Drives the register setup forms by keystrokes and clicks, then checks the messages told to the
 * user and the rows left in the tables. Typed keys name no form, so a test opens the form it
 * means, or leaves one with Esc, before it types. Sample data is bent with given, an
 * installation's behaviour is chosen with atInstallation or withQuirk, and failing breaks the
 * statements that hold a fragment. One test calls the setup functions without a form.
 */
#include "forms/grid.h"
#include "registers/setup/assignments.h"
#include "registers/setup/print_formats.h"
#include "registers/sign_on.h"
#include "setup_scenario.h"

namespace nivar {
namespace {

using SetupForms = SetupScenario;

TEST_F(SetupForms, ARegisterIsMadeReadyFromEmptyTables) {
    given("truncate faparametr, facajas, faparacaja, faformapag, faencimpre, fadetimpre, fapagoxcaj, fabodexcaj");
    Form& parameters = open("fafpparame");
    type("{F4}");
    fill(parameters, {{"cmoviventa", "0002"}, {"cmovidevol", "0003"}, {"ctipasifac", "FAC"}});
    type("{F2}{Esc}");
    // No payment form is typed in this test, yet the last query expects form 01 from the truncated
    // faformapag, so opening the forms has to fill that table.
    open("fafpformpa");
    type("{Esc}");
    open("fafpimprim");
    type("{Ins}7{Enter}{Enter}Tiquete{Enter}66{Enter}20{F2}{Esc}");
    open("fafpcajas");
    type("{Ins}7{Enter}Mostrador{Enter}ADMIN{F2}{Esc}");
    // Format 0007 and register 0007 have to be saved before this: the last query joins these
    // parameters to both and would lose its row without either.
    Form& ofRegister = open("fafpparcaj");
    type("{Ins}");
    fill(ofRegister, {{"ccodmoneda", "001"}, {"cconsforma", "0007"}, {"ccuentacon", "1-01-01-001"}});
    photograph(ofRegister);
    type("{F2}{Esc}");
    for (const char* list : {"fafppagxca", "fafpbodxca"}) {
        Form& form = open(list);
        type("{F4}");
        click("cmdTodos");
        photograph(form);
        type("{F2}{Esc}");
    }

    EXPECT_THAT(user.told(), ElementsAre(Mentions("formato seleccionado no existe"), Mentions("fue salvado"),
                                         Mentions("Datos procesados"), Mentions("Datos procesados")));
    // cargar_cajas throws a Refusal when every register is occupied, so the new one has to start
    // out free.
    EXPECT_NO_THROW(cargar_cajas(session));
    // Inner joins: one joined table left empty by its form would leave no row at all. The single
    // row also shows that the typed 7 was stored as 0007 and that the register got one payment
    // form.
    EXPECT_THAT(rows(R"(select ccodigocaj, cestadoact, ccodmoneda, cconsforma, creporte, cmoviventa, ccodformpa
                        from faparametr, facajas join faparacaja using (ccodigocaj) join faencimpre using (cconsforma)
                        join fapagoxcaj using (ccodigocaj) join faformapag using (ccodformpa) where cutilcajas = 'S')"),
                ElementsAre("0007|D|001|0007|FAREFACTUR.FRX|0002|01"));
    EXPECT_TRUE(db.has("fabodexcaj", {{"ccodigocaj", "0007"}, {"ccodbodega", "0001"}}));
}

TEST_F(SetupForms, RenamingARegisterKeepsWhatACashierDidMeanwhile) {
    photograph(open("fafpcajas"));
    type("{F4}Entrada");
    // Written by a second session between F4 and F2. A save that wrote back the whole row as it
    // was read would undo both the counter and the state.
    Workstation(company).session.db.run("update facajas set nconsfactu = 58, cestadoact = 'O'");
    type("{F2}");
    EXPECT_THAT(rows("select cnombrecaj, nconsfactu, cestadoact from facajas where ccodigocaj = '0001'"),
                ElementsAre("Entrada|58|O"));
}

TEST_F(SetupForms, ARegisterMarkedOccupiedHereStaysSoThoughAWorkstationHadHeldIt) {
    // Last taken by a workstation whose session has ended, then freed and occupied again by the administrator.
    given("update facajas set cestadoact = 'O', cocupsesio = 'S' where ccodigocaj = '0001'");
    Form& form = open("fafpcajas");
    // The row already says O, so the state goes through D first to make the second save a real
    // change to O.
    for (const char* state : {"D", "O"}) {
        type("{F4}");
        fill(form, {{"cestadoact", state}});
        type("{F2}");
    }
    EXPECT_THAT(rows("select cestadoact, cocupsesio from facajas where ccodigocaj = '0001'"), ElementsAre("O|N"));
    // With cocupsesio at S and no live session the claim would be granted, as to a workstation
    // that died. The N written by the form is what makes it refused.
    EXPECT_THROW(RegisterClaim(session, "0001"), Refusal);
}

TEST_F(SetupForms, ARegisterIsChecked) {
    struct Case {
        const char* installation;
        Values entered;
        const char* message;
    };
    // Each case spoils one value of an otherwise acceptable new register. The code 1 clashes
    // because it stands for the existing 0001.
    const std::vector<Case> cases{{"0001", {{"ccodigocaj", "1"}}, "Ya existe una caja"},
                                  {"0001", {{"ccodigocaj", "0"}}, "el código de la caja"},
                                  {"0294", {{"cnombrecaj", ""}}, "el nombre de la caja"},
                                  {"0121", {{"ccodigousu", "NADIE"}}, "El cajero es incorrecto"},
                                  {"E033", {{"cApartado", "S"}}, "Debe elegir una bodega"},
                                  {"0008", {{"cutiliboto", "S"}}, "Debe incluir la bodega"},
                                  {"0101", {{"cabrircaja", "RUN('x')"}}, "no es válido"}};
    for (const auto& [installation, entered, message] : cases) {
        atInstallation(installation);
        Form& form = open("fafpcajas");
        type("{Ins}77{Enter}Nueva{Enter}ADMIN{Enter}");
        fill(form, entered);
        photograph(form, QString("fafpcajas-") + installation);
        type("{F2}{Esc}{Esc}");
        // Exactly one message: the spoiled value is refused, and nothing else is told in the same
        // round.
        EXPECT_THAT(user.told(), ElementsAre(Mentions(message)));
    }
}

TEST_F(SetupForms, OnlyCurrentInvoicesKeepARegisterFromBeingDeleted) {
    given("insert into fadocument (ccodigocaj) values ('0001')");
    user.standingAnswer = Answer::Yes;
    open("fafpcajas");
    // The first Del meets the invoice of 0001 and is refused; Right moves on to 0002, which has
    // none in fadocument and goes. The standing Yes answers whatever is asked on the way.
    type("{Del}{Right}{Del}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("facturas relacionadas")));
    EXPECT_FALSE(db.has("facajas", {{"ccodigocaj", "0002"}}));
}

TEST_F(SetupForms, ARegistersAccountIsEmptiedOnlyWhenTheChartLacksIt) {
    given("update facajas set cctaingres = '1-01-01-001', cctacostos = '9-99'");
    atInstallation("0294");
    // Saves the register without changing anything, so whatever happens to the accounts is the
    // work of the save itself.
    const auto afterSaving = [&](const QString& fragment) {
        failing(fragment);
        open("fafpcajas");
        type("{F4}{F2}{Esc}");
        return rows("select cctaingres, cctacostos from facajas where ccodigocaj = '0001'");
    };
    // A chart that could not be read proves nothing about an account, so even 9-99 has to stay.
    EXPECT_THAT(afterSaving("cocatalogo"), ElementsAre("1-01-01-001|9-99"));
    // The empty fragment ends the failures. Now the chart is read: 1-01-01-001 is found and kept,
    // 9-99 is not and is emptied.
    EXPECT_THAT(afterSaving({}), ElementsAre("1-01-01-001|"));
}

TEST_F(SetupForms, TheFundIsSavedWithItsRegisterOrNotAtAll) {
    given("insert into fasaldocaj (ccodigocaj, ccodmoneda, nfondocaj) values ('0001', '001', 500), ('0001', '002', 9)");
    // The alias keeps this query from holding the text "select nfondocaj", which is made to fail
    // below; without it the check itself would fail.
    const auto funds = [&] { return rows("select s.nfondocaj from fasaldocaj s order by ccodmoneda"); };
    withQuirk("keepsFundInPeriod");
    // The form opens without knowing the fund. Saving then must not put an empty or zero fund over
    // the 500 and the 9.
    failing("select nfondocaj");
    Form& form = open("fafpcajas");
    type("{F4}{F2}");
    EXPECT_THAT(funds(), ElementsAre("500", "9"));

    // Replaces the failure set above. The fund's update now fails, and the new name has to be
    // undone with it.
    failing("update fasaldocaj");
    type("{F4}Otra");
    fill(form, {{"cfondocaja", "1500.75"}});
    type("{F2}");
    EXPECT_FALSE(db.has("facajas", {{"cnombrecaj", "Otra"}}));
    failing({});
    // The refused form still holds what was typed, so the same key saves it once the failure is
    // gone. The one fund goes to both currencies.
    type("{F2}");
    EXPECT_THAT(funds(), ElementsAre("1500.75", "1500.75"));
}

TEST_F(SetupForms, UnlockingActsOnTheStateOfTheRegisterPagedTo) {
    given("update facajas set cestadoact = 'O' where ccodigocaj = '0002'");
    Form& form = open("fafpdescaj");
    // The form opens on 0001, which is free, so the button offers to lock. It has to follow the
    // register paged to: 0002 is occupied, so the first click frees it and the second occupies it
    // again.
    EXPECT_EQ(form.control("cmddesbloq").toolTip(), "Bloquear");
    click("cmdSiguiente");
    photograph(form);
    click("cmddesbloq");
    EXPECT_FALSE(db.has("facajas", {{"cestadoact", "O"}}));
    click("cmddesbloq");
    EXPECT_THAT(rows("select ccodigocaj from facajas where cestadoact = 'O'"), ElementsAre("0002"));
}

TEST_F(SetupForms, RegisterParametersAreKeptPerCurrency) {
    atInstallation("0336");
    Form& form = open("fafpparcaj");
    type("{Ins}{F2}{Esc}");
    click("cmdSiguiente");
    type("{F4}{F2}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("Ya están definidos"), Mentions("Debe definir un fondo")));
    // An empty Value has to reach the table as null, which is what the query below looks for. The
    // row it finds is that of currency 002, the second one paged to.
    fill(form, {{"nfondocaja", 20}, {"cconsforma", Value()}});
    type("{F2}");
    EXPECT_THAT(rows("select ccodigocaj, ccodmoneda, nfondocaja from faparacaja where cconsforma is null"),
                ElementsAre("0001|002|20"));
}

TEST_F(SetupForms, AFormatWithoutFieldsShowsNoneAndGetsAllWhenSaved) {
    given("delete from fadetimpre where cconsforma = '0002'");
    Form& form = open("fafpimprim");
    auto& grid = form.control<Grid>("grdDetalle");
    // The dialog's keys are set before F3, because F3 is what opens the dialog.
    inDialog("busquedas", "Factura pre{Enter}{Enter}");
    type("{F3}");
    photograph(form);
    EXPECT_EQ(grid.rows()[3].number("ncolparame"), 62);
    inDialog("busquedas", "Tiquete de 40{Enter}{Enter}");
    type("{F3}{F4}");
    // The format shown before had 62 in its fourth row, so a sum of 0 shows that nothing of it was
    // left in the grid.
    EXPECT_EQ(grid.rows().sum("ncolparame"), 0);
    // Rows count from 0, so this is the last of the 25. Only this cell is edited, yet all 25 rows
    // have to be stored, with 8 as their sum.
    grid.setCell(24, "nrowparame", 8);
    click("cpredeterm");
    type("{F2}");
    EXPECT_THAT(rows("select count(*), sum(nrowparame) from fadetimpre where cconsforma = '0002'"),
                ElementsAre("25|8"));
    EXPECT_THAT(rows("select cconsforma from faencimpre where cpredeterm = 'S'"), ElementsAre("0002"));
}

TEST_F(SetupForms, FormatsAndListsAreWrittenWholeOrNotAtAll) {
    setup::EditedPrintFormat format = setup::cargar_formato(session, "0003");
    format.header.set("cconsforma", "0077");
    // Only one format may be the default, so this save also has to take the mark from another,
    // which gives it more to undo.
    format.header.set("cpredeterm", "S");
    sweepFailures([&] { setup::savePrintFormat(session, format, true); });
    sweepFailures([&] { setup::deletePrintFormat(session, "0077"); });
    const setup::AssignmentList& list = setup::additionalCashiers();
    // A cashier who is not in the saved list: the row has to be replaced by CAJERA, not kept
    // beside it.
    given("insert into facajrxcaj values ('0001', 'RETIRADO')");
    sweepFailures([&] {
        setup::saveAssignments(session, list, "0001", Table({"code", "seleccion"}, {{Value("CAJERA"), Value("S")}}));
    });
    EXPECT_THAT(rows("select ccodigousu from facajrxcaj where ccodigocaj = '0001'"), ElementsAre("CAJERA"));
}

TEST_F(SetupForms, EachListReplacesOnlyItsOwnRegistersRows) {
    for (const setup::AssignmentList& list : setup::assignmentLists()) {
        // The form opens on the first register of its family.
        const QString first = value("select min(ccodigocaj) from " + list.family->registers).text();
        // The rows of the other registers, read before and after in the same order so that the two
        // lists can be compared whole.
        const QString others = "select * from " + list.table + " where ccodigocaj <> :caja order by 1, 2";
        const QStringList before = rows(others, {{"caja", first}});
        open(list.form);
        type("{F4}");
        click("cmdNada");
        type("{F2}{Esc}");
        EXPECT_THAT(user.told(), ElementsAre("Datos procesados satisfactoriamente")) << list.form.toStdString();
        EXPECT_FALSE(db.has(list.table, {{"ccodigocaj", first}}));
        EXPECT_EQ(rows(others, {{"caja", first}}), before);
    }
}

TEST_F(SetupForms, AListThatWasNotReadCannotBeSaved) {
    // Saving replaces the register's rows with the ticked ones. A list that came up empty because
    // its read failed would therefore wipe them.
    failing("from inbodegas");
    open("fafpbodxca");
    type("{F4}{F2}");
    EXPECT_TRUE(db.has("fabodexcaj", {{"ccodigocaj", "0001"}}));
}

TEST_F(SetupForms, CashiersAreTickedFromTheRegistersForm) {
    Form& form = open("fafpcajas");
    inDialog("fafpcjrxca", [&](Form& cashiers) {
        type("{F4}");
        click("chkTodos");
        photograph(cashiers);
        type("{F2}");
    });
    click("cmdCajeros");
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(db.has("facajrxcaj", {{"ccodigocaj", "0001"}, {"ccodigousu", "CAJERA"}}));
}

TEST_F(SetupForms, PaymentFormsAreAddedAtOneInstallationAndNeverDeleted) {
    open("fafpformpa");
    type("{Ins}{Del}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("No es posible agregar"), Mentions("No es posible borrar")));
    // The same key that was refused above now opens a new row. Here 7 becomes 07, two digits where
    // a register's code has four.
    withQuirk("addsPaymentForms");
    type("{Ins}7{Enter}Vale{F2}");
    EXPECT_EQ(value("select cdetformpa from faformapag where ccodformpa = '07'"), "Vale");
}

TEST_F(SetupForms, DefaultPaymentValuesAreStoredWithTheRowOrRefuseIt) {
    given("create table defaults as select 5 as nconsecuti, min(ccodibanca) as ccodibanca, 'X' as ccodtarjet, "
          "0::numeric as nmontoreci from cainstbanc");
    given("create function usp_sel_raziz_getvaldefecpago_filter(text) returns setof defaults language sql as "
          "$$ select * from defaults $$");
    // Writes the amount first and judges it afterwards: 500 is stored and then answered with S, so
    // the form has to roll the update back for the check to find 0. With 50 the answer is N and
    // the amount stays.
    given(R"(create function usp_gen_raziz_actuavaldefpago_filter(text, numeric, text, text, numeric, text,
                                                                  out cprodujoin text, out cmensajeus text)
             language sql as $$ update defaults set nmontoreci = $5
                                returning case when $5 > 100 then 'S' else 'N' end, 'Monto excesivo' $$)");
    atInstallation("0374");
    Form& form = open("fafpformpa");
    type("{Right}{Right}{Right}{F4}Visa");
    photograph(form);
    fill(form, {{"nmontoreci", 500}});
    type("{F2}");
    EXPECT_THAT(user.told(), ElementsAre("Monto excesivo"));
    EXPECT_EQ(value("select nmontoreci from defaults"), 0);

    fill(form, {{"nmontoreci", 50}});
    // Changed behind the open form: the save must leave the 12 alone.
    given("update faformapag set nconstarje = 12");
    type("{F2}");
    EXPECT_THAT(rows("select cdetformpa, nconstarje, nmontoreci from faformapag, defaults where ccodformpa = '04'"),
                ElementsAre("Visa|12|50"));
}

TEST_F(SetupForms, ProformaTextsAreStoredWithoutQuotes) {
    given("delete from fatextopro");
    Form& form = open("fafptexpro");
    // A line break typed in either text is stored as one blank.
    type("{F4}Precios \"firmes\"{Enter}de lista{Tab}Un año{F2}{F4}Perdido{Esc}");
    photograph(form);
    // The second edit was left with Esc, so the box shows the saved text again, without Perdido.
    EXPECT_EQ(form["cobligapro"].text(), "Precios firmes de lista");
    EXPECT_THAT(rows("select * from fatextopro"), ElementsAre("Precios firmes de lista|Un año"));
}

TEST_F(SetupForms, SubsidiesAreDefinedAssignedAndListed) {
    const QString associate = value("select max(cidasociad) from asmaestras").text();
    Form& types = open("fafpsubven");
    // The first F2 is refused, and the 10 typed after it goes to the field where the refusal
    // leaves the cursor.
    type("{Ins}12{Enter}Cena");
    fill(types, {{"ctipoperac", "P"}, {"nporcinter", 40}});
    type("{F2}10{F2}{Ctrl+P}");
    photograph(types);
    type("{Esc}");

    Form& assignments = open("fafpsubaso");
    // Code 99 is refused and 12 typed in its place; F2 without an amount is refused too, and 800
    // completes the row.
    type("{Ins}" + associate + "{Enter}99{Enter}12{Enter}{F2}800{F2}{Ctrl+P}");
    photograph(assignments);
    type("{Esc}");
    user.willAnswer(Answer::Yes);
    open("fafpsubven");
    // The last type is the 12 just assigned, so its deletion is refused even though the user
    // answers Yes.
    type("{End}{Del}");

    EXPECT_THAT(user.told(), ElementsAre(Mentions("al contratista"), "El código de subvención no existe.",
                                         "Debe incluir el monto de subvención.", Mentions("ya fue asignado")));
    ASSERT_EQ(output.reports.size(), 2u);
    EXPECT_THAT(output.reports[0].text(), Mentions("0012 Cena P"));
    EXPECT_THAT(output.reports[1].text(), Mentions("0012 Cena 800.00"));
    nivar::photograph(output.reports[1].document);
}

} // namespace
} // namespace nivar
