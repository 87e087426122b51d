#pragma once

#include "output/report.h"
#include "output/workbook.h"

/// The purchase report's own workbooks: the supplier balances, the supplier types, the purchased product lines, the
/// products per department, the detailed balances with their lines and the lines by expense type or cost centre, each
/// written from a row of one table of sheets.
namespace nivar {

class Session;

/// The names under which a run asks for a workbook that no printed layout shares: the bank's supplier payments, the
/// detailed balances and their two installations' own, the balances of the installation that merges their titles,
/// and the lines by expense type and by cost centre.
inline const QString paganetSheet = QStringLiteral("met_exportarxlspagnet");
inline const QString detailedBalanceSheet = QStringLiteral("enviar_exceldeta");
inline const QString specialDetailSheet = QStringLiteral("exp_excel_quenthari");
inline const QString datedDetailSheet = QStringLiteral("exp_excel_brondile");
inline const QString mergedBalancesSheet = QStringLiteral("enviar_excel2");
inline const QString expenseTypeSheet = QStringLiteral("met_excel_tipgast");
inline const QString costCentreSheet = QStringLiteral("met_excel_tipcentrocosto");

/// Writes the report's rows to the workbook's first sheet by the sheet of its layout. False, writing nothing, for a
/// layout that has no sheet of its own (its columns are then the layout's).
bool writePurchaseWorkbook(Session& session, const Report& report, Workbook& workbook);

/// The workbook of a run, under the notice "Exportando el reporte a Excel": its own sheet or the layout's columns,
/// said first when it cannot be made, then shown, or saved under the path that a cloud installation typed (the print
/// folder and "SaldosExcel" where none was typed). False when it was not made, refused or not saved.
bool deliverPurchaseWorkbook(Session& session, const Report& report, bool cloud, const QString& path);

} // namespace nivar
