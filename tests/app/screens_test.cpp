#include "app/all_forms.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

using Screens = FormScenario;

TEST_F(Screens, EveryFormOpensOnTheSampleCompanyAndFitsTheScreen) {
    addAllForms(workspace);
    for (const FormEntry& entry : workspace.forms()) {
        SCOPED_TRACE(entry.name.toStdString());
        // Invoicing and the quick sale sign the cashier on to a register before they open.
        if (entry.name == "fafpfactur")
            inDialog("fafplogcaj", "{Enter}");
        if (entry.name == "fafpfacrap")
            inDialog("fafpcajrap", "{Enter}{Enter}{Enter}");
        Form& form = open(entry.name);
        photograph(form, entry.name);
        EXPECT_THAT(user.told(), IsEmpty());
        form.done(QDialog::Rejected);
    }
}

} // namespace
} // namespace nivar
