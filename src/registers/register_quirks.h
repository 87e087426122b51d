#pragma once

#include "core/installations.h"

/// The quirks that the registers' set-up and the sale share.
namespace nivar {

/// Invoices from a spreadsheet on a form of their own, at registers so marked.
NIVAR_QUIRK(invoicesFromSpreadsheet, "0232");
/// Installations whose registers may type quantities in the invoice's grid.
NIVAR_QUIRK(typesQuantitiesInGrid, "0033");
/// Installations whose registers may take customers by bar code alone (the register's `csolobarra`).
NIVAR_QUIRK(readsCustomerBarCodes, "0428");
/// Installations that number credit-card payments themselves, from the payment form's counter (`nconstarje`).
NIVAR_QUIRK(numbersCardPayments, "0469");

} // namespace nivar
