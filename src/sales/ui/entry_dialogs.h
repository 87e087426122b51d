#pragma once

#include "forms/workspace.h"
#include "sales/invoice_draft.h"

namespace nivar {

struct Maintenance;

/// `fafplabord`: the laboratory orders (`faordenlab`) that invoices settle, from the main menu bar.
Maintenance laboratoryOrdersForm(Session& session);
/// `fafplabord` opened by the invoicing form for an order it has accepted: that order alone, as it stands.
void fafplabord(Workspace& workspace, const QString& ccodiorden);

/// `FAFPINFOAS`: the contact data of the invoice's associate or client, which the cashier can bring up to date under
/// the rights of the form that opens it, `host`.
void FAFPINFOAS(Workspace& workspace, const QString& cidasociad, const QString& ctipoclien, const QString& host);

/// `fafpfavend`: the sellers who took part in the invoice under entry of the register `host`, among those of
/// `sellers` (name and code); each change reads the register's right to process again, as its save does.
void fafpfavend(Form& host, const InvoiceHeader& invoice, const Table& sellers);

} // namespace nivar
