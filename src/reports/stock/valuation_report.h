#pragma once

#include "output/report.h"
#include "output/workbook.h"
#include "reports/stock/stock_options.h"

/// The valuation of the stock on hand: each stock row with stock, at the unit cost that its product's valuation
/// method gives for its quantity; and the rotation of the closed periods: each product's stock at the start and the
/// end of a range, its net sales in it and the days of sales its stock covers, or its turnover.
namespace nivar {

class Session;

/// "Orden del reporte" of the valuation, by the column it sorts.
enum class ValuationOrder { ProductCode = 1, ProductName = 2, Location = 10 };

struct ValuationOptions {
    /// "Bodega", with its name for the heading; "Todas las bodegas." reports every warehouse the list offers.
    Chosen warehouse;
    bool allWarehouses = false;
    /// "Tipo de producto": empty for every one.
    Chosen category;
    QString location = allLocations;
    /// "Rango de nombres, desde la letra" and "Id Productos, desde": the letters stay typed while unticked and
    /// unticking empties the codes; both ranges are checked, ticked or not.
    bool letters = false;
    QString firstLetter;
    QString lastLetter;
    bool products = false;
    QString firstProduct;
    QString lastProduct;
    /// "Código presupuestario" where the installation by budget code shows it, with the code chosen.
    bool budgetFilter = false;
    QString budget;
    ValuationOrder order = ValuationOrder::ProductCode;
};

/// The stock rows with stock of the products that keep it, each priced by `getcosto` without changing anything: a
/// row that cannot be costed at 0. Refuses reversed ranges.
Report valuationReport(Session& session, const ValuationOptions& options);

/// "Orden del reporte" of the rotation.
enum class RotationOrder { ProductCode = 1, ProductName = 2 };

struct RotationOptions {
    QDate from;
    QDate to;
    Chosen category;
    Chosen warehouse;
    /// "Rango  productos", with the first and last code.
    std::optional<std::pair<QString, QString>> products;
    RotationOrder order = RotationOrder::ProductCode;
    /// "Calcula inventario basado en movimientos": days of stock; else the turnover of the average stock.
    bool daysOfStock = true;
    /// "Exporta a excel", with the file chosen.
    bool workbook = false;
    QString path;
};

/// Every product that keeps stock with its stock at both ends of the range and its net sales, read from the closed
/// periods alone: a range without archived movements or invoices is refused.
Report rotationReport(Session& session, const RotationOptions& options);
/// The workbook of the rotation's rows: the heading, a row per product and the totals of the four figures.
Workbook rotationWorkbook(Session& session, const Report& report);

} // namespace nivar
