#pragma once

#include "reports/purchases/purchase_options.h"

#include <functional>

/// The rules between the purchase report's options, without widgets: each runs when the user sets or clears its box
/// (the box already holds its new value) and changes the other options and what the screen enables and shows. A rule
/// that clears another box does not run that box's rules, except where it says so.
namespace nivar {

class PurchaseRules {
public:
    explicit PurchaseRules(PurchaseOptions& options, PurchaseVariant variant = {}) : o(options), at(variant) {}

    /// The state of the options when the screen opens, at the work date.
    void open(QDate workDate);

    // The filters' boxes.
    void oneSupplierChanged();
    void supplierRangeChanged();
    void supplierTypeChanged();
    void totalChanged();
    void balanceChanged();
    void productRangeChanged();
    void documentRangeChanged();
    void warehouseChanged();
    /// The origin box, choosing `first` (the list's first code) when set.
    void originChanged(const QString& first);
    void associateChanged();
    void departmentsChanged();

    // The fields when they are left.
    /// A negative amount becomes 0.
    static Decimal amountLeft(Decimal amount);
    /// Trimmed and padded on the right with blanks to 20 characters.
    static QString documentNumberLeft(const QString& number);
    /// Trimmed and padded on the left with zeros.
    static QString codeLeft(const QString& code, int digits);

    // The report's options.
    void detailedChanged();
    void costsAndPricesChanged();
    void paymentsChanged();
    void summarisedChanged();
    void expenseTypeChanged();
    void costCentreChanged();
    void supplierKindChanged();
    void productLinesChanged();
    void departmentSummaryChanged();
    void departmentsAndSourcesChanged();
    void taxDocumentChanged();
    void mailChanged();
    /// The spreadsheet toggle. `defaultFolder` gives the general parameters' folder, read only when the file is
    /// still unnamed on a cloud installation; it throws where it cannot be read, after the file group is shown.
    void workbookChanged(const std::function<QString()>& defaultFolder);
    /// Under "Reconstrucción de Saldos" the date filters and twelve boxes are off, each by its own rule.
    void rebuildChanged(const std::function<QString()>& defaultFolder);

private:
    /// `chkCostosPrecios` is enabled, unless sources and departments are shown.
    void offerCosts() { o.costsEnabled = !o.departmentsAndSources; }
    /// The rule "while the sources and departments are shown, set Resumido on and disable the costs".
    void summaryUnderDepartments();
    void resetNationality();
    void clearPayments();

    PurchaseOptions& o;
    PurchaseVariant at;
};

} // namespace nivar
