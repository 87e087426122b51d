/*
 * Drives the parameters form fafpparame by keystrokes and compares the single row of faparametr
 * before and after. Most tests go through editAt, which opens the form at an installation and
 * enters edit mode; F2 then saves, and Esc leaves first the edit and then the form. A refused save
 * keeps the form in Modify mode and the row as it was. Because the row outlives the form, whatever
 * a test writes with given() is what the next opening or F4 reads.
 */
#include "core/passwords.h"
#include "setup_scenario.h"

#include <QCheckBox>

namespace nivar {
namespace {

class ParametersForm : public SetupScenario {
protected:
    // Leaves the form open in edit mode for the caller. Messages told while opening are read and
    // dropped, so a later user.told() holds just what the test itself caused; a test that wants
    // the opening messages must open the form itself.
    Form& editAt(const QString& installation) {
        // The installation comes before the form, which takes its shape and checks from it on
        // opening.
        atInstallation(installation);
        Form& form = open("fafpparame");
        user.told();
        type("{F4}");
        return form;
    }
    QStringList stored(const QString& columns = "*") { return rows("select " + columns + " from faparametr"); }
};

TEST_F(ParametersForm, TheDefaultRowSurvivesItsFirstSave) {
    given("delete from faparametr");
    editAt("0450");
    // No F2 has been pressed yet: the default row is already in the table once the form is open
    // for editing.
    EXPECT_THAT(stored("nnumdocume, ncierredia, cvalidispo, cinterfase, cusdbrepcr"), ElementsAre("1|2|S|RT80|S"));
    type("{Esc}{Esc}");
    editAt("0001");
    // This first save at 0001 also changes a default: cusdbrepcr goes from the 'S' seen above to
    // 'N'.
    type("{F2}");
    EXPECT_THAT(stored("crefinannd, cutibodped, csolboleta, cusdbrepcr"), ElementsAre("N|N|N|N"));
}

TEST_F(ParametersForm, EveryInstallationsFormFitsTheScreenAndSavesNothingUntouched) {
    given(
        "update faparametr set cconecthac = 'S', cconedorne = 'S', ccuentacon = '', ccoddeducc = 'ZZ', nporceasoc = 7, "
        "cperiodop1 = '2024-01-01', cperiodop2 = '2024-01-15', cperiodop3 = '2024-01-16', cperiodop4 = '2024-01-31'");
    // Takes every column, so a save that normalises or blanks a field the installation does not
    // show is noticed.
    const QStringList before = stored();
    for (const char* code : {"0001", "E015", "E002", "0450", "0027", "0087", "0033", "0045", "0336", "0017", "K001",
                             "0010", "0101", "0118", "0032", "0114", "0446", "E040", "0340", "1530", "0008"}) {
        Form& form = editAt(code);
        if (QStringList{"E002", "0450", "0045", "0032"}.contains(code))
            photograph(form, QString("fafpparame-") + code);
        type("{F2}{Esc}");
        EXPECT_THAT(user.told(), IsEmpty()) << code;
        EXPECT_EQ(stored(), before) << code;
    }
}

TEST_F(ParametersForm, ACounterThatMovedRefusesTheWholeSave) {
    Form& form = editAt("0001");
    fill(form, {{"nplazo", 0}, {"cemitepaga", "S"}, {"creppagare", " pagare"}, {"cGarantia", "Un\n'año'"}});
    // The counter changes behind the open form, which still holds the number it read.
    given("update faparametr set nnumdocume = 9");
    type("{F2}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("avanzó un consecutivo")));
    EXPECT_EQ(form.mode(), Mode::Modify);
    // The typed term of 0 was not stored either: 30 is still there, so nothing of the refused save
    // was written.
    EXPECT_THAT(stored("nnumdocume, nplazo"), ElementsAre("9|30"));

    // Leaving the edit and entering it again reads the row afresh, counter 9 included, so the same
    // entries now pass.
    type("{Esc}{F4}");
    fill(form, {{"nplazo", 0}, {"cemitepaga", "S"}, {"creppagare", " pagare"}, {"cGarantia", "Un\n'año'"}});
    type("{F2}");
    // The values are tidied on the way: a term of 0 becomes 1, the blank before "pagare" goes, and
    // the warranty loses its quotes while its line break becomes a space.
    EXPECT_THAT(stored("nnumdocume, nplazo, creppagare, cgarantia"), ElementsAre("9|1|pagare|Un año"));
}

TEST_F(ParametersForm, TheClientsViewIsRebuiltInTheSavesTransactionAndItsFailureSavesNothing) {
    noteTransactionsOf({"faparametr"});
    given("create function USP_GEN_Raziz_ModificaVista_Filter(validates varchar) returns void language sql as "
          "$$ insert into noted_writes values ('vista', txid_current()) $$");
    Form& form = editAt("0441");
    fill(form, {{"nplazo", 45}});
    type("{F2}");
    EXPECT_EQ(form.mode(), Mode::Browse);
    EXPECT_THAT(rows("select distinct tabla from noted_writes order by 1"), ElementsAre("faparametr", "vista"));
    EXPECT_EQ(transactionsNoted(), 1);

    // Now the rebuild raises an error, so the update of nplazo to 60 has to be rolled back with it
    // and 45 remains.
    given("create or replace function USP_GEN_Raziz_ModificaVista_Filter(validates varchar) returns void "
          "language plpgsql as $$ begin raise exception 'falla'; end $$");
    type("{F4}");
    fill(form, {{"nplazo", 60}});
    type("{F2}");
    EXPECT_THAT(user.told(), Contains(Mentions("Inconsistencia al crear vista de clientes de facturación")));
    EXPECT_EQ(form.mode(), Mode::Modify);
    EXPECT_THAT(stored("nplazo"), ElementsAre("45"));
}

TEST_F(ParametersForm, TheLinesTypedInTheWarrantyRunTogether) {
    Form& form = editAt("0001");
    form.focus("edtcGarantia");
    // Unlike a line break set through fill, the Enter typed here leaves no space: "meses" and "de"
    // meet. The quotes are dropped as well.
    type("{Ctrl+A}Tres meses{Enter}'de' garantía{Ctrl+Enter}{F2}");
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_THAT(stored("cgarantia"), ElementsAre("Tres mesesde garantía"));
}

TEST_F(ParametersForm, TheStockColumnsBoxSaysWhatItAllows) {
    Form& form = editAt("0001");
    const auto* box = qobject_cast<QCheckBox*>(&form["chvalexist"].editor());
    // The cast gives null for an editor of another type, and the next line would dereference it.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Permite mostrar la columna de existencia");
}

TEST_F(ParametersForm, ChecksRefuseTheSave) {
    // The changes pile up on the one row, as refused saves restore nothing, so the order of the
    // cases matters. The second relies on the 'PM30' left by the first, and the third clears it to
    // reach the next check. In the last, the third date equals the second, 2024-01-15; with the
    // 16th the untouched save above passes.
    const std::vector<std::array<const char*, 3>> cases{
        {"0001", "cinterfase = 'PM30'", "la conexión"},
        {"0001", "cconexpm30 = 'x'", "la ruta"},
        {"0001", "cinterfase = '', cemitepaga = 'S'", "el pagare"},
        {"0087", "cemitepaga = 'N', cajusteasi = 'S', ccuentacon = '9-99'", "el ajuste"},
        {"E002", "cajusteasi = 'N', cconsolida = 'S'", "El nombre de la base"},
        {"E002", "cbasedatos = 'x', cconsolidp = 'S'", "los dos valores"},
        {"0476", "cconsolida = 'N', cusdbrepcr = 'S'", "para replicar los"},
        {"0476", "cdbreplcre = 'x'", "La Cuenta Contable"},
        {"0033",
         "cperiodop1 = '2024-01-01', cperiodop2 = '2024-01-15', cperiodop3 = '2024-01-15', "
         "cperiodop4 = '2024-01-31'",
         "LOS PERIODOS"}};
    for (const auto& [installation, change, message] : cases) {
        given(QString("update faparametr set ") + change);
        editAt(installation);
        // The refused F2 leaves the form in edit mode, so it takes two Esc to close it before the
        // next case.
        type("{F2}{Esc}{Esc}");
        EXPECT_THAT(user.told(), ElementsAre(Mentions(message)));
    }
}

TEST_F(ParametersForm, FailedLookUpsEraseNothing) {
    given("update faparametr set cajusteasi = 'S'");
    const QStringList before = stored();
    for (const char* table : {"intipmovin", "cotipasien", "cocatalogo"}) {
        failing(table);
        editAt("0087");
        type("{F2}{Esc}");
        // Lifted before the row is read, so that the comparison runs with nothing failing.
        failing({});
        EXPECT_EQ(stored(), before) << table;
    }
}

TEST_F(ParametersForm, ConnectivityOptionsExcludeEachOtherAndARevertRestoresNeither) {
    Form& form = editAt("0001");
    fill(form, {{"cconecthac", "S"}, {"cconewenda", "S"}, {"cconewenda", "N"}});
    EXPECT_THAT(user.told(), ElementsAre(Mentions("Estimado cliente")));
    // None of the three entries set this box; the form turned it on by itself.
    EXPECT_TRUE(form["cconedorne"].yes());
    EXPECT_FALSE(form.control("btnRutaXML").isEnabled());
    // Saving straight after the revert shows that the options the form switched itself were
    // dropped along with those typed.
    type("{Esc}{F4}{F2}");
    EXPECT_THAT(stored("cconecthac, cconewenda, cconedorne"), ElementsAre("N|N|N"));
}

TEST_F(ParametersForm, TheKeyIsHashedAndKeptWhileUntouched) {
    Form& form = editAt("E015");
    fill(form, {{"cclavefact", " secreto "}});
    type("{F2}{F4}");
    // The stored hash is not shown: the field comes up empty, and the next F2 must take that as
    // unchanged rather than as an empty key.
    EXPECT_EQ(form["cclavefact"].text(), "");
    type("{F2}");
    EXPECT_TRUE(passwordMatches(stored("cclavefact").front(), "secreto"));
}

TEST_F(ParametersForm, ADatedOrderNumberBelongsToTheWorkMonthAndLiesAhead) {
    // May 2094 makes valid numbers start with 94 05, followed by three digits of sequence: 9405009
    // is order 9 of that month.
    session.vpbdfechahoy = QDate(2094, 5, 10).startOfDay();
    given("insert into faencapedi (cnumpedido) values ('000000009405009')");
    Form& form = editAt("E015");
    // One number for each check: 0 has no year 94, 9404001 is of April, 9405000 has no sequence,
    // 9405009 is taken and 9405004 is free but lies below the highest one used.
    const std::vector<std::pair<int, const char*>> cases{{0, "año tiene que ser 94"},
                                                         {9404001, "mes tiene que ser 05"},
                                                         {9405000, "Los dígitos"},
                                                         {9405009, "ya existe"},
                                                         {9405004, "SUPERIOR A 000000009405009"}};
    for (const auto& [typed, message] : cases) {
        fill(form, {{"nnumpedido", typed}});
        EXPECT_THAT(user.told(), ElementsAre(Mentions(message)));
    }
    // Digits beyond the last seven are dropped, so 779405010 becomes 9405010, the first number
    // after the one used.
    fill(form, {{"nnumpedido", 779405010}});
    EXPECT_EQ(form["nnumpedido"].number(), 9405010);
}

TEST_F(ParametersForm, AnOlderDatabaseIsSavedWithoutItsMissingColumns) {
    given("alter table faparametr drop cleyendatr, drop cconecthac, drop cvalidalet, drop cajusteasi");
    withQuirk("adjustsEntries");
    // Opened directly and not through editAt, which would drop the message about the missing
    // column that is expected next.
    Form& form = open("fafpparame");
    EXPECT_THAT(user.told(), Contains(Mentions("nuevo campo cajusteasi")));
    type("{F4}");
    fill(form, {{"nplazo", 8}});
    type("{F2}");
    EXPECT_THAT(stored("nplazo"), ElementsAre("8"));
}

} // namespace
} // namespace nivar
