#pragma once

#include "registers/ui/register_forms.h"
#include "support/form_scenario.h"
#include "tickets/layouts/ticket_layouts.h"
#include "tickets/ui/ticket_forms.h"

namespace nivar {

/// The sample company's ticket register, with the forms of bus tickets.
class TicketScenario : public FormScenario {
protected:
    TicketScenario() {
        workspace.add(ticketForms());
        workspace.add(registerForms());
        session.devices->layouts.add(ticketLayouts());
    }

    static constexpr const char* ticketRegister = "0005";

    /// Enters the values as the user would, each in a field that must be open.
    static void fill(Form& form, const Values& values) {
        for (const auto& [name, value] : values) {
            EXPECT_TRUE(form[name].isEditable()) << name.toStdString();
            form.act([&] { form[name].enter(value); });
        }
    }

    /// A ticket of the register, current or closed, with that number.
    void givenTicket(const QString& cnumdocume, bool closed = false) {
        given(QString("insert into %1 (cnumdocume, ccodigocaj, cidruta, cidempresa, nmontotota, dfechacrea) "
                      "values (:numero, '0005', 'CARSJO', 'TRANSVA', 1300, " +
                      sampleDaySql() + ")")
                  .arg(closed ? "fphdocumen" : "fpdocument"),
              {{"numero", cnumdocume}});
        given(QString("insert into %1 (cnumdocume, dfecha, cidhorario, centrada, csalida, npreciotot) "
                      "values (:numero, " +
                      sampleDaySql() + ", 'DIURNO', 'S', 'S', 1300)")
                  .arg(closed ? "fphdetadoc" : "fpdetadocu"),
              {{"numero", cnumdocume}});
    }
};

} // namespace nivar
