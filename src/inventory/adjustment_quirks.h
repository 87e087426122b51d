#pragma once

#include "core/installations.h"

namespace nivar {

/// Installations where an adjustment needs a supervisor's permission, a unique internal consecutive and a unique
/// credit-note number per movement type, and takes its entry type by direction.
NIVAR_QUIRK(adjustsUnderSupervision, "E048");
/// Installations whose exits may raise a debit note to a supplier, keep the amount of the line's percentage, let the
/// cost of an exit be edited and print the extra notes.
NIVAR_QUIRK(adjustsWithSupplierNotes, "0381");
/// Installations whose entries may have a unit cost of zero.
NIVAR_QUIRK(entersAtZeroCost, "0294");
/// Installations whose lot lookup lists only the product's lots with stock.
NIVAR_QUIRK(lotsWithStockOnly, "0017");

} // namespace nivar
