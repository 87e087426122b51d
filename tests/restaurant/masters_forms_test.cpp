/*
 * Drives the restaurant's maintenance, parameter and import windows as a user would, with keys,
 * field entries and clicks, then compares the rows stored, the messages told and the reports
 * printed. The fixture registers the forms and layouts, and a test opens a window by its name,
 * edits and saves in it, and queries the database. What shapes a window, such as a quirk, an
 * installation or a parameter row changed by SQL, is set before it opens. An answer to a question
 * is set before the key or click that raises it.
 */
#include "forms/maintenance_form.h"
#include "restaurant/layouts/restaurant_layouts.h"
#include "restaurant/ui/restaurant_forms.h"
#include "support/form_scenario.h"

#include <QProcess>

namespace nivar {
namespace {

class RestaurantMasters : public FormScenario {
protected:
    // Windows are opened by name and reports are printed from named layouts, so both sets have to
    // be registered before a test's body starts.
    RestaurantMasters() {
        workspace.add(restaurantForms());
        session.devices->layouts.add(restaurantLayouts());
    }
};

TEST_F(RestaurantMasters, ACategoryIsKeptWithItsAccountAndHeldBackByCurrentRecipes) {
    Form& form = open("fafpcatrec");
    // Enter moves from the code to the name and on to the account. The code pos is stored as POS,
    // and 99999999, which is not accepted as an account, leaves the field empty.
    type("{Ins}pos{Enter}Postres{Enter}99999999{Enter}");
    EXPECT_EQ(form["ccuentacon"].text(), "");
    // The digits are enough: 40101001 brings the account's name into cdescripci and is stored as
    // 4-01-01-001.
    form["ccuentacon"].enter("40101001");
    EXPECT_EQ(form["cdescripci"].text(), "Ventas de mercadería");
    photograph(form);
    type("{F2}");
    EXPECT_THAT(rows("select cidcatrece || ' ' || cdecatrece || ' ' || ccuentacon from facatrecet "
                     "where cidcatrece = 'POS'"),
                ElementsAre("POS Postres 4-01-01-001"));

    // Both refusals fall in the same new record: after the first the form still waits for a code,
    // so ENT goes straight into it. {Esc} then gives the record up before the deletions below.
    type("{Ins}{F2}");
    EXPECT_THAT(user.told(), ElementsAre("Debe incluir el código de la categoría."));
    type("ENT{F2}");
    EXPECT_THAT(user.told(), ElementsAre("Ya existe una categoría con el código seleccionado"));
    type("{Esc}");

    // A current recipe holds its category; one in history does not.
    user.standingAnswer = Answer::Yes;
    dynamic_cast<MaintenanceForm&>(form).goTo({{"cidcatrece", "PLA"}});
    type("{Del}");
    EXPECT_THAT(user.told(), ElementsAre("No se puede eliminar la categoría ya que está asignada a recetas."));
    // Puts a recipe of history in ENT, so that the deletion that follows meets one and still goes
    // through.
    given("insert into fahrecetas (cidreceta, cidcatrece) values ('VIEJA', 'ENT')");
    dynamic_cast<MaintenanceForm&>(form).goTo({{"cidcatrece", "ENT"}});
    type("{Del}");
    EXPECT_FALSE(db.has("facatrecet", {{"cidcatrece", "ENT"}}));

    type("{Ctrl+P}");
    EXPECT_EQ(output.reports.at(0).layout, "farecatrec");
    EXPECT_THAT(output.reports.at(0).text(), Mentions("POS Postres"));
}

TEST_F(RestaurantMasters, AMenuTypeNeedsItsNameExceptUnderTheOlderBar) {
    Form& form = open("fafptipmen");
    // The code cena is stored as CENA. After the refusal the focus is on cdemenu, so the next text
    // typed goes into the missing name.
    type("{Ins}cena{F2}");
    EXPECT_THAT(user.told(), ElementsAre("Debe incluir la descripción del menú."));
    EXPECT_EQ(focused(), "cdemenu");
    type("Cena especial de la casa{F2}");
    // In SQL a null on either side of || makes the whole result null, so this text also shows that
    // ccodplatos is stored empty and not null.
    EXPECT_EQ(value("select cdemenu || '|' || ccodplatos from fatipomenu where cidmenu = 'CENA'"),
              "Cena especial de la casa|");
    photograph(form);
    type("{Ctrl+P}");
    EXPECT_EQ(output.reports.at(0).layout, "faretipmen");
    type("{Esc}");

    withQuirk("keepsDishTypes");
    Form& older = open("fafptipmen");
    EXPECT_EQ(older["cidmenu"].text(), "ALMUERZO");
    type("{Ins}DES2{F2}");
    // Under this quirk a menu type is saved without a name, and ccodplatos becomes A where the
    // form above left it empty.
    EXPECT_EQ(value("select cdemenu || '|' || ccodplatos from fatipomenu where cidmenu = 'DES2'"), "|A");
    photograph(older, "fafptipmen-0450");
}

TEST_F(RestaurantMasters, TheParametersStartFromTheirDefaultRowAndKeepTheirChecks) {
    // With the table emptied, opening the window has to put in the default row by itself. SERV is
    // added for the document type that is asked for further down.
    given("delete from faparasoda");
    given("insert into fatipdocar (cestadocar, ccodtipdoc, cnomtipdoc) values ('A', 'SERV', 'Servicio')");
    Form& form = open("fafppasoda");
    // Read before any key is typed. The columns follow one another as 1, 1, P, COM1, 9600, 8, 1,
    // N, 1000, 0.0000 and 0.0000.
    EXPECT_THAT(rows("select cservicios || cimpuestos || ctiposubsi || cpuerto || cbaudrate || cdatabit || cstopbit "
                     "|| cparidad || ctimeout || nservicios || nimpuestos from faparasoda"),
                ElementsAre("11PCOM1960081N10000.00000.0000"));
    photograph(form);
    type("{F4}");
    // A cservicios of 2 asks for two things in turn, a rate in nservicios and then a document
    // type. Each {F2} stops at the first one missing, and what was entered before stays.
    form["cservicios"].enter("2");
    type("{F2}");
    EXPECT_THAT(user.told(), ElementsAre("Debe definir el impuesto de servicios."));
    form["nservicios"].enter(10);
    type("{F2}");
    EXPECT_THAT(user.told(), ElementsAre("Debe definir el tipo de documento para el impuesto de servicios."));
    form["ccodtipdoc"].enter("SERV");
    form["cimpuestos"].enter("4");
    form["ctipasient"].enter("FAC");
    type("{F2}");
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_EQ(value("select cservicios || nservicios || cimpuestos || ctipasient from faparasoda"), "210.00004FAC");

    // A rule stored by other means is saved as one that the form offers, and the card reader's defaults return.
    given("update faparasoda set cvalidispo = 'C', cpuerto = 'COM3'");
    // The window is closed and opened again so that it reads the row that SQL has just changed.
    form.close();
    Form& again = open("fafppasoda");
    type("{F4}");
    again["cimprcompr"].enter("S");
    type("{F2}");
    // The test enters cimprcompr alone, yet the save also turns cvalidispo from C to N and cpuerto
    // from COM3 to COM1.
    EXPECT_EQ(value("select cvalidispo || cpuerto || cimprcompr from faparasoda"), "NCOM1S");
    EXPECT_EQ(value("select count(*) from faparasoda"), 1);
}

TEST_F(RestaurantMasters, TheParametersOfTheInstallationsShowTheirOwnSettings) {
    atInstallation("0032");
    Form& form = open("fafppasoda");
    type("{F4}");
    form["cvalidprod"].enter("S");
    // With cvalidprod at S the emptied ccoddeducc makes the save fail. The COM2 entered next is
    // not lost by that: the second {F2} stores it.
    form["ccoddeducc"].enter("");
    form["cpuerto"].enter("COM2");
    type("{F2}");
    EXPECT_THAT(user.told(), ElementsAre("Debe eligir el producto que utilizará como prepago"));
    form["cvalidprod"].enter("N");
    form["ctiposubsi"].enter("M");
    form["nmntosubsi"].enter(500);
    type("{F2}");
    // The columns read COM2, M, 0.0000 and 500.00. The port entered is kept here, unlike in the
    // test before, where the save puts COM1 back.
    EXPECT_EQ(value("select cpuerto || ctiposubsi || nporcsubsi || nmntosubsi from faparasoda"), "COM2M0.0000500.00");
    photograph(form, "fafppasoda-0032");
}

TEST_F(RestaurantMasters, AnArticlesSaleCodeIsGivenChangedAndDeleted) {
    Form& form = open("fafpcodven");
    EXPECT_EQ(form["cidventa"].text(), "AGUA");
    // The 13 digits are filled with zeros to 15. The article has no sale code yet, so cidventa,
    // which showed the list's AGUA, is emptied.
    form["cnumproduc"].enter("7441000000001");
    EXPECT_EQ(form["cnumproduc"].text(), "007441000000001");
    EXPECT_EQ(form["cidventa"].text(), "");
    EXPECT_EQ(form["nactivo"].number(), 1);
    // The entry pl-01 is read as PL01. Recipes and articles share one set of sale codes, so a code
    // is refused whether a recipe or another article has it.
    form["cidventa"].enter("pl-01");
    click("cmdguardar");
    EXPECT_THAT(user.told(), ElementsAre("La receta PLA001 ya tiene asignado el código de venta PL01"));
    form["cidventa"].enter("AGUA");
    click("cmdguardar");
    EXPECT_THAT(user.told(), ElementsAre("El producto 007441000000018 ya tiene asignado el código de venta AGUA"));
    form["cidventa"].enter("ARZ");
    click("cmdguardar");
    // The code ARZ is followed by nactivo and nindiccdve, both 1.
    EXPECT_EQ(value("select cidventa || nactivo || nindiccdve from facodventa where cnumproduc = '007441000000001'"),
              "ARZ11");
    photograph(form);

    // Replacing an article's code asks first.
    form["cnumproduc"].enter("7441000000001");
    form["cidventa"].enter("ARR1");
    // The answer is set before the click because the question comes up during the save. After No,
    // ARR1 must not be in the table.
    user.willAnswer(Answer::No);
    click("cmdguardar");
    EXPECT_EQ(value("select count(*) from facodventa where cidventa = 'ARR1'"), 0);
    // Each save shows the list again from its first row.
    EXPECT_EQ(form["cidventa"].text(), "AGUA");
    form["cnumproduc"].enter("7441000000001");
    form["cidventa"].enter("ARR1");
    user.willAnswer(Answer::Yes);
    click("cmdguardar");
    EXPECT_EQ(value("select cidventa from facodventa where cnumproduc = '007441000000001'"), "ARR1");

    type("{Ctrl+P}");
    EXPECT_EQ(output.reports.at(0).layout, "farecodven");
    // The delete takes the code of the list's row, whatever the fields show.
    form["cnumproduc"].enter("7441000000001");
    user.willAnswer(Answer::Yes);
    click("cmdborrar");
    // The count covers the articles' codes alone, of type IN, so those of the recipes do not enter
    // into it.
    EXPECT_EQ(value("select count(*) from facodventa where ctipoprodu = 'IN'"), 1);
}

// The import's window keeps the repeats that its load found until the recipes are written, and names them then.
TEST_F(RestaurantMasters, TheImportsWindowNamesTheIngredientsThatItsLoadFoundRepeated) {
    // This fixture has no helper for the files, so the test runs the script itself, into the
    // folder that it then gives to the window in cruta.
    QProcess python;
    python.start("/usr/bin/python3", {"tests/restaurant/legacy_files.py", company.folder().path(), "repetido"});
    python.waitForFinished();
    // ASSERT ends the test here, since the clicks below need the files.
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    Form& form = open("fafppasar");
    form["cruta"].set(company.folder().path());
    click("cmdcargarrec");
    click("cmdactualrec");
    // Contains lets other messages stand beside this one, as the supplies were not imported first.
    EXPECT_THAT(user.told(),
                Contains(Mentions("El ingrediente 000771001 de la receta ENT001 de BRECET02.DBF: el producto "
                                  "000000000771001 ya figura en la receta, que conserva la cantidad 250.")));
}

} // namespace
} // namespace nivar
