#include "purchasing/ui/purchasing_forms.h"

namespace nivar {

FormList purchasingForms() {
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

} // namespace nivar
