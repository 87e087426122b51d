/*
 * Tests the supplier form mostly as a user works it, with typed keys, clicks and answers, and then
 * compares its fields, the messages told, the printed output and the stored rows. The field
 * checks, the alert rules and the writing of operation types are also called directly, without the
 * form. Installation, host, quirks and most data changes are set before the form is opened, or are
 * followed by a reload, because the form shows what it read then. Reading user.told() also empties
 * it, so an exact match on messages covers what was told since the last reading.
 */
#include "core/session.h"
#include "forms/grid.h"
#include "purchasing/layouts/purchasing_layouts.h"
#include "purchasing/setup/suppliers.h"
#include "purchasing/ui/purchasing_forms.h"
#include "support/form_scenario.h"

#include <QTabWidget>

namespace nivar {
namespace {

// Adds the purchasing forms and print layouts in its constructor, before a test can open the form
// or print from it.
class Suppliers : public FormScenario {
protected:
    Suppliers() {
        workspace.add(purchasingForms());
        session.devices->layouts.add(purchasingLayouts());
    }

    // Casts to a reference, so a form of another type throws std::bad_cast here instead of giving
    // a null pointer to the test.
    MaintenanceForm& suppliers() { return dynamic_cast<MaintenanceForm&>(open("cpfpprovee")); }

    // Returns the codes in the grid's own row order, which the ordered comparisons with 10 and 11
    // rely on.
    QStringList tickedTypes(Form& form) {
        QStringList codes;
        for (const Row& row : form.control<Grid>("grdTipoOperac").rows()) {
            if (row.yes("nseleccion"))
                codes += row.text("ccodoperac");
        }
        return codes;
    }
};

TEST_F(Suppliers, ASupplierIsEnteredByKeysAndInheritsListsAndTicks) {
    MaintenanceForm& form = suppliers();
    photograph(form);
    // The first supplier carries types 10 and 11; a new one starts with them.
    EXPECT_THAT(tickedTypes(form), ElementsAre("10", "11"));
    // Week day 2 and month day 12 are stored in the supplier shown, and the reload brings them to
    // the form. The new supplier still starts with 5 and 30, so these two are not copied from the
    // one shown.
    given("update cpprovedor set cactivopro = 'N', cdiasemana = '2', ndiasmeses = 12 where ccodprovee = '0001'");
    form.reload();
    type("{Ins}7{Enter}Ferretería El Clavo{Enter}");
    EXPECT_EQ(form["ccodprovee"].text(), "0007");
    EXPECT_EQ(form["cdiasemana"].text(), "5");
    EXPECT_EQ(form["ndiasmeses"].number(), 30);
    EXPECT_FALSE(form["cactivopro"].yes());
    form["ctipoprove"].set("0001");
    form["ccuentacon"].set("2-01-01-001");
    // The blanks around the account are there to be trimmed: the stored row below holds 100-22.
    // The account type is set too, since a new supplier with an account and no type is refused.
    form["cctabancar"].set("  100-22  ");
    form["ctipoctaba"].set("01");
    // Day 0 is refused when the field is left, and 31 is put in its place, not the 30 it held
    // before; 31 is then what gets saved.
    form["ndiasmeses"].enter(0);
    EXPECT_THAT(user.told(), Contains(Mentions("El día del mes es incorrecto")));
    EXPECT_EQ(form["ndiasmeses"].number(), 31);
    type("{F2}");
    EXPECT_EQ(form.mode(), Mode::Browse);
    EXPECT_THAT(rows("select ccompania, cactivopro, cdiasemana, ndiasmeses, cctabancar from cpprovedor "
                     "where ccodprovee = '0007'"),
                ElementsAre("Ferretería El Clavo|N|5|31|100-22"));
    // No type was ticked by hand: the two that the new supplier started with are written by its
    // save.
    EXPECT_THAT(rows("select ccodoperac from cptipopera where ccodprovee = '0007' order by 1"),
                ElementsAre("10", "11"));
    // A cancelled new supplier leaves the one shown before.
    type("{Ins}");
    type("{Esc}");
    EXPECT_EQ(form["ccodprovee"].text(), "0007");
    // Delete is unchecked and leaves the operation types.
    user.standingAnswer = Answer::Yes;
    type("{Del}");
    EXPECT_FALSE(db.has("cpprovedor", {{"ccodprovee", "0007"}}));
    EXPECT_EQ(value("select count(*) from cptipopera where ccodprovee = '0007'"), 2);
}

TEST_F(Suppliers, TheFirstSupplierStartsAsAConsignmentSupplier) {
    // With both tables empty there is no supplier to take values from, so what the new one shows
    // are the form's own starting values.
    given("delete from cptipopera");
    given("delete from cpprovedor");
    MaintenanceForm& form = suppliers();
    type("{Ins}");
    EXPECT_TRUE(form["cesprovcon"].yes());
    EXPECT_EQ(form["ctiporegim"].text(), "S");
    EXPECT_FALSE(form["cactivopro"].yes());
    EXPECT_TRUE(form["ctiporegim"].isShown());
    // Unticked, the regime hides at once.
    click("cesprovcon");
    EXPECT_FALSE(form["ctiporegim"].isShown());
}

TEST_F(Suppliers, TheCodeIsPaddedAndATakenOrEmptyOneCleared) {
    MaintenanceForm& form = suppliers();
    // The typed 1 is taken as 0001, which exists, and so gets the message for a taken code; the
    // empty one gets the other message. Both leave the field empty, and Esc gives up the new
    // supplier before the next round.
    for (const auto& [typed, message] : {std::pair{"1", "El código de Proveedor ya existe, Favor Verificar."},
                                         std::pair{"", "El código de proveedor es incorrecto"}}) {
        type("{Ins}");
        form["ccodprovee"].enter(typed);
        type("{Enter}");
        EXPECT_THAT(user.told(), Contains(Mentions(message))) << typed;
        EXPECT_EQ(form["ccodprovee"].text(), "");
        type("{Esc}");
    }
}

// Changes one column of an acceptable supplier per case, so the refusal can come from that column
// alone.
TEST(SupplierChecks, TheFirstRuleThatFailsRefusesTheSave) {
    const Row good{{"ccodprovee", "0007"}, {"ccompania", "X"}, {"ctipoprove", "0001"}, {"ccuentacon", "2-01"},
                   {"cctabancar", ""},     {"ctipoctaba", ""}, {"ccodbancas", "001"}};
    struct Case {
        const char* column;
        Value value;
        SupplierSave save;
        const char* refusal;
    };
    // The same empty value may pass or fail by the kind of save. An empty ccuentacon is refused
    // for a new supplier and for a modified one, in slightly different words, but passes when
    // modificaCuenta is off.
    const SupplierSave added{.isNew = true}, modified{.isNew = false},
        noAccounts{.isNew = true, .modificaCuenta = false};
    for (const Case& test : {
             Case{"ccodprovee", "0000", added, "Debe incluir el código del proveedor"},
             Case{"ccodprovee", "", added, "Debe incluir el código del proveedor"},
             Case{"ccodprovee", "", modified, ""},
             Case{"ccompania", " ", modified, "Debe incluir el nombre de la compañía del proveedor"},
             Case{"ctipoprove", "", added, "Debe incluir el tipo de proveedor"},
             Case{"ccuentacon", "", added, "Debe incluir la cuenta contable del proveedor "},
             Case{"ccuentacon", "", modified, "Debe incluir la cuenta contable del proveedor."},
             Case{"ccuentacon", "", noAccounts, ""},
             Case{"cctabancar", "100-2", added, "Debe incluir el tipo de cuenta bancaria"},
             Case{"cctabancar", "100-2", modified, ""},
             Case{
                 "ccodbancas", " 000", {.isNew = false, .prp_codbanco = true}, "Debe seleccionar el código del banco."},
             Case{"ccodbancas", "000", modified, ""},
         }) {
        Row supplier = good;
        supplier.set(test.column, test.value);
        // Stays empty when checkSupplier throws nothing, which is why a case with an empty refusal
        // means that the save is allowed.
        QString refused;
        try {
            checkSupplier(supplier, test.save);
        } catch (const Refusal& refusal) {
            refused = refusal.message.text;
        }
        EXPECT_EQ(refused, test.refusal) << test.column << " " << test.value.text().toStdString();
    }
}

TEST_F(Suppliers, SwitchesShowTheirFields) {
    struct Case {
        const char* installation;
        bool host;
        const char* field;
    };
    for (const Case& test :
         {Case{"0226", false, "ccodprovea"}, Case{"0355", false, "ccedulafor"}, Case{"0045", false, "cctaimpues"},
          Case{"E002", true, "cformaespe"}, Case{"E039", true, "cnomatenci"}, Case{"E03900", true, "cchkextran"}}) {
        SCOPED_TRACE(test.installation);
        // Starts each round from an installation that shows none of these fields, so that the
        // field seen later is due to the code under test and not to the round before.
        session.mirvol.reset();
        atInstallation("9999");
        EXPECT_FALSE(suppliers()[test.field].isShown());
        type("{Esc}");
        if (test.host) {
            // The same code outside the suite's shell shows nothing.
            atInstallation(test.installation);
            EXPECT_FALSE(suppliers()[test.field].isShown());
            type("{Esc}");
            // For host cases the code has to come from session.mirvol; the same code given as the
            // installation was just shown to have no effect.
            session.mirvol = Host{test.installation};
        } else {
            atInstallation(test.installation);
        }
        EXPECT_TRUE(suppliers()[test.field].isShown());
        type("{Esc}");
    }
    // E039 alone shows the attention name, not the foreign flag.
    session.mirvol = Host{"E039"};
    EXPECT_FALSE(suppliers()["cchkextran"].isShown());
    type("{Esc}");
    session.mirvol.reset();
    withQuirk("ownSupplierCaptions");
    MaintenanceForm& form = suppliers();
    EXPECT_EQ(form["ctitulo"].label()->text(), "Representante");
    EXPECT_EQ(form["ccalidad"].label()->text(), "Cédula");
    EXPECT_EQ(form["capartado"].label()->text(), "Observaciones");
}

TEST_F(Suppliers, WithoutTheAlertInUseItsColumnsAreNotTouched) {
    // Must come before the form is opened: the two fields are then missing from it altogether, not
    // merely hidden, and the saved row still reads 0 and N.
    given("update geopccampo set cenusocamp = 'N'");
    MaintenanceForm& form = suppliers();
    EXPECT_FALSE(form.findField("cgenalertf"));
    EXPECT_FALSE(form.findField("ndiasaviso"));
    type("{Ins}8{Enter}Sin alerta{Enter}");
    form["ctipoprove"].set("0001");
    form["ccuentacon"].set("2-01-01-001");
    type("{F2}");
    EXPECT_THAT(rows("select ndiasaviso, cgenalertf from cpprovedor where ccodprovee = '0008'"), ElementsAre("0|N"));
}

TEST_F(Suppliers, AFailureInTheTypesOrTheLogLeavesTheRowSavedAndTheOldTypes) {
    // Gives the log call a function that does nothing, so the two rounds that break a cptipopera
    // statement do not also fail for want of it. Its name begins with the third text searched for
    // below, so that round catches the call.
    given("create function USP_Ins_CxP_BitAlertaEmProv_Filter(prov varchar, usr varchar) returns void "
          "language sql as $$ select null::void $$");
    for (const char* failing : {"delete from cptipopera", "insert into cptipopera", "USP_Ins_CxP_BitAlertaEmProv"}) {
        SCOPED_TRACE(failing);
        // Throws away messages left from the round before, so that the check for a message after
        // the save concerns this save.
        user.told();
        MaintenanceForm& form = suppliers();
        type("{F4}");
        // The name differs per round, so finding it in the table proves that this round's save was
        // kept.
        form["ccompania"].set(QString("Cambiada ") + failing);
        // The supplier keeps 10 and 11; 12 is ticked in their place.
        auto& grid = form.control<Grid>("grdTipoOperac");
        // Ticked and unticked as the user does, on the grid's check boxes.
        for (int row = 0; row < grid.rows().size(); ++row) {
            const bool wanted = grid.rows()[row].text("ccodoperac") == "12";
            grid.model()->setData(grid.model()->index(row, 0), wanted ? Qt::Checked : Qt::Unchecked,
                                  Qt::CheckStateRole);
        }
        // Set just before the save and removed just after it, so that opening, editing and the
        // queries below run normally.
        db.sabotage = [failing](const QString& statement) { return statement.contains(failing, Qt::CaseInsensitive); };
        type("{F2}");
        db.sabotage = {};
        EXPECT_EQ(form.mode(), Mode::Browse);
        EXPECT_EQ(value("select ccompania from cpprovedor where ccodprovee = '0001'"), QString("Cambiada ") + failing);
        EXPECT_FALSE(user.told().isEmpty());
        // When the delete or the insert fails, the old types 10 and 11 remain, even though the
        // delete had already run in the second case. When the log fails, the change of types has
        // been kept and 12 is stored.
        const QStringList expected = QString(failing).startsWith("USP") ? QStringList{"12"} : QStringList{"10", "11"};
        EXPECT_EQ(rows("select ccodoperac from cptipopera where ccodprovee = '0001' order by 1"), expected);
        // Puts back types 10 and 11, since the last round leaves 12 and the others may not rely on
        // what a round stored.
        given("delete from cptipopera where ccodprovee = '0001'");
        given("insert into cptipopera values ('0001', '10'), ('0001', '11')");
        type("{Esc}");
    }
}

// Both functions correct the fields in place and return a message when there is something to tell.
// Today is passed in as a fixed date, so the results do not depend on the clock.
TEST(SupplierAlert, TheDaysAndTheLimitDateFollowTheirRules) {
    const QDate today(2026, 12, 28);
    // 1000 days is out of range and becomes 1, while 5 days without a limit date become 0; with a
    // date, 5 passes without a message.
    AlertFields days{.ndiasaviso = 1000, .dfechlimit = today};
    EXPECT_TRUE(leaveNoticeDays(days));
    EXPECT_EQ(days.ndiasaviso, 1);
    AlertFields noDate{.ndiasaviso = 5};
    EXPECT_THAT(leaveNoticeDays(noDate)->text.toStdString(), testing::HasSubstr("fecha límite no esta configurada"));
    EXPECT_EQ(noDate.ndiasaviso, 0);
    AlertFields fine{.ndiasaviso = 5, .dfechlimit = today};
    EXPECT_FALSE(leaveNoticeDays(fine));

    struct Case {
        QDate typed, stored;
        QString flagBefore;
        bool told;
        QDate after;
        QString flagAfter;
    };
    // With today at 28 December, the 31st is accepted and turns the flag to S. The 27th is told
    // and replaced by the 28th, with the flag left at N. An emptied date turns the flag to N
    // without a message.
    for (const Case& test : {
             Case{today.addDays(3), {}, "N", false, today.addDays(3), "S"},
             Case{today.addDays(-1), {}, "N", true, today, "N"},
             Case{{}, today.addDays(3), "S", false, {}, "N"},
             // A stored date already past is told and kept.
             Case{today.addDays(-5), today.addDays(-5), "S", true, today.addDays(-5), "S"},
         }) {
        AlertFields alert{.dfechlimit = test.typed, .cgenalertf = test.flagBefore};
        EXPECT_EQ(leaveLimitDate(alert, test.stored, today).has_value(), test.told);
        EXPECT_EQ(alert.dfechlimit, test.after);
        EXPECT_EQ(alert.cgenalertf, test.flagAfter);
    }
}

TEST_F(Suppliers, TheWorkbookIsWrittenCellByCell) {
    MaintenanceForm& form = suppliers();
    session.vpbc_nomusuario = " Ana ";
    // The answer is queued before the click that asks. No writes the three suppliers, Yes just the
    // one shown on the form.
    user.willAnswer(Answer::No);
    click("cmdSolicitud");
    ASSERT_EQ(output.workbooks.size(), 1u);
    const Worksheet& sheet = output.workbooks.back().sheet();
    EXPECT_EQ(sheet.value(3, 1).text(), "Núcleo de Cuentas por Pagar");
    EXPECT_EQ(sheet.value(2, 10).text(), "Ana");
    EXPECT_EQ(sheet.styleAt(2, 1).colour, 0x833C0Cu);
    EXPECT_EQ(sheet.value(5, 12).text(), "Contacto");
    EXPECT_EQ(sheet.styleAt(5, 1).fill, paletteColour(49));
    EXPECT_TRUE(sheet.value(5, 13).isNull());
    // Two heading lines, one line of captions and three suppliers make 6.
    EXPECT_EQ(sheet.lines().size(), 2 + 1 + 3);
    // Supplier lines are banded: row 6 is filled and row 7 is not.
    EXPECT_EQ(sheet.styleAt(6, 1).fill, paletteColour(37));
    EXPECT_FALSE(sheet.styleAt(7, 1).fill);
    EXPECT_EQ(sheet.styleAt(6, 1).left, CellStyle::Line::Thin);
    // Column 3 holds the supplier code; the @ format makes it text in a spreadsheet, so a code
    // such as 0001 keeps its zeros.
    EXPECT_EQ(sheet.styleAt(6, 3).numberFormat, "@");
    // One supplier, with the observations of 0362.
    withQuirk("workbookObservations");
    user.willAnswer(Answer::Yes);
    click("cmdSolicitud");
    const Worksheet& one = output.workbooks.back().sheet();
    EXPECT_EQ(one.value(5, 13).text(), "Observaciones");
    EXPECT_EQ(one.value(6, 3).text(), form["ccodprovee"].text());
    // Row 6 holds the one supplier, so an empty row 7 shows that no other was written.
    EXPECT_TRUE(one.value(7, 1).isNull());
}

TEST_F(Suppliers, TheListAndTheAlertsArePrinted) {
    suppliers();
    type("{Ctrl+P}");
    // Asserted, not expected, because the lines below read the report at index 0 and cannot go on
    // without it.
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports.at(0).layout, "cpreprovee");
    EXPECT_EQ(output.reports.at(0).rows().size(), 3);
    click("CmdImprime");
    ASSERT_EQ(output.reports.size(), 2u);
    EXPECT_EQ(output.reports.at(1).layout, "cprealprov");
    EXPECT_EQ(output.reports.at(1).rows().size(), 1);
}

TEST_F(Suppliers, AccountsAndPercentagesAreCheckedWhenLeft) {
    MaintenanceForm& form = suppliers();
    type("{F4}");
    form["ccuentaint"].enter("9-99-99-999");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("No existe la cuenta seleccionada")));
    // Trimmed before comparing, so a field cleared to blanks counts as empty too.
    EXPECT_EQ(form["ccuentaint"].text().trimmed(), "");
    for (const auto& [column, typed, message] :
         {std::tuple{"nretencion", "100.5", "El porcentaje de retenciones debe estar entre 0 y 100 porciento."},
          std::tuple{"nporcbenef", "-1", "El porcentaje de beneficios debe estar entre 0 y 100 porciento."},
          std::tuple{"nsobregiro", "-0.01", "El monto de sobregiro debe ser mayor a cero."}}) {
        // A refused number goes back to 0: 100.5 lies over the upper limit, -1 and -0.01 under the
        // lower one. The limit itself is allowed, as the 100 entered after the loop shows.
        form[column].enter(*Decimal::parse(QString(typed)));
        EXPECT_THAT(user.told(), ElementsAre(Mentions(message)));
        EXPECT_EQ(form[column].number(), 0) << column;
    }
    form["nretencion"].enter(100);
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_EQ(form["nretencion"].number(), 100);
}

TEST_F(Suppliers, AnAccountIsAPostingOneOfTheChartInUseAndAFailedLookUpIsSaid) {
    // The account stays in the chart but no longer takes postings, and it is refused with the same
    // words as one that does not exist.
    given("update cocatalogo set cauxiliarc = 'N' where ccuentacon = '2-01-01-002'");
    MaintenanceForm& form = suppliers();
    type("{F4}");
    form["ccuentaint"].enter("2-01-01-002");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("No existe la cuenta seleccionada"))) << "not a posting account";
}

TEST_F(Suppliers, UnderTheOlderSuiteAnAccountIsOneOfItsChartAndAFailedLookUpIsSaid) {
    // Set before the form opens, so that its accounts are looked up in pm30.ezco0101.
    session.interfase = "PM30";
    given("update pm30.param01 set mascara = ''");
    // One row has trailing blanks in code and name and can be posted to; the other has nivelmov N,
    // so 2-01 is refused although it is in the table.
    given("insert into pm30.ezco0101 (cuenta, descrip, nivelmov) values ('2-01-09  ', 'Proveedores antiguos  ', 'S'), "
          "('2-01', 'Pasivo corriente', 'N')");
    MaintenanceForm& form = suppliers();
    type("{F4}");
    form["ccuentaint"].enter("2-01-09");
    EXPECT_EQ(form["ccuentaint_nombre"].text(), "Proveedores antiguos") << "trailing blanks are ignored on both sides";
    form["ccuentamor"].enter("2-01");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("No existe la cuenta seleccionada")));
    EXPECT_EQ(form["ccuentamor"].text().trimmed(), "");

    // A failed query is not treated as a missing account: the typed code is kept, the name field
    // says that the search failed, and one message is told.
    db.sabotage = [](const QString& statement) { return statement.contains("ezco0101"); };
    form["ccuentapol"].enter("2-01-09");
    db.sabotage = nullptr;
    EXPECT_EQ(user.told().size(), 1) << "the server's words";
    EXPECT_EQ(form["ccuentapol_nombre"].text(), "Se produjo una inconsistencia buscando cuenta");
    EXPECT_EQ(form["ccuentapol"].text().trimmed(), "2-01-09") << "the account stays";
}

TEST_F(Suppliers, CostAccountsAreTypedInNewSuppliersAndReplacedOnlyWhenTheUserSaysSo) {
    // Inside the suite's shell the rights are those of the option that the shell opens.
    given("insert into gederechos (maestro, cidusuario, cingredato, cborrdatos, cmodidatos, cconsdatos) "
          "values ('PROVEE', :user, 'S', 'S', 'S', 'S')",
          {{"user", session.vpbc_codusuario}});
    session.values().vpbc_codiopcion = "PROVEE";
    session.mirvol = Host{"E002"};
    MaintenanceForm& form = suppliers();
    auto& pages = *form.findChild<QTabWidget*>("paginas");
    // Tabs are counted from 0, so this is the fourth page.
    EXPECT_TRUE(pages.isTabEnabled(3));
    type("{Ins}");
    form["ccuentcmen"].enter("2-01-01-001");
    EXPECT_EQ(form["ccuentcmen"].text(), "2-01-01-001");
    EXPECT_EQ(form["ccuentcmen_nombre"].text(), "Cuentas por pagar a proveedores");
    // An unknown cost account is told but stays in the field, unlike ccuentaint, which is emptied
    // in the tests above.
    form["ccuentcmgn"].enter("7-77");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("No existe la cuenta seleccionada")));
    EXPECT_EQ(form["ccuentcmgn"].text(), "7-77");
    type("{Esc}");

    // In a modification the fields are not typed in; their buttons replace a filled one after a question.
    given("update cpprovedor set ccuentcmen = '2-01-01-001' where ccodprovee = '0001'");
    form.reload();
    type("{F4}");
    EXPECT_FALSE(form["ccuentcmen"].isEditable());
    // The answer is queued before the click. The refused replacement leaves the account as it was,
    // and the question is not counted among the messages told.
    user.willAnswer(Answer::No);
    click("cmdBuscaCta5");
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_EQ(form["ccuentcmen"].text(), "2-01-01-001");
    // Yes empties the field, and a cancelled search leaves it empty.
    user.willAnswer(Answer::Yes);
    // Prepared before the click, since the search dialog opens during it and needs its key then.
    inDialog("busquedas", "{Esc}");
    click("cmdBuscaCta5");
    EXPECT_EQ(form["ccuentcmen"].text(), "");
    EXPECT_EQ(form["ccuentcmen_nombre"].text(), "");
    type("{Esc}");

    // Outside E002 the page's tab shows but cannot be chosen.
    type("{Esc}");
    session.mirvol.reset();
    MaintenanceForm& elsewhere = suppliers();
    EXPECT_FALSE(elsewhere.findChild<QTabWidget*>("paginas")->isTabEnabled(3));
}

TEST_F(Suppliers, TheOperationTypesAreWrittenInTheSavesTransactionUnderItsRight) {
    // Noting starts before the save, so that both tables' writes are recorded; the count of 1 then
    // proves that they share a transaction.
    noteTransactionsOf({"cpprovedor", "cptipopera"});
    MaintenanceForm& form = suppliers();
    type("{F4}");
    form["ccompania"].set("Cambiada");
    type("{F2}");
    EXPECT_EQ(form.mode(), Mode::Browse);
    EXPECT_THAT(rows("select distinct tabla from noted_writes order by 1"), ElementsAre("cpprovedor", "cptipopera"));
    EXPECT_EQ(transactionsNoted(), 1);

    // The right taken while the supplier is edited: neither the row nor its types are written.
    type("{F4}");
    form["ccompania"].set("Cambiada otra vez");
    auto& grid = form.control<Grid>("grdTipoOperac");
    grid.model()->setData(grid.model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    // Taken after F4 has let the user in, so the refusal has to come from a check made at the save
    // itself.
    takeEveryRight();
    // Read after the rights are taken away, so that this change is on both sides of the comparison
    // and anything that differs was written by the save.
    const Table before = businessDigest(db);
    user.told();
    type("{F2}");
    EXPECT_THAT(user.told(), Contains(Mentions("derechos")));
    EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
}

TEST_F(Suppliers, TheOperationTypesTellHowTheirTransactionFailed) {
    // The commit's own failure has its text; a failed statement is told by the central handler alone.
    db.sabotage = [](const QString& statement) { return statement.contains("insert into cptipopera"); };
    EXPECT_FALSE(guarded(session, [&] { saveSupplierOperationTypes(session, "0001", {"12"}); }));
    db.sabotage = {};
    const QStringList told = user.told();
    EXPECT_FALSE(told.isEmpty());
    EXPECT_THAT(told, testing::Not(Contains(Mentions("No fue posible"))));
    EXPECT_THAT(rows("select ccodoperac from cptipopera where ccodprovee = '0001' order by 1"),
                ElementsAre("10", "11"));
}

TEST_F(Suppliers, TheTransferBankFollowsTheCode) {
    given("insert into babancostr (ccodigoban, cdescripba) values ('010', 'Banco Uno'), ('020', 'Banco Dos')");
    given("update cpprovedor set ccodbancas = '020' where ccodprovee = '0001'");
    withQuirk("transferBanks");
    MaintenanceForm& form = suppliers();
    // Read after the two banks are inserted and the quirk is on, because transferBankOf looks for
    // the supplier's bank in this list.
    const SupplierLists lists = supplierLists(session, supplierSwitches(session));
    EXPECT_EQ(transferBankOf(session, "0001", lists.transferBanks), "020");
    for (const char* code : {"", "0999"})
        EXPECT_EQ(transferBankOf(session, code, lists.transferBanks), "000") << code;
    // A stored bank that is not in the list gives 000, the same as an empty or unknown supplier
    // code.
    given("update cpprovedor set ccodbancas = '777' where ccodprovee = '0001'");
    EXPECT_EQ(transferBankOf(session, "0001", lists.transferBanks), "000");
    // A new supplier starts on "Seleccione", whatever the one shown before had.
    given("update cpprovedor set ccodbancas = '020' where ccodprovee = '0001'");
    form.reload();
    EXPECT_EQ(form["cmb_ccodbancas"].text(), "020");
    type("{Ins}");
    EXPECT_EQ(form["cmb_ccodbancas"].text(), "000");
}

TEST_F(Suppliers, Installation0226EditsTheObservationsInItsOwnBox) {
    // Turned on before the form is opened, since it decides which of the two boxes exists. The box
    // cdescripca still saves to the column cdescripci, as the query below reads.
    withQuirk("assignsSupplierCodes");
    MaintenanceForm& form = suppliers();
    EXPECT_TRUE(form.findChild<QWidget*>("cdescripca"));
    EXPECT_FALSE(form.findChild<QWidget*>("cdescripci"));
    type("{F4}");
    form["cdescripca"].enter("Entrega los martes");
    type("{F2}");
    EXPECT_EQ(value("select cdescripci from cpprovedor where ccodprovee = '0001'"), "Entrega los martes");
}

} // namespace
} // namespace nivar
