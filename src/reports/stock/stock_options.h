#pragma once

#include "base/decimal.h"
#include "core/chosen.h"
#include "core/installations.h"

#include <QDateTime>
#include <optional>

/// What the storekeeper asks of the stock report: the filters, current stock or a closing, the kind and its order,
/// and whether the rows go to a workbook.
namespace nivar {

class Session;

/// "Tipo de reporte".
enum class StockKind { Detailed = 1, Summary };
/// The operator of "Existencia".
enum class StockComparison { AtLeast = 1, AtMost, Equal };
/// "Punto reorden".
enum class ReorderPoint { All = 1, BelowMinimum, InExcess };
/// "Ordenar por": the detailed kind's three keys, and the summary's two groupings.
enum class StockOrder { ProductName = 1, ProductCode, Location, ByWarehouse = 11, ByCategory };

/// The entry of the location lists that filters nothing.
inline const QString allLocations = "Todas";

struct StockOptions {
    /// "Bodega": a code, or empty for "TODAS"; `firstWarehouse` is the code of the list's first entry.
    QString warehouse;
    QString firstWarehouse;
    /// "Tipo producto" and "Lista de precios": empty for all.
    QString category;
    QString priceList;
    /// "Localización por bodega:" and "Localización por producto:", `allLocations` for no filter.
    QString location = allLocations;
    QString productLocation = allLocations;
    /// "Un proveedor" ticked, with the code typed (empty selects the products without a supplier).
    std::optional<Chosen> supplier;
    /// "Existencia" ticked, with its operator and amount.
    bool stockFilter = false;
    StockComparison comparison = StockComparison::AtLeast;
    Decimal amount;
    ReorderPoint reorder = ReorderPoint::All;
    /// "Mostrar solo productos vencidos".
    bool expiredOnly = false;
    /// "Utilizar datos al cierre", with the closing chosen in the lookup.
    bool atClosing = false;
    QDateTime closing;
    StockKind kind = StockKind::Detailed;
    StockOrder order = StockOrder::ProductName;
    /// "Ordenar de forma descendente": the last key only.
    bool descending = false;
    /// "Mostrar costo".
    bool showCost = true;
    /// "Reporte columnar de bodegas a Excel", and where a cloud installation saves it ("Ruta y Nombre").
    bool workbook = false;
    QString path;
    /// Whether the installation saves its workbooks where "Ruta y Nombre" says, in place of showing them.
    bool cloud = false;
    /// "Filtrar por código presupuestario" with its code, and "Todos los códigos presupuestarios".
    bool budgetFilter = false;
    QString budget;
    bool allBudgets = false;
    /// "Emite localizaciones para toma fisica", with the location id chosen (blank for all of them).
    bool physical = false;
    QString physicalLocation;
};

/// What the installation changes in the workbook's columns, which the columns take at once (`stockVariant`).
struct StockVariant {
    /// `stockByBudget`: "Unidad de Medida", the unit's name, after the product.
    bool unitName = false;
    /// `stockWithDates`: the last purchase and sale and the days since it, after "Reordenar"; and the physical
    /// location for the count when the report lists them.
    bool saleDates = false;
};

/// The stock report's variant at the session's installation.
StockVariant stockVariant(Session& session);

/// The installation that reports per user and budget code, its units and costs from its stored procedures.
NIVAR_QUIRK(stockByBudget, "E039");
/// The installation with physical locations, last purchase and sale dates and its own workbook.
NIVAR_QUIRK(stockWithDates, "0381");
/// The installation whose detailed report offers the sale prices of a price list.
NIVAR_QUIRK(stockPriceLists, "0114");
/// Installations that keep a negative amount typed in "Existencia".
NIVAR_QUIRK(stockNegativeAmounts, "0143", "0171", "0355");
/// The installation whose locations are numbers, ordered by warehouse name.
NIVAR_QUIRK(stockNumberedLocations, "1530");
/// The installation that reports active products only.
NIVAR_QUIRK(stockActiveOnly, "E017");
/// The installation whose layouts print its own mark (`vlcc_zimpar`).
NIVAR_QUIRK(stockLayoutMark, "0049");
/// The installation whose summary adds up by code and name, with its own layout.
NIVAR_QUIRK(stockSummaryByCode, "0232");
/// The installation whose detailed report prints its own layout.
NIVAR_QUIRK(stockOwnLayout, "E048");

} // namespace nivar
