#pragma once

#include "ledger/journal.h"
#include "output/layout.h"

/// The voucher that a cost note prints once it is committed.
namespace nivar {

/// The voucher `inreajuste` of the note posted under that entry: its movement rows, one for each warehouse, with the
/// entry's type and number as values. A note without an entry has no rows.
Report costNoteVoucher(Session& session, const EntryKey& entry);
/// `imprimir`: the voucher through the print dialog. A failed read, or a note without rows, is told and prints
/// nothing.
void printCostNote(Session& session, const EntryKey& entry);

/// The cost note's voucher, `inreajuste`.
std::vector<Layout> costNoteLayouts();

} // namespace nivar
