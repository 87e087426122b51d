#pragma once

#include "core/installations.h"

/// The quirks that the storekeeper's forms and their postings share.
namespace nivar {

/// Installations whose exits may raise a debit note to the supplier, keep the tax of the line apart and post at the
/// cost the line shows.
NIVAR_QUIRK(adjustmentDebitNotes, "0381");
/// Installations whose adjustments need a supervisor's permission and an internal consecutive, with an entry type by
/// direction. Recognised by the beginning of the suite's code.
NIVAR_QUIRK(supervisedAdjustments, "E048");
/// Installations that take entries at a unit cost of zero, which get no journal lines.
NIVAR_QUIRK(zeroCostEntries, "0294");
/// Installations whose lot look-up lists only the product's lots that hold stock.
NIVAR_QUIRK(lotsWithStockOnly, "0017");

} // namespace nivar
