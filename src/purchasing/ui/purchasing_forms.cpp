/*
 * Builds the list that pairs each purchasing form's key with the function that makes it, and hands
 * that list to the application through NIVAR_FORMS. Builders that return a Maintenance from a
 * Session go through maintenanceEntry; the bare entries name functions that build a Form from a
 * Workspace.
 */
#include "purchasing/ui/purchasing_forms.h"
#include "forms/workspace.h"

namespace nivar {

FormList purchasingForms() {
    // The request approval form needs a lambda because its function has a second, defaulted
    // parameter: a default argument is lost through a function pointer, so the entry must make the
    // one-argument call itself.
    return {
        maintenanceEntry("cpfpparame", payablesParametersForm),
        maintenanceEntry("cpfpcatprv", supplierTypesForm),
        maintenanceEntry("cpfpprovee", suppliersForm),
        maintenanceEntry("cpfpcomisi", commissionSchemesForm),
        {"cpfppagoco", commissionPaymentsForm},
        maintenanceEntry("cpfpaprsol", approvalLevelsForm),
        maintenanceEntry("cpfpsolici", purchaseRequestsForm),
        maintenanceEntry("cpfpordene", purchaseOrdersForm),
        maintenanceEntry("cpfpsolcon", consignmentRequestsForm),
        {"cpfpconsig", consignmentForm},
        {"cpfpanucon", consignmentVoidForm},
        {"cpfpautsol", [](Workspace& workspace) { return requestApprovalForm(workspace); }},
        {"cpfpautord", orderApprovalForm},
        maintenanceEntry("cpfpdocume", purchaseDocumentsForm),
    };
}
// The program takes it without a list of modules.
NIVAR_FORMS(purchasingForms);

} // namespace nivar
