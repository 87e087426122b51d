/*
 * Gathers the entries of the invoicing set-up forms into one list and hands it to the
 * application's registry through `NIVAR_FORMS`.
 */
#include "registers/ui/register_forms.h"
#include "forms/workspace.h"

#include "registers/ui/setup/setup_forms.h"

namespace nivar {

FormList registerForms() {
    using namespace setup;
    FormList forms{
        maintenanceEntry("fafpparame", parametersForm),
        cashRegistersEntry(),
        unlockEntry(),
        printFormatsEntry(),
        maintenanceEntry("fafpparcaj", registerParametersForm),
        proformaTextsEntry(),
        paymentFormsEntry(),
        maintenanceEntry("fafpsubven", subsidyTypesForm),
        maintenanceEntry("fafpsubaso", subsidyAssignmentsForm),
        maintenanceEntry("fafpinfleg", fiscalAuthorisationsForm),
    };
    // These come as one entry per assignment list, so a list added to `assignmentLists()` needs no
    // line here.
    std::ranges::copy(assignmentEntries(), std::back_inserter(forms));
    return forms;
}
// The program takes it without a list of modules.
NIVAR_FORMS(registerForms);

} // namespace nivar
