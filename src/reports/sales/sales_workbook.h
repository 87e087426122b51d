#pragma once

#include "output/report.h"
#include "output/workbook.h"
#include "reports/sales/sales_options.h"

#include <map>

namespace nivar {

class Session;

/// The sales report written into a workbook, laid out by its grouping and type: `xlsfecha1` to `xlsmes1` without
/// subtotals, `xlsfecha2` to `xlsmes2` with subtotals by register. The three heading rows come first when asked.
Workbook salesWorkbook(Session& session, const Report& report, const SalesOptions& options);

/// An installation's own workbook of the sales report, which writes and delivers it: false when a save failed.
using SalesWorkbookVariant = std::function<bool(Session&, const Report&, const SalesOptions&)>;
/// The installations' own workbooks by name (`xlsfacturzimpar`, `xlsvendedor1` and the others), in the explicit list
/// of `sales_workbook_variants.cpp`. A layout that the list lacks is written as the standard one.
const std::map<QString, SalesWorkbookVariant>& salesWorkbookVariants();
/// The installation's own layout for these options, if it has one.
QString salesWorkbookVariant(Session& session, const SalesOptions& options);

/// `enviaraexcelpesos`: the sales by weight, the caption in its heading, shown or saved as `enviaraexcel` delivers.
bool enviaraexcelpesos(Session& session, const Report& report, const SalesOptions& options);

/// `enviaraexcel`: the workbook of the report, shown, or saved where a cloud installation says; the report by invoice
/// without subtotals is saved as "Ventas_por_factura" in the installation's folder. False when a save was refused or
/// failed, after its message.
bool enviaraexcel(Session& session, const Report& report, const SalesOptions& options);

} // namespace nivar
