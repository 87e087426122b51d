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
/// What an order does with the requests picked for it: their numbers in ascending order.
using PickRequests = std::function<void(const QStringList&)>;
/// `cpfpautsol`: the approval of purchase requests; with `pick`, the picking of approved ones for an order.
std::unique_ptr<Form> requestApprovalForm(Workspace& workspace, PickRequests pick = {});
/// `cpfpautord`: the approval of purchase orders.
std::unique_ptr<Form> orderApprovalForm(Workspace& workspace);
/// `cpfpsolici`: purchase requests, header and lines.
Maintenance purchaseRequestsForm(Session& session);
/// `cpfpsolcon`: requests of the consignment kind, with their supplier and warehouse.
Maintenance consignmentRequestsForm(Session& session);
/// `cpfpordene`: purchase orders, header and priced lines, loaded from requests, printed and backed up.
Maintenance purchaseOrdersForm(Session& session);
/// `cpfpdocume`: suppliers' purchase documents, typed, completed through their sub-forms and applied.
Maintenance purchaseDocumentsForm(Session& session);
/// `cpfpaprsol`: who approves requests and orders, up to which amount, for which users.
Maintenance approvalLevelsForm(Session& session);

/// `cpfpconsig`: consignment purchases, typed, loaded from a request or a sheet, or shown again for reprinting.
std::unique_ptr<Form> consignmentForm(Workspace& workspace);
/// `cpfpanucon`: the void of a consignment purchase.
std::unique_ptr<Form> consignmentVoidForm(Workspace& workspace);

} // namespace nivar
