#pragma once

#include "core/installations.h"

namespace nivar {

/// Installations whose consignments may carry sales tax, posted to the supplier's tax account, and whose warehouses
/// are those assigned to the user.
NIVAR_QUIRK(consignmentTax, "0045");
/// Installations whose consignments are goods on exhibition, credited to the chosen warehouse's cost account.
NIVAR_QUIRK(consignmentExhibition, "0040");
/// Installations that search, reprint and import consignments, where the database has the routine for it.
NIVAR_QUIRK(consignmentSearchAndImport, "0345", "0040");
/// Installations whose consignments are loaded from consignment purchase requests.
NIVAR_QUIRK(consignmentFromRequests, "0226");
/// Installations that import a consignment from a sheet of their own layout.
NIVAR_QUIRK(consignmentSecondSheet, "0040");

/// The routine whose presence gives those installations their search, reprint and import.
constexpr auto consignmentSheetRoutine = "USP_Sel_CxP_GetParamArchExc_All";

} // namespace nivar
