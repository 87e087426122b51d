#pragma once

#include "output/report.h"
#include "reports/stock/stock_options.h"

/// The stock report's workbook: one block per warehouse with a line per stock row, its total and the grand total,
/// with the columns of the installation.
namespace nivar {

class Session;

/// The workbook of the detailed rows, shown or saved where the installation says. False after the message of a
/// refused or failed save.
bool stockWorkbook(Session& session, const Report& report, const StockOptions& options);

} // namespace nivar
