#pragma once

#include "db/sql.h"
#include "output/layout.h"
#include "output/report.h"
#include "reports/taxes/tax_options.h"

/// The tax-difference report: the tax charged on the invoices of a period, of the open period, of the closings'
/// history and of the backup copies of voided invoices, set against the tax of the payable documents, per document
/// or in the fiscal grouping of sales, sales returns, purchases and purchase returns.
namespace nivar {

/// The rows, heading values and layout of the report. Checks the period first. The rows of the per-document report
/// carry each document's identity (`cllavedocu`, and the note's number `nnumdocume`) for its workbook.
Report taxReport(Session& session, const TaxOptions& options);

/// The supplier notes are part of the per-document report.
bool withSupplierNotes(Session& session, const TaxOptions& options);

/// The purchase pieces of the installations with their own, by selector: "ACTUAL-TRIBUTARIO-VELTRA" (gross without
/// discount), "Compras-Tributario-DRAVEK" and "Devoluciones-Tributario-DRAVEK" (the purchase entries of stock).
/// Another selector is told and answers an empty piece.
Sql met_query(Session& session, const TaxOptions& options, const QString& selector);
Sql met_dravek_compras(Session& session, const TaxOptions& options, const QString& selector);
Sql met_dravek_devoluciones(Session& session, const TaxOptions& options, const QString& selector);

/// The rates of the invoice and purchase lines with a price and a quantity, in whole percent, lowest first.
std::vector<Decimal> lineRates(Session& session);

/// The layouts `inreimptot`, `inreimpdet`, `inreimpues` and `inreimppro`.
std::vector<Layout> taxLayouts();

} // namespace nivar
