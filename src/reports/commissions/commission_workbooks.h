#pragma once

#include "reports/kit/spreadsheet_report.h"

/// The layouts of the spreadsheet reports of commissions: one row per commission, or per group where the report
/// groups them, with the total of the amounts below.
namespace nivar {

/// "Análisis de Pago de Comisiones" over `curcomisiones`, with the filter's text; at its installation the sale's
/// amounts, the customer, the credit line and two signature lines.
SpreadsheetLayout commissionLayout(Session& session, const QString& filter);

} // namespace nivar
