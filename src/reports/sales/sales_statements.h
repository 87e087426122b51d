#pragma once

#include "reports/sales/sales_filters.h"

namespace nivar {

/// The statement of one sales report and what steers its rows and its print.
struct SalesStatement {
    /// One statement over the open periods and the closings, the voids and returns of the period negated.
    Sql select;
    /// "Ventas Totales por Fechas " and so on, each ending in a blank.
    QString title;
    /// The layout that prints it.
    QString layout;
    /// Whether the invoice numbers are shown without their zeros.
    bool plainNumbers = false;
};

/// The statement of the report type and grouping chosen, over the filters.
SalesStatement salesStatement(Session& session, const SalesFilters& filters);

} // namespace nivar
