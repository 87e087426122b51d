#pragma once

#include "core/chosen.h"
#include "core/installations.h"

#include <QDate>
#include <optional>
#include <vector>

/// What the storekeeper asks of the inventory movements report: the period, the filters and the output.
namespace nivar {

/// "Movimientos".
enum class MovementDirection { Entries = 1, Exits, Transfers, All };
/// "Tipo de Reporte".
enum class MovementsType { Detailed = 1, Summary1, Summary2, Detailed2 };
/// "Orden del reporte": each entry sorts by what it names.
enum class MovementsOrder {
    ProductCode = 1,
    MovementDate = 6,
    ProductName = 21,
    DocumentKind = 3,
    MovementType = 2,
    DocumentKey = 20
};

using CodeRange = std::optional<std::pair<QString, QString>>;

struct MovementsOptions {
    QDate from;
    QDate to;
    MovementDirection direction = MovementDirection::All;
    /// "Origen del Movimiento" (`ctipodocum`) and "Tipo de Movimiento" (`ccodmovinv`); blank for all.
    QString kind;
    QString movementType;
    Chosen category;
    /// "Rango  productos" ticked, with the first and last code, 15 characters each.
    CodeRange products;
    Chosen warehouse;
    /// "Rango  documentos" ticked, with the first and last key, compared whole.
    CodeRange keys;
    /// "Un proveedor" ticked, with its code and name.
    std::optional<Chosen> supplier;
    /// "Solo movimientos bodega destino".
    bool destinationOnly = false;
    /// "Productos consignados", and the client typed with the name found for it.
    bool consigned = false;
    QString client;
    QString clientName;
    MovementsType type = MovementsType::Detailed;
    MovementsOrder order = MovementsOrder::ProductCode;
    /// "Mostrar Número de Factura".
    bool invoiceNumbers = false;
    /// "Exportar Datos a Excel", with its folder and name ("Ruta y Nombre").
    bool workbook = false;
    QString path;
    /// "Formato de Análitico Contable".
    bool analytic = false;
    /// "Filtrar por código presupuestario" and "Filtrar por servicio", where the installation shows them.
    std::optional<Chosen> budget;
    std::optional<Chosen> service;
    /// The services that the user may report on, as last read when "Filtrar por servicio" was ticked.
    std::vector<Chosen> services;
    /// Whether the product codes are open: they open with "Rango  productos" ticked, and close whenever the filters
    /// are greyed or given back, until the box is clicked again.
    bool productBoxes = false;
};

/// The installation with freight on its movement lines and its own layouts and workbooks.
NIVAR_QUIRK(movementsWithFreight, "0004");
/// The installation whose report reads the requisitions' requests, filters by budget code and service, and offers
/// only the user's warehouses.
NIVAR_QUIRK(movementsByService, "E039");
/// The installation whose report begins with the supplier of the product.
NIVAR_QUIRK(movementsWithSupplier, "0045");
/// The installation whose adjustments show the consecutive typed in place of their key.
NIVAR_QUIRK(adjustmentConsecutive, "E048");
/// Installations with the layout of four decimals.
NIVAR_QUIRK(movementsFourDecimals, "0008", "0232");

} // namespace nivar
