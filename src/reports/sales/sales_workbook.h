#pragma once

#include "output/report.h"
#include "output/workbook.h"
#include "reports/sales/sales_options.h"

namespace nivar {

class Session;

/// The sales report written into a workbook, laid out by its grouping and type: `xlsfecha1` to `xlsmes1` without
/// subtotals, `xlsfecha2` to `xlsmes2` with subtotals by register. The three heading rows come first when asked.
Workbook salesWorkbook(Session& session, const Report& report, const SalesOptions& options);

/// The installation's own workbook for this report (`xlsfacturzimpar`, `xlsvendedor2` and the others), or empty
/// where the standard one is written.
QString salesWorkbookVariant(Session& session, const Report& report, const SalesOptions& options);

/// `enviaraexcelpesos`: the sales by weight, the caption in its heading, shown or saved as `enviaraexcel` delivers.
bool enviaraexcelpesos(Session& session, const Report& report, const SalesOptions& options);

/// `enviaraexcel`: the workbook of the report, shown, or saved where a cloud installation says; the report by invoice
/// without subtotals is saved as "Ventas_por_factura" in the installation's folder. False when a save was refused or
/// failed, after its message.
bool enviaraexcel(Session& session, const Report& report, const SalesOptions& options);

} // namespace nivar
