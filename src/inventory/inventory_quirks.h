#pragma once

#include "core/installations.h"

/// The quirks that the storekeeper's forms and their postings share.
namespace nivar {

/// Installations whose exits may raise a debit note to the supplier, keep the tax of the line apart and post at the
/// cost the line shows.
NIVAR_QUIRK(adjustmentDebitNotes, "0381");
} // namespace nivar
