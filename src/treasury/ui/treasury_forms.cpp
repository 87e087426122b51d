#include "treasury/ui/treasury_forms.h"

namespace nivar {

FormList treasuryForms() {
    const RegisterFamily& shop = shopRegisters();
    return {
        {"fafpmovcaj", [&shop](Workspace& workspace) { return cashMovementsForm(workspace, shop); }},
        {"fafpdepodo", [&shop](Workspace& workspace) { return depositsForm(workspace, shop); }},
        {"fafpaplide", [&shop](Workspace& workspace) { return bankApplicationForm(workspace, shop); }},
        {"fafpciecaj", [&shop](Workspace& workspace) { return closingForm(workspace, shop); }},
        {"fafpdeposi", [&shop](Workspace& workspace) { return bankDepositForm(workspace, shop); }},
        {"fareciecaj", [&shop](Workspace& workspace) { return closingReportForm(workspace, shop); }},
        {"farevencon", [&shop](Workspace& workspace) { return consignmentReportForm(workspace, shop); }},
        {"farepagos", [&shop](Workspace& workspace) { return salesPaymentsForm(workspace, shop); }},
    };
}

} // namespace nivar
