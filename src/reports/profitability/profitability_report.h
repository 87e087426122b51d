#pragma once

#include "output/layout.h"
#include "output/report.h"
#include "output/workbook.h"
#include "reports/sales/sales_options.h"

/// What the invoices of a period sold, what the goods sold cost and the profit between the two, in one report
/// currency: per invoice currency, per product category or per product, over open and closed periods alike.
namespace nivar {

class Session;

/// "Total Período", "Total por Categoría de Producto", "Detallado por Producto".
enum class ProfitGrouping { Total = 1, ByCategory, ByProduct };
/// "Orden del reporte".
enum class ProfitOrder { ProductCode = 1, ProductName };

struct ProfitabilityOptions {
    QDate from;
    QDate to;
    ProfitGrouping grouping = ProfitGrouping::Total;
    /// "Tipo de producto": filters only by category and by product.
    Chosen category;
    /// "Rango  productos", with the first and last code.
    bool products = false;
    QString firstProduct;
    QString lastProduct;
    /// "Rango  de facturas ", with the first and last number.
    std::optional<std::pair<QString, QString>> numbers;
    Chosen invoiceCurrency;
    Chosen supplier;
    Chosen seller;
    Chosen client;
    InvoiceStates states = InvoiceStates::Both;
    OtherMovements others = OtherMovements::None;
    ProfitOrder order = ProfitOrder::ProductCode;
    ReportCurrency currency;
    /// "Emitir a Excel.".
    bool workbook = false;
};

/// The rows of `cur_rentabilidad` under the layout of their grouping, with the five heading variables. Refuses wrong
/// dates; asks the questions of the voids and returns chosen.
Report profitabilityReport(Session& session, const ProfitabilityOptions& options);

/// The workbook "Rentabilidad" of the rows, in their grouping.
Workbook profitabilityWorkbook(Session& session, const Table& rows, ProfitGrouping grouping);

/// `inrerentot`, `inrerencat` and `inrerenpro`.
std::vector<Layout> profitabilityLayouts();

} // namespace nivar
