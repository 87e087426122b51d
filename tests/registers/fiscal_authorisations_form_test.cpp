/*
 * Enters a fiscal authorisation through the form fafpinfleg, checks that it is stored with state
 * 'A', and expects a second entry with the same register and code to be refused.
 */
#include "setup_scenario.h"

namespace nivar {
namespace {

using FiscalAuthorisationsForm = SetupScenario;

TEST_F(FiscalAuthorisationsForm, AnAuthorisationIsKeptForItsRegisterAndADuplicateRefused) {
    // Starts from an empty table so that the last count can be exactly one.
    given("delete from fainflegal");
    Form& form = open("fafpinfleg");
    type("{Ins}");
    fill(form, {{"ccodigcaja", "0002"},
                {"cregistcai", "35A1B2-C3D4E5"},
                {"crazonsoci", "Asociación de Ejemplo"},
                {"ccrtnfactu", "08019000000002"},
                {"cfactuinic", "00000101"},
                {"cfactufina", "00001000"}});
    photograph(form);
    type("{F2}");
    EXPECT_EQ(session.db
                  .value("select count(*) from fainflegal where ccodigcaja = '0002' and cestadofac = 'A'"
                         " and cfactufina = '00001000'")
                  .number(),
              Decimal(1));
    type("{Ins}");
    // Register and code alone are repeated; the range and the names are left out, and the
    // duplicate is still what the user is told about.
    fill(form, {{"ccodigcaja", "0002"}, {"cregistcai", "35A1B2-C3D4E5"}});
    type("{F2}");
    EXPECT_THAT(user.told(), Contains("Ya existe esa autorización para la caja"));
    EXPECT_EQ(session.db.value("select count(*) from fainflegal").number(), Decimal(1));
}

} // namespace
} // namespace nivar
