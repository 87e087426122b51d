#pragma once

#include "output/layout.h"
#include "output/report.h"
#include "reports/purchases/purchase_options.h"

/// The purchase report: the print of the options turned into one run, its statement chosen by the option boxes, its
/// rows shaped and handed to the layout of the installation.
namespace nivar {

class Session;

/// One output of a run: a layout printed over its rows, or a workbook written of them.
struct PurchaseOutput {
    Report report;
    /// Written to a workbook instead of printed.
    bool workbook = false;
    /// Whether a report without rows is refused with "No existen datos para imprimir".
    bool refusesEmpty = true;
};

/// The run of the options: after the expense-type report the cost-centre one where both are ticked, else one output.
/// Refuses what `checkPurchaseOptions` refuses and the special format on screen; a failed statement ends the run
/// after its message.
std::vector<PurchaseOutput> purchaseReport(Session& session, const PurchaseOptions& options);

/// Totals and balances set to 0 on each row whose columns `keys` equal the row's before it: a sum over the rows then
/// counts each document once, its rows being adjacent.
void zeroRepeated(Table& rows, const QStringList& keys, const QStringList& zeroed);

/// The taxed and exempt totals of the documents: those with tax, those with none; a negative tax counts in neither.
std::pair<Decimal, Decimal> taxedAndExempt(const Table& rows);

/// The headings of the sources and departments chosen: "Todas", "Todos" where none is.
std::pair<QString, QString> sourceAndDepartmentHeadings(const PurchaseOptions& options, bool departmentNameOnly);

/// The layouts `cpredocum1` to `cpredocum7`, `cpredocuma`, `cpredocumb`, `cpredocumE`, `cpredocumS`, `cpredocumg`,
/// `cprerecons`, `inredepfuen`, `inredepfue1` and `inredepfue2`.
std::vector<Layout> purchaseLayouts();

} // namespace nivar
