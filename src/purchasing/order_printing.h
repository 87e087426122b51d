#pragma once

#include "output/layout.h"
#include "output/report.h"

namespace nivar {

class Session;

class Workbook;

/// The report with the company's row as its heading (`cur_gecompania08`, and each column as `gecompania_...`);
/// refuses without one.
Report withCompanyHeading(Session& session, Report report);

/// The printout of a request, `cpresolici`; tells when it has no lines.
void printRequest(Session& session, const QString& cnumsolici);

/// The order's print rows: one per line whose product exists, codes without their leading zeros.
Table orderPrintRows(Session& session, const QString& cnumeorden);
/// The text of a forwarder for an international order.
QString forwarderText(Session& session, const QString& cidreenvia);
/// Prints the order as its installation does, and marks it printed; `cidreenvia` is its forwarder.
void printOrder(Session& session, const QString& cnumeorden, const QString& cidreenvia);
/// The order's spreadsheet, on the installation's template where it has one that can be read.
Workbook orderWorkbook(Session& session, const QString& cnumeorden);

std::vector<Layout> purchaseOrderLayouts();

} // namespace nivar
