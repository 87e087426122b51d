/*
 * Drives the units form by keys and clicks and checks both the screen and the tables behind it.
 * The fixture registers the forms and layouts first, since opening and printing look them up by
 * name. The tests then follow a unit through its life, refused saves, refused deletions, an
 * optional field and the printed list.
 */
#include "catalog/layouts/catalog_layouts.h"
#include "catalog/ui/catalog_forms.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

class UnitsForm : public FormScenario {
protected:
    UnitsForm() {
        workspace.add(catalogForms());
        session.devices->layouts.add(catalogLayouts());
    }
};

TEST_F(UnitsForm, AUnitIsAddedFoundChangedAndDeletedByKeys) {
    Form& form = open("infpunidad");
    // The code is padded to 0077 and the short name cut to GALO. The typed -2 reaches neither
    // number, which hold 0 and 1, and the apostrophe must arrive in the table unchanged.
    type("{Ins}77{Enter}Galón d'agua{Enter}GALONES{Enter}-2{F2}");
    EXPECT_THAT(rows("select cnomunidad, cnombcorto, nfactoruni, nvalordefe from inunidades where cunimedida = '0077'"),
                ElementsAre("Galón d'agua|GALO|0|1"));

    // Set up before the keys that open the search, because the handler has to be waiting when F3
    // brings the dialog up. Capitals must find "Galón".
    inDialog("busquedas", [&](Form& lookup) {
        photograph(lookup);
        type("GALÓN{Enter}{Enter}");
    });
    // Esc drops the edit, so the field shows the stored name again.
    type("{Home}{F3}{F4}Perdido{Esc}");
    EXPECT_EQ(form["cnomunidad"].text(), "Galón d'agua");

    type("{F4}Galón");
    EXPECT_FALSE(form["nvalordefe"].isEditable());
    click("Chk_validguard");
    EXPECT_TRUE(form["nvalordefe"].isEditable());
    photograph(form, "infpunidad-editing");
    type("{F2}");
    EXPECT_EQ(value("select cnomunidad || cvalidguar from inunidades where cunimedida = '0077'"), "GalónS");

    user.willAnswer(Answer::Yes);
    type("{Del}");
    EXPECT_FALSE(db.has("inunidades", {{"cunimedida", "0077"}}));
    // One log row each for the insert, the change and the deletion; the edit given up with Esc
    // leaves none.
    EXPECT_THAT(rows("select caccioneje, cformasist from histo.gebitacora order by 1"),
                ElementsAre("1|infpunidad", "2|infpunidad", "3|infpunidad"));
    EXPECT_THAT(user.told(), IsEmpty());
}

TEST_F(UnitsForm, ARefusedSaveStaysOnTheFieldAtFault) {
    // The code is checked before the texts: "1" alone also lacks a description, yet the duplicate
    // is what is told. A code of 0 counts as missing.
    const std::vector<std::array<const char*, 3>> cases{
        {"1", "Ya existen unidades", "cunimedida"},
        {"0", "Debe incluir el código", "cunimedida"},
        {"77", "Debe incluir la descripción", "cnomunidad"},
        {"77{Enter}Saco", "Debe incluir el nombre corto", "cnombcorto"}};
    open("infpunidad");
    for (const auto& [keys, message, field] : cases) {
        type(QString("{Ins}") + keys + "{F2}");
        EXPECT_THAT(user.told(), ElementsAre(Mentions(message)));
        EXPECT_EQ(focused(), field);
        type("{Esc}");
    }
}

TEST_F(UnitsForm, AUnitInUseIsNotDeleted) {
    given("insert into inunidades (cunimedida) values ('9999')");
    given("insert into inhmovinve (cunimedida) values ('9999')");
    user.standingAnswer = Answer::Yes;
    open("infpunidad");
    // The first deletion hits the unit shown on opening, which products use; End moves to 9999,
    // held only by the historical movement.
    type("{Del}{End}{Del}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("existen productos"), Mentions("transacciones históricas")));
}

TEST_F(UnitsForm, TheTaxAuthorityCodeIsOfferedOnlyWhenConnected) {
    EXPECT_FALSE(open("infpunidad").findField("cunidhacie"));
    type("{Esc}");
    // The option is read when the form opens, hence the second opening.
    given("update faparametr set cconecthac = 'S'");
    EXPECT_EQ(open("infpunidad")["cunidhacie"].caption(), "Unidad");
}

TEST_F(UnitsForm, ThePrintButtonListsEveryUnit) {
    given("insert into inunidades (cunimedida, cnomunidad) values ('0077', 'Galón')");
    open("infpunidad");
    type("{Ctrl+P}");
    EXPECT_EQ(output.reports.at(0).layout, "inreunidad");
    EXPECT_THAT(output.reports.at(0).text(), Mentions("0077 Galón"));
}

} // namespace
} // namespace nivar
