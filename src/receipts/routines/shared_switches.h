#pragma once

#include "core/installations.h"

/// The installation switches that several receipts share; a receipt's own switches stand beside its code.
namespace nivar::receipt {

/// Installations whose invoices are financing orders: "Orden de Financiamiento: " in place of "Factura: ", and the
/// supplier of the first product named after the notes.
NIVAR_QUIRK(financingOrders, "0108");
/// Installations whose marked item lines show the amount with tax and leave exempt items unmarked.
NIVAR_QUIRK(unmarkedExemptItems, "E006");
/// Installations that print three empty lines in place of the subtotal, discount and tax lines.
NIVAR_QUIRK(blankTotals, "E006");
/// Installations whose receipts pulse the drawer before anything else.
NIVAR_QUIRK(drawerPulseFirst, "0082");
/// Installations whose receipts open the drawer with the fixed pulse alone, never with the register's command.
NIVAR_QUIRK(builtInDrawer, "0013");
/// Installations whose general and payroll receipts print the creation time after the date.
NIVAR_QUIRK(creationTimeInVariants, "0170");
/// Installations whose general, payroll and association store receipts print the date with the server's time.
NIVAR_QUIRK(serverTimeInVariants, "0008");
/// Installations that print the customer's name alone: the standard layout without the id, the Guatemalan receipts
/// without the address and the tax id, the store receipt with "Cliente:" and the name.
NIVAR_QUIRK(customerNameOnly, "0385");
/// Installations whose payroll receipt and receipt with the instalment term print the customer's balance.
NIVAR_QUIRK(balanceInVariants, "0064", "0171", "0170", "0229");

/// Installations that print the document's filing number ("Registro:"): the standard receipt after the electronic
/// block, the store's credit receipt after the invoice number.
NIVAR_QUIRK(filingNumber, "0450");
/// Installations that print their tax registration number in place of the legal id.
NIVAR_QUIRK(taxRegistrationNumber, "0244");

} // namespace nivar::receipt
