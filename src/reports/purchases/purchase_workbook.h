#pragma once

#include "output/report.h"
#include "output/workbook.h"

/// The purchase report's own workbooks: the supplier balances, the supplier types, the purchased product lines and
/// the products per department, each written from a row of one table of sheets.
namespace nivar {

class Session;

/// The name under which a run asks for the bank's supplier-payment workbook, which no printed layout has.
inline const QString paganetSheet = QStringLiteral("met_exportarxlspagnet");

/// Writes the report's rows to the workbook's first sheet by the sheet of its layout. False, writing nothing, for a
/// layout that has no sheet of its own (its columns are then the layout's).
bool writePurchaseWorkbook(const Session& session, const Report& report, Workbook& workbook);

} // namespace nivar
