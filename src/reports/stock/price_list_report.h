#pragma once

#include "core/installations.h"
#include "output/report.h"
#include "reports/stock/stock_options.h"

/// The price lists: each product with its cost, its price on each chosen list, its margins, tax and stock, printed
/// or as one of four workbook formats.
namespace nivar {

class Session;

/// A price list of the grid, and whether it is ticked.
struct TickedPriceList {
    QString code;
    QString name;
    bool ticked = true;
};

/// "Orden del reporte", by the position it names: the code, the name, or the list.
enum class PriceOrder { ProductCode = 1, ProductName = 2, List = 16 };

struct PriceListOptions {
    std::vector<TickedPriceList> lists;
    Chosen category;
    Chosen warehouse;
    Chosen supplier;
    /// "Rango de nombres, desde la letra" and "Id Productos, desde": the letters stay typed while unticked and
    /// unticking empties the codes; both ranges are checked, ticked or not.
    bool letters = false;
    QString firstLetter;
    QString lastLetter;
    bool products = false;
    QString firstProduct;
    QString lastProduct;
    /// "Mostrar existencias:", with its operator and amount.
    bool stockFilter = false;
    StockComparison comparison = StockComparison::AtLeast;
    Decimal amount;
    PriceOrder order = PriceOrder::ProductCode;
    /// "Formato:" 1 to 4; 0 when an option switch cleared it.
    int format = 1;
    /// "Emitir costo y utilidad del producto", for the printed layouts.
    bool costAndProfit = true;
    /// The option switches: "Especificación 1" to "3", "Marca del Producto" and "Modelo del Producto".
    bool specification1 = false;
    bool specification2 = false;
    bool specification3 = false;
    bool brand = false;
    bool model = false;
    /// "Emite productos que permitan ventas" and "Mostrar código CABYS", where the installation shows them.
    bool saleAllowed = false;
    bool cabys = false;
    /// The answer to "Desea generar los datos en una hoja de cálculo?".
    bool workbook = false;
};

/// The installation with format 4, its option switches, the products that may be sold and the CABYS codes.
NIVAR_QUIRK(priceListsByStatus, "0336");
/// The installation whose specifications go into the list and whose first format takes the first list alone.
NIVAR_QUIRK(priceListsWithSpecifications, "0045");
/// The installation whose stock column sums the chosen warehouse alone.
NIVAR_QUIRK(priceListsWarehouseStock, "0121");

/// Whether an option switch is on that the installation counts: every one of them at the installation with format 4,
/// the specifications and the brand elsewhere.
bool optionSwitchOn(Session& session, const PriceListOptions& options);

/// The rows of the format and output, with the lists' prices as columns built from their rows, and the heading
/// lines. Refuses reversed ranges, no list, a printed format 4 and an empty result.
Report priceListReport(Session& session, const PriceListOptions& options);

/// Writes the format's workbook over the report's rows where the user chooses; none without a format.
void priceListWorkbook(Session& session, Report report, const PriceListOptions& options);

} // namespace nivar
