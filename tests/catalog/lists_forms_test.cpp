/*
 * Drives two small catalog forms, the price lists and the unit conversions, through adding,
 * refusing, deleting, searching and printing. Keys go to the form opened last, and the results are
 * read from its fields, the user's messages, the reports and the database. The refusals are
 * checked together with the field that receives the focus.
 */
#include "catalog/layouts/catalog_layouts.h"
#include "catalog/ui/catalog_forms.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

class ListsForms : public FormScenario {
protected:
    ListsForms() {
        workspace.add(catalogForms());
        session.devices->layouts.add(catalogLayouts());
    }
};

TEST_F(ListsForms, APriceListIsAddedListedAndDeletedUnlessAnInvoiceNamesIt) {
    Form& form = open("infptipcli");
    photograph(form);
    // The typed 12 is padded to 0012, the code under which the row and the later checks find it.
    type("{Ins}12{Enter}Empleados{F2}{Ctrl+P}");
    EXPECT_EQ(value("select cnomtipcli from intipclien where ccodtipcli = '0012'"), "Empleados");
    EXPECT_THAT(output.reports.at(0).text(), Mentions("Empleados"));

    const std::vector<std::array<const char*, 3>> refusals{{"12", "Ya existe un tipo de cliente", "ccodtipcli"},
                                                           {"0", "Debe incluir el código", "ccodtipcli"},
                                                           {"13", "Debe incluir la descripción", "cnomtipcli"}};
    for (const auto& [keys, message, field] : refusals) {
        type(QString("{Ins}") + keys + "{F2}");
        EXPECT_THAT(user.told(), Contains(Mentions(message)));
        EXPECT_EQ(focused(), field);
        type("{Esc}");
    }

    // The invoice blocks the deletion of list 0012. A product's price under list 0003 doesn't
    // block that one, and its inutilprod row outlives the list.
    given("insert into fadocument (cnumdocume, ccodtipcli) values ('X1', '0012')");
    given("insert into inutilprod (cllaveutil, cnumproduc, ccodtipcli) values ('P0003', 'P', '0003')");
    user.standingAnswer = Answer::Yes;
    type("{End}{Del}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("existen facturas con este tipo asignado")));
    // From the last list, Left steps back to 0003.
    type("{Left}{Del}");
    EXPECT_FALSE(db.has("intipclien", {{"ccodtipcli", "0003"}}));
    EXPECT_TRUE(db.has("inutilprod", {{"ccodtipcli", "0003"}}));
}

TEST_F(ListsForms, AConversionNeedsTwoUnitsAndAFactorOfAtLeastOne) {
    Form& form = open("infpconvun");
    photograph(form);
    EXPECT_EQ(form["cnomunidad2"].text(), "Unidad");
    // No unit has the code kg, so the field is emptied; typing 2 then fills the second unit and
    // the save still lacks the first.
    type("{Ins}kg{Enter}");
    EXPECT_EQ(form["cunimedida"].text(), "");
    type("2{Enter}{F2}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("Debe incluir las unidades de medida")));
    EXPECT_EQ(focused(), "cunimedida");
    type("3{Enter}");
    EXPECT_EQ(form["cnomunidad2"].text(), "Kilogramo");
    type("{F2}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("mayor o igual a 1")));
    EXPECT_EQ(focused(), "nconversio");
    // A factor below 1 is raised to 1 on entry, and it is this 1 that the save accepts.
    type("0.5{Enter}");
    EXPECT_EQ(form["nconversio"].number(), 1);
    type("{F2}");
    // The key joins the two padded codes, 0003 and 0002.
    EXPECT_THAT(rows("select cllaveconv, nconversio from inconvunid where cunimedida = '0003'"),
                ElementsAre("00030002|1"));

    // The pair 3 and 2 exists already and is refused, while 2 and 3 is another key and passes: the
    // order of the units counts.
    type("{Ins}3{Enter}2{Enter}4{F2}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("Ya existen unidades")));
    type("{Esc}{Ins}2{Enter}3{Enter}4{F2}");
    EXPECT_THAT(user.told(), IsEmpty());

    type("{Ctrl+P}");
    EXPECT_THAT(output.reports.at(0).text(), Mentions("1 Caja = 24.0000  Unidad"));
    given("delete from inconvunid");
    type("{Ctrl+P}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("No existen datos para imprimir")));
}

TEST_F(ListsForms, TheConversionSearchFindsAPairByItsLargerUnit) {
    Form& form = open("infpconvun");
    // The steps are handed over before F3 is typed, because they must be ready when the key opens
    // the search.
    inDialog("busquedas", [&](Form& lookup) {
        photograph(lookup);
        type("0005{Enter}{Enter}");
    });
    type("{F3}");
    // The two codes are read joined, so one comparison checks both the larger unit 0005 and its
    // partner 0001.
    EXPECT_EQ(form["cunimedida"].text() + form["cunimedid1"].text(), "00050001");
}

} // namespace
} // namespace nivar
