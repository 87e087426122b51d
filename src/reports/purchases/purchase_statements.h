#pragma once

#include "reports/purchases/purchase_filters.h"

/// The statements of the purchase report over the suppliers' documents, built from shared pieces: the document
/// columns, the supplier and currency join, the loan, entry and deduction links, and the lines with their filters.
namespace nivar {

/// The thirteen statements, by their numbers, and the detail with the document's tax of the installation that totals
/// it.
enum class PurchaseStatement {
    Detail = 1,
    DetailWithCosts,
    SpecialDetail,
    DepartmentDetail,
    Payments,
    ByProduct,
    ByProductDistributed,
    ProductSummary,
    ProductSummaryDistributed,
    DepartmentSummary,
    SupplierTypeTotals,
    DocumentSummary,
    DepartmentDocumentSummary,
    DetailWithTax,
};

/// What a statement is built over: the filters, the second filter of the distribution by department, the order and
/// the installation's links.
struct PurchaseQuery {
    const PurchaseFilters& filters;
    /// The conditions of the halves that read the distribution rows; the filters' own when none is given.
    const PurchaseFilters* distributed = nullptr;
    PurchaseOrder order = PurchaseOrder::BySupplier;
    /// The installation orders by start date.
    bool byStartDate = false;
    /// The payroll-deduction link brings the associate of a deduction movement.
    bool deductions = false;
};

/// The statement of that number.
Sql purchaseStatement(PurchaseStatement statement, const PurchaseQuery& query);
/// Whether each of its rows is a line of a document, the line's key `cllavedeta` among its columns.
bool joinsLines(PurchaseStatement statement);

/// The lines with the expense type (`cocontipgd`) or the cost centre of each in `cdescgasto`.
enum class LineDescription { ExpenseType, CostCentre };
Sql describedLines(LineDescription description, const PurchaseQuery& query);

/// Each document dated up to the day, with its balance on that day at midnight (`saldoact`) and the date of that
/// balance (`fecha`): the balance left by the last application up to then, or its total and date without one. One
/// row per line where the lines are filtered; the balance filter, when ticked, applies to that balance.
Sql balancesAt(QDate day, const PurchaseOptions& options, const PurchaseQuery& query);

} // namespace nivar
