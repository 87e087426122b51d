#pragma once

#include "core/chosen.h"
#include "output/layout.h"
#include "output/report.h"

/// The inventory movement lines of the purchase documents of a period, one line per movement row, from the open
/// inventory period and from closed ones.
namespace nivar {

class Session;

/// "Orden del reporte": by the result's first, 24th or 25th column.
enum class PurchasesOrder { ProductCode = 1, DocumentDate = 24, ProductName = 25 };

struct PurchasesByProductOptions {
    QDate from;
    QDate to;
    /// "Tipo de Producto" ticked, with the category chosen.
    bool categoryTicked = false;
    Chosen category;
    /// "Solo un producto" ticked, with the product that the search chose.
    bool oneProduct = false;
    QString cnumproduc;
    /// "Bodega" ticked, with the warehouse chosen.
    bool warehouseTicked = false;
    Chosen warehouse;
    PurchasesOrder order = PurchasesOrder::ProductCode;
};

/// `cur_compras` under the layout `inrecompra`, with the company and the four heading variables. The dates are the
/// form's to check.
Report purchasesByProduct(Session& session, const PurchasesByProductOptions& options);

/// `inrecompra`.
std::vector<Layout> purchasesByProductLayouts();

} // namespace nivar
