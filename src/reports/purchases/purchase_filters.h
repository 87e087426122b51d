#pragma once

#include "core/report_query.h"
#include "reports/purchases/purchase_options.h"

/// The conditions of the purchase report over the suppliers' documents: those of the document, its supplier and its
/// loan, and those of its lines, each with the words that tell it in the heading. Every value is bound.
namespace nivar {

/// Refuses the first inconsistent filter, on its field: a supplier box without a supplier, a date range that runs
/// backwards, an amount or balance of 0 under "<=", a product box without a product, a supplier range without ends.
void checkPurchaseOptions(const PurchaseOptions& options);

class PurchaseFilters {
public:
    /// Whether the lines' department is the distribution row's (`cpdistrdep`) rather than the line's own.
    enum class Departments { OfLine, OfDistribution };

    PurchaseFilters(const PurchaseOptions& options, Departments departments = Departments::OfLine);

    /// The conditions on `cpdocument`, `cpprovedor` and `crprestamo`, the currency always among them.
    const Sql& documents() const { return documents_.condition(); }
    /// The conditions on the lines `cpdetadocu` and their products `inproducto`; empty when none is asked.
    const Sql& lines() const { return lines_.condition(); }
    /// Whether the lines' conditions name the product.
    bool namesProduct() const { return namesProduct_; }
    /// The lines' conditions as one on the document: it has such a line.
    Sql hasLine() const;
    /// Every condition for a statement that joins the lines under their own names.
    Sql all() const { return documents() && lines(); }
    /// The words that name the chosen filters, for the heading.
    QString caption() const { return documents_.caption() + lines_.caption(); }

private:
    ReportFilters documents_;
    ReportFilters lines_;
    bool namesProduct_ = false;
};

/// The words of a date filter in the heading: "01/03/2026 Hasta 31/03/2026 ".
QString dateCaption(const DateFilter& filter);

} // namespace nivar
