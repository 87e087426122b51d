#pragma once

#include "core/installations.h"

/// The quirks that the sale's rules and its windows share.
namespace nivar {

/// Installations that keep an entity's order with the invoice: the invoice asks for the order, the legal identity and
/// the entity, and keeps them.
NIVAR_QUIRK(keepsEntityOrders, "0046");
/// Installations that keep their order, administrator, purchase order and goods receipt: the invoice asks for them
/// and keeps them.
NIVAR_QUIRK(keepsOrderReferences, "0032");
/// Installations whose invoices may name a contract: the invoice asks for its type and number, and checks the
/// contract chosen.
NIVAR_QUIRK(keepsContracts, "E015");
/// Installations where a supervisor allows the change of a line's price or discount.
NIVAR_QUIRK(asksLineChanges, "0008");
/// Installations that record who asks for each invoice: the form offers the requesters, the invoice keeps the one
/// chosen and is not printed on its save, and its print goes to the requester.
NIVAR_QUIRK(requesters, "0101");
/// Installations whose invoices carry a kind of invoice.
NIVAR_QUIRK(invoicesKindsOfWork, "E002", "K001");
/// Installations that keep the client's order, packing list and delivery date.
NIVAR_QUIRK(keepsClientOrders, "0183");
/// Grants price lists to users.
NIVAR_QUIRK(listsPerUser, "0381");
/// Installations whose invoice has no key for paying on credit.
NIVAR_QUIRK(noCreditKey, "0143", "0082");
/// Installations that may pay an invoice with a general discount.
NIVAR_QUIRK(paysWithGeneralDiscount, "0445");
/// Print a legend of their own on every invoice.
NIVAR_QUIRK(printsLegend, "0170");
/// Installations that record the sellers who took part in a sale.
NIVAR_QUIRK(recordsParticipants, "K001");
/// Installations that round the prices of customers on credit.
NIVAR_QUIRK(roundsCreditCustomers, "0046");
/// Installations that settle laboratory orders.
NIVAR_QUIRK(settlesLaboratoryOrders, "0446");
/// Installations that show an associate's labour condition.
NIVAR_QUIRK(showsLabourCondition, "0265");
/// Installations that show an associate's maximum credit.
NIVAR_QUIRK(showsMaximumCredit, "0170");
/// Installations that show an associate's special available credit.
NIVAR_QUIRK(showsSpecialAvailable, "0110");
/// The total adds up the fields as they stand, whatever the arithmetic rounded.
/// The total adds up the fields as they stand, whatever the arithmetic rounded.
NIVAR_QUIRK(totalsFromFields, "0200");
/// Installations that keep an associate's bonus.
NIVAR_QUIRK(tracksBonus, "0033");
/// Keeps a typed order number by hand, where it names no order.
NIVAR_QUIRK(typesOrdersByHand, "0049");
/// Installations that charge accounting payments to customers' purchase orders.
/// Installations that charge accounting payments to customers' purchase orders.
NIVAR_QUIRK(purchaseOrders, "0379");
/// Installations whose consignment payables carry the invoice's number, and whose base is the whole price.
/// Installations whose consignment payables carry the invoice's number, and whose base is the whole price.
NIVAR_QUIRK(payablesByInvoiceNumber, "0010");
/// Installations whose question names their own firm.
/// Installations whose question names their own firm.
NIVAR_QUIRK(namesOwnFirm, "0483");

} // namespace nivar
