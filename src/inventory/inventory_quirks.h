#pragma once

#include "core/installations.h"

/// The quirks that the storekeeper's forms and their postings share.
namespace nivar {

/// Installations whose exits may raise a debit note to the supplier, keep the tax of the line apart and post at the
/// cost the line shows.
NIVAR_QUIRK(adjustmentDebitNotes, "0381");
/// Installations whose count movements are dated by the server's day alone.
NIVAR_QUIRK(countsOnServerDay, "0471");
/// Installations where a product exempt from counts for its zero cost is counted at zero cost.
NIVAR_QUIRK(countsExemptAtZeroCost, "0294");
/// Installations that count shelf by shelf: a processed sheet applies the pending shelf counts, and the count form
/// offers the shelves and the count sheet workbook.
NIVAR_QUIRK(countsByShelf, "E045");
/// Installations whose requisitions may take out more than the warehouse holds, line by line and when posted.
NIVAR_QUIRK(requisitionsBeyondStock, "0294");
/// Installations whose count form offers "Reporte de Libros vrs Físicos", the workbook of book and counted quantities.
NIVAR_QUIRK(countBooksReport, "0047");
/// Installations whose count form offers "Listado toma física realizada".
NIVAR_QUIRK(countDoneListing, "0313");
/// Installations whose count listing can be printed location by location.
NIVAR_QUIRK(countsByLocation, "0489");
/// Installations whose count form keeps its print options enabled in every mode.
NIVAR_QUIRK(countPrintOptionsAlways, "0053", "0414");
/// Installations whose "Procesar" always posts directly, a loaded request too, which it marks as processed apart; their
/// transfer form takes no product or quantity by hand.
NIVAR_QUIRK(requestsPostedDirectly, "E002");
/// Installations that may date a transfer's rows to the second, the origin's a second after the destination's, where
/// the inventory parameters say so.
NIVAR_QUIRK(transferRowsTimed, "0121", "0446", "0044", "0478");
} // namespace nivar
