#pragma once

#include "forms/maintenance_form.h"
#include "purchasing/documents/host_document.h"

/// The purchase document's host form and the sub-forms it opens on its current document.
namespace nivar {

/// The state's label: "DIGITADA", "VIGENTE SIN PAGOS" and so on.
QString documentStateLabel(const QString& cstatdocum);

/// The read-only copy of the document's heading that every sub-form shows above its own fields.
Item documentHeading(const HostDocument& document, bool withState = true);

/// `cpfpdetado`: the document's product lines.
Maintenance purchaseLinesForm(Session& session, const HostDocument& document, bool fromOrders);
/// `cpfpcargos`: the document's other charges; its totals when it closes.
Maintenance documentChargesForm(Session& session, const HostDocument& document);
/// `cpfpfacpro`: the invoices of other suppliers attached to the document.
Maintenance otherInvoicesForm(Session& session, const HostDocument& document);
/// `cpfpcarord`: the order that the document receives.
std::unique_ptr<Form> orderAssignmentForm(Workspace& workspace, const HostDocument& document);
/// `cpfpropago`: the document's payment plan.
std::unique_ptr<Form> paymentPlanForm(Workspace& workspace, const HostDocument& document);

/// `cpfpdevolu`: goods of the applied document back to its supplier.
std::unique_ptr<Form> purchaseReturnForm(Workspace& workspace, const HostDocument& document);

/// `cpfpdisdep`: the quantity of a line given to each department; nothing when the user leaves without accepting.
/// Accepted, the positive quantities add up to the line's.
std::optional<Table> distributeByDepartment(Workspace& workspace, const Table& departments, Decimal quantity);

} // namespace nivar
