#pragma once

#include "registers/layouts/register_layouts.h"
#include "registers/ui/register_forms.h"
#include "support/form_scenario.h"

namespace nivar {

class SetupScenario : public FormScenario {
protected:
    SetupScenario() {
        workspace.add(registerForms());
        session.devices->layouts.add(registerLayouts());
    }

    /// Enters the values as the user would, each in a field that must be open.
    static void fill(Form& form, const Values& values) {
        for (const auto& [name, value] : values) {
            EXPECT_TRUE(form[name].isEditable()) << name.toStdString();
            form.act([&] { form[name].enter(value); });
        }
    }

    /// Until the next call, every statement that holds the fragment fails. An empty one stops that.
    void failing(const QString& fragment) {
        db.sabotage = [fragment](const QString& text) { return !fragment.isEmpty() && text.contains(fragment); };
    }
};

} // namespace nivar
