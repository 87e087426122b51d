#pragma once

#include "db/connection.h"

#include "output/layout.h"
#include "output/report.h"
#include "reports/inventory/movements_options.h"

/// The inventory movements report: the movement lines of the open period and of the closed ones, by direction,
/// kind, type, category, product, warehouse, key, supplier and client, each movement once under the warehouse it
/// moved in or out of.
namespace nivar {

class Session;

/// The report's rows, heading values and layout, as the installation's variant reads them, over a period that the
/// form has checked. Refuses, at the installation by service, a budget or service filter without a warehouse.
Report movementsReport(Session& session, const MovementsOptions& options);

/// The statement of the report's rows, sorted, each column a cell of its own; the report reads each row packed.
Sql movementsStatement(Session& session, const MovementsOptions& options);

/// The direction's words in the heading of the installation by service: " de entrada ", " de salida " ...
QString directionText(MovementDirection direction);
/// The column that an entry of "Orden del reporte" names: product code, movement date, product name, document kind,
/// movement type or document key.
QString movementsOrderColumn(MovementsOrder order);
/// The question asked before a workbook of report types 1 to 3, as the installation's variant asks it.
QString movementsQuestion(Session& session);

/// The journal lines of the entries that the period's movements made, of either movement table, matched on the
/// entry's type and number, ordered by account.
Table analyticLines(Session& session, QDate from, QDate to);

/// The layouts `inremovinv` and its variants.
std::vector<Layout> movementsLayouts();

} // namespace nivar
