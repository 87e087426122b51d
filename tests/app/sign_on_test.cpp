/*
 * Runs the first sign-on, the giving of a password to a second user and that user's sign-on as one
 * scenario, in which each step needs the passwords left by the one before.
 */
#include "app/sign_on_dialog.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

using SignOn = FormScenario;

TEST_F(SignOn, TheAdministratorChoosesAPasswordAndSetsAnother) {
    inDialog("primeraclave", [&](Form& dialog) {
        photograph(dialog);
        type("uno{Enter}otro{Enter}uno{Enter}uno{Enter}");
    });
    EXPECT_TRUE(askSignOn(workspace));
    inDialog("asignarclave", "admin{Enter}uno{Enter}dos{Enter}dos{Enter}");
    EXPECT_TRUE(askPasswordFor(workspace, "CAJERA"));
    inDialog("ingreso", [&](Form& dialog) {
        // The first try uses the administrator's password and is refused; dos, given to this user
        // just above, is accepted.
        type("cajera{Enter}uno{Enter}dos");
        photograph(dialog);
        type("{Enter}");
    });
    EXPECT_TRUE(askSignOn(workspace));
    EXPECT_EQ(session.vpbc_nomusuario, "Lucía Brenes Mora");
    EXPECT_THAT(user.told(),
                ElementsAre(Mentions("no coinciden"), Mentions("fue definida"), Mentions("no son correctos")));
}

} // namespace
} // namespace nivar
