#include "treasury/ui/treasury_forms.h"
#include "forms/workspace.h"

namespace nivar {

FormList treasuryForms() {
    FormList forms;
    // Each family's cash office runs the same forms over its own tables, under its own names.
    for (const RegisterFamily* family : {&shopRegisters(), &restaurantRegisters(), &ticketRegisters()}) {
        const auto add = [&](const QString& name, std::unique_ptr<Form> (*make)(Workspace&, const RegisterFamily&)) {
            if (!name.isEmpty())
                forms.push_back({name, [family, make](Workspace& workspace) { return make(workspace, *family); }});
        };
        add(family->forms.movements, cashMovementsForm);
        add(family->forms.deposits, depositsForm);
        add(family->forms.application, bankApplicationForm);
        add(family->forms.closing, closingForm);
        add(family->forms.closingReport, closingReportForm);
    }
    const RegisterFamily& shop = shopRegisters();
    forms.push_back({"fafpdeposi", [&shop](Workspace& workspace) { return bankDepositForm(workspace, shop); }});
    return forms;
}
// The program takes it without a list of modules.
NIVAR_FORMS(treasuryForms);

} // namespace nivar
