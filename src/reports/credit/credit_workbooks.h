#pragma once

#include "reports/kit/spreadsheet_report.h"

/// The layouts of the spreadsheet reports of credit and management whose rows their callers prepare: the approval
/// summary of credit applications, the charges applied to credit operations and the indicators by period.
namespace nivar {

/// "Resumen de Aprobación Créditos" over `cur_creditos`, in the default orientation.
SpreadsheetLayout creditSummaryLayout();

/// "Reporte de Cargos Aplicados por Operación. " over `curemicargos`, with the count of the charges and their total.
/// Each charge's `dfetransac` becomes its day at midnight, in the rows given.
SpreadsheetLayout chargesLayout(Table& rows);

/// The indicators of `curreportes` by period, named by the caller, with the average of the first two periods.
SpreadsheetLayout indicatorsLayout(const Table& rows, const QString& vlcc_tipoinforme);

} // namespace nivar
