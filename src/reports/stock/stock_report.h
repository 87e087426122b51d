#pragma once

#include "db/connection.h"

#include "output/layout.h"
#include "output/report.h"
#include "reports/stock/stock_options.h"

/// The stock report: the stock rows as they stand, or the snapshot of an inventory closing, by warehouse, product and
/// batch, with each row's unit cost, value, location, reorder point and expiry; detailed, or summarised by warehouse
/// or category. It only reads.
namespace nivar {

class Session;

/// The report's rows, its values and its layout. Refuses what the checks refuse, a column list of the installation
/// by budget code that is not one unit column and one cost column, and a statement that fails.
Report stockReport(Session& session, const StockOptions& options);

/// The report's statement, its columns read one by one: the rows that the report reads packed, in value and kind.
Sql stockStatement(Session& session, const StockOptions& options);

/// The checks before the statement, each refused on the field it names.
void checkStockOptions(Session& session, const StockOptions& options);

/// Whether the database holds the physical locations and the installation uses them.
bool physicalLocations(Session& session);

/// The layouts `inreexiste` and its variants.
std::vector<Layout> stockReportLayouts();

} // namespace nivar
