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
/// The restaurant vouchers: the standard one and its variants, each told by its differences.
bool comprosoda(Session& session, const ReceiptCall& call);
bool comprosoda3(Session& session, const ReceiptCall& call);
bool comprosoda2(Session& session, const ReceiptCall& call);
bool sodapekmur(Session& session, const ReceiptCall& call);
bool comprorilpond(Session& session, const ReceiptCall& call);
bool comprosodahaskerl(Session& session, const ReceiptCall& call);
bool comprosodadrovint(Session& session, const ReceiptCall& call);
bool sodakurven(Session& session, const ReceiptCall& call);
bool compsodawuk(Session& session, const ReceiptCall& call);
bool compfrudelnue(Session& session, const ReceiptCall& call);
bool comprosodagulmide(Session& session, const ReceiptCall& call);
bool comprosodafintro(Session& session, const ReceiptCall& call);
bool comprotrovimelca(Session& session, const ReceiptCall& call);
bool comprosodaklandorv(Session& session, const ReceiptCall& call);
bool sodafintro(Session& session, const ReceiptCall& call);
bool sodafintro1(Session& session, const ReceiptCall& call);
/// The supplier's dispatch order of an associate's invoice, in place of its receipt.
bool dispatchOrder(Session& session, const ReceiptCall& call);
bool openDrawer(Session& session, const ReceiptCall& call);
bool cutPaper(Session& session, const ReceiptCall& call);
/// One voucher per bus trip of a ticket: `plcc_nconsdocum` the ticket, `extra` the customer's name and
/// `vlcc_cidasociad` the customer's identifier, as the sale shows them.
bool busTickets(Session& session, const ReceiptCall& call);
/// The same through the label layout `fprepasaj4`, one label per trip on the receipt printer.
bool busTicketLabels(Session& session, const ReceiptCall& call);
/// `fprepasaj4`: the label of one trip.
Layout busTicketLabel();
/// `COMSODREMO` and `sodaumbrek`: the restaurant bill's own layouts.
Layout restaurantLayoutBill();
Layout electronicRestaurantBill();

} // namespace nivar::receipt
