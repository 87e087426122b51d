#pragma once

#include "forms/maintenance_form.h"

namespace nivar {

/// The purchasing forms, for the application's registry.
FormList purchasingForms();

Maintenance payablesParametersForm(Session& session);
Maintenance supplierTypesForm(Session& session);
/// `cpfpprovee`: suppliers, with their accounts, operation types and invoice-issue alert.
Maintenance suppliersForm(Session& session);
/// `cpfpcomisi`: the commission scheme of each seller for each supplier.
Maintenance commissionSchemesForm(Session& session);
/// `cpfppagoco`: commissions from pending to paid and back.
std::unique_ptr<Form> commissionPaymentsForm(Workspace& workspace);
/// `cpfpaprsol`: who approves requests and orders, up to which amount, for which users.
Maintenance approvalLevelsForm(Session& session);

} // namespace nivar
