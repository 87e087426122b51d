#include "forms/maintenance_form.h"
#include "restaurant/layouts/restaurant_layouts.h"
#include "restaurant/ui/restaurant_forms.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

class RestaurantMasters : public FormScenario {
protected:
    RestaurantMasters() {
        workspace.add(restaurantForms());
        session.devices->layouts.add(restaurantLayouts());
    }
};

TEST_F(RestaurantMasters, ACategoryIsKeptWithItsAccountAndHeldBackByCurrentRecipes) {
    Form& form = open("fafpcatrec");
    type("{Ins}pos{Enter}Postres{Enter}99999999{Enter}");
    EXPECT_EQ(form["ccuentacon"].text(), "");
    type("40101001{Enter}");
    EXPECT_EQ(form["cdescripci"].text(), "Ventas de mercadería");
    photograph(form);
    type("{F2}");
    EXPECT_THAT(rows("select cidcatrece || ' ' || cdecatrece || ' ' || ccuentacon from facatrecet "
                     "where cidcatrece = 'POS'"),
                ElementsAre("POS Postres 4-01-01-001"));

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
    type("{Ins}cena{F2}");
    EXPECT_THAT(user.told(), ElementsAre("Debe incluir la descripción del menú."));
    type("{Enter}Cena especial de la casa{F2}");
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
    EXPECT_EQ(value("select cdemenu || '|' || ccodplatos from fatipomenu where cidmenu = 'DES2'"), "|A");
    photograph(older, "fafptipmen-0450");
}

TEST_F(RestaurantMasters, TheParametersStartFromTheirDefaultRowAndKeepTheirChecks) {
    given("delete from faparasoda");
    Form& form = open("fafppasoda");
    EXPECT_THAT(rows("select cservicios || cimpuestos || ctiposubsi || cpuerto || cbaudrate || cdatabit || cstopbit "
                     "|| cparidad || ctimeout || nservicios || nimpuestos from faparasoda"),
                ElementsAre("11PCOM1960081N10000.00000.0000"));
    photograph(form);
    type("{F4}");
    form["cservicios"].enter("2");
    type("{F2}");
    EXPECT_THAT(user.told(), ElementsAre("Debe definir el impuesto de servicios."));
    form["nservicios"].enter(10);
    form["cimpuestos"].enter("4");
    form["ctipasient"].enter("FAC");
    type("{F2}");
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_EQ(value("select cservicios || nservicios || cimpuestos || ctipasient from faparasoda"), "210.00004FAC");

    // A rule stored by other means is saved as one that the form offers, and the card reader's defaults return.
    given("update faparasoda set cvalidispo = 'C', cpuerto = 'COM3'");
    form.close();
    Form& again = open("fafppasoda");
    type("{F4}");
    again["cimprcompr"].enter("S");
    type("{F2}");
    EXPECT_EQ(value("select cvalidispo || cpuerto || cimprcompr from faparasoda"), "NCOM1S");
    EXPECT_EQ(value("select count(*) from faparasoda"), 1);
}

TEST_F(RestaurantMasters, TheParametersOfTheInstallationsShowTheirOwnSettings) {
    atInstallation("0032");
    Form& form = open("fafppasoda");
    type("{F4}");
    form["cvalidprod"].enter("S");
    form["ccoddeducc"].enter("");
    form["cpuerto"].enter("COM2");
    type("{F2}");
    EXPECT_THAT(user.told(), ElementsAre("Debe eligir el producto que utilizará como prepago"));
    form["cvalidprod"].enter("N");
    form["ctiposubsi"].enter("M");
    form["nmntosubsi"].enter(500);
    type("{F2}");
    EXPECT_EQ(value("select cpuerto || ctiposubsi || nporcsubsi || nmntosubsi from faparasoda"), "COM2M0.0000500.00");
    photograph(form, "fafppasoda-0032");
}

} // namespace
} // namespace nivar
