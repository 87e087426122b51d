#pragma once

#include "output/layout.h"
#include "receipts/receipt_call.h"

/// The receipt routines, which the registry runs by name.
namespace nivar::receipt {

using Routine = bool (*)(Session& session, const ReceiptCall& call);

bool standardReceipt(Session& session, const ReceiptCall& call);
bool generalReceipt(Session& session, const ReceiptCall& call);
bool payrollReceipt(Session& session, const ReceiptCall& call);
bool supplierReceipt(Session& session, const ReceiptCall& call);
bool planReceipt(Session& session, const ReceiptCall& call);
bool bonusReceipt(Session& session, const ReceiptCall& call);
bool ticketReceipt(Session& session, const ReceiptCall& call);
bool remoteReceipt(Session& session, const ReceiptCall& call);
bool remoteReceipt1(Session& session, const ReceiptCall& call);
bool remoteReceipt2(Session& session, const ReceiptCall& call);
bool remoteReceipt4(Session& session, const ReceiptCall& call);
bool packagesReceipt(Session& session, const ReceiptCall& call);
bool restaurantReceipt(Session& session, const ReceiptCall& call);
bool kitchenReceipt(Session& session, const ReceiptCall& call);
bool restaurantReceipt2(Session& session, const ReceiptCall& call);
bool restaurantReceipt5(Session& session, const ReceiptCall& call);
bool forvelReceipt(Session& session, const ReceiptCall& call);
bool drovintReceipt(Session& session, const ReceiptCall& call);
bool haskerlReceipt(Session& session, const ReceiptCall& call);
bool tolpiReceipt(Session& session, const ReceiptCall& call);
bool gendrupoReceipt(Session& session, const ReceiptCall& call);
bool narpoReceipt(Session& session, const ReceiptCall& call);
bool dunkarReceipt(Session& session, const ReceiptCall& call);
bool dunkarReceipt2(Session& session, const ReceiptCall& call);
bool openDrawer(Session& session, const ReceiptCall& call);
bool cutPaper(Session& session, const ReceiptCall& call);
/// One voucher per bus trip of a ticket: `plcc_nconsdocum` the ticket, `extra` the customer's name and
/// `vlcc_cidasociad` the customer's identifier, as the sale shows them.
bool busTickets(Session& session, const ReceiptCall& call);
/// The same through the label layout `fprepasaj4`, one label per trip on the receipt printer.
bool busTicketLabels(Session& session, const ReceiptCall& call);
/// `fprepasaj4`: the label of one trip.
Layout busTicketLabel();

} // namespace nivar::receipt
