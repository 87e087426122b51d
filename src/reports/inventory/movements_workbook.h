#pragma once

#include "output/report.h"
#include "reports/inventory/movements_options.h"

/// The workbooks of the inventory movements report: the detailed one, the two summaries and the accounting analytic
/// one, each saved where the report's "Ruta y Nombre" says.
namespace nivar {

class Session;

/// The folder and the name of the workbook, without an extension.
QString workbookPath(const MovementsOptions& options);

/// The workbook of the report type: the rows grouped as the type sums them, the totals below. False after the
/// message of a refused or failed save.
bool movementsWorkbook(Session& session, const Report& report, const MovementsOptions& options);

/// The detailed workbook of the installation by service, one row per group of movements with its stock, costs,
/// user and observations; no screen writes it.
bool detailedWorkbookByService(Session& session, const Report& report, const MovementsOptions& options);

/// The journal lines of the period's movements by account, with each account's totals, the totals of debits and
/// credits and the count of lines.
bool analyticWorkbook(Session& session, const Report& report, const MovementsOptions& options);

} // namespace nivar
