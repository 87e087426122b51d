#pragma once

#include "output/report.h"
#include "reports/taxes/tax_options.h"

/// The workbooks of the tax-difference report: the detailed per-document one with the taxes of each document at 1 %
/// and 13 %, its summary, and the fiscal grouping's, which is saved as "Reporte_tributario" in the print folder.
namespace nivar {

/// The detailed per-document rows, purchases and notes first, then the sales, with the taxes by rate of every
/// document, found in one statement by its identity; shown, not saved. False after "No hay impuestos para el
/// documento" when the taxes cannot be read, or when the workbook cannot be made.
bool met_exportdetallado(Session& session, const Report& report, const TaxOptions& options);
/// The same with the supplier notes between the purchases and the sales.
bool met_exportdetalladov2(Session& session, const Report& report, const TaxOptions& options);
/// The per-document summary, one row per kind, with the difference of the taxes; shown, not saved. No screen writes
/// it.
bool met_exportresumido(Session& session, const Report& report);
/// The fiscal grouping's rows by kind with their subtotals and the four tax totals, saved in the folder kept
/// (`geparamgen.crutaimpre`), or where none is in the print folder, made if missing (`KeptFolder::orDefault`), as
/// "Reporte_tributario.xlsx", and said by its whole path. False when the file may not be written or the workbook
/// cannot be made.
bool met_excel_tributario(Session& session, const Report& report, const TaxOptions& options);

/// The workbook that the report's options ask for in place of the print.
void writeTaxWorkbook(Session& session, const Report& report, const TaxOptions& options);

} // namespace nivar
