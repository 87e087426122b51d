#pragma once

#include "core/chosen.h"
#include "output/layout.h"
#include "output/report.h"

#include <optional>

/// The discounts granted on the invoice lines of closed register periods, with the lines' quantities, net sales and
/// cost beside them: for the whole period, per product category or per product.
namespace nivar {

class Session;

/// "Total del Período", "Totalizado por Tipo Producto", "Por Producto".
enum class DiscountGrouping { Total = 1, ByCategory, ByProduct };

struct DiscountsOptions {
    QDate from;
    QDate to;
    /// "Rango  de facturas ", with the first and last number.
    std::optional<std::pair<QString, QString>> numbers;
    /// "Rango  productos", with the first and last code.
    bool products = false;
    QString firstProduct;
    QString lastProduct;
    Chosen category;
    /// "Orden del reporte": 1 by the first column, 2 by the second.
    int order = 1;
    DiscountGrouping grouping = DiscountGrouping::Total;
};

/// `cur_descuento` under its grouping's layout, with the three heading values. The dates are the form's to check.
Report discountsReport(Session& session, const DiscountsOptions& options);

/// `inredestot`, `inredescat` and `inredespro`.
std::vector<Layout> discountsLayouts();

} // namespace nivar
