#pragma once

#include "core/installations.h"

/// The quirks that the registers' set-up and the sale share.
namespace nivar {

/// Invoices from a spreadsheet on a form of their own, at registers so marked.
NIVAR_QUIRK(invoicesFromSpreadsheet, "0232");
/// Installations whose registers may type quantities in the invoice's grid.
NIVAR_QUIRK(typesQuantitiesInGrid, "0033");

} // namespace nivar
