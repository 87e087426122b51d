#pragma once

#include "core/chosen.h"
#include "core/installations.h"

#include <QDate>

/// What the accountant asks of the tax-difference report: the period, the warehouse and the rate, and how the sales
/// tax is set against the purchases tax.
namespace nivar {

class Session;

/// "Tipo de reporte".
enum class TaxType { Summary = 1, Detailed };
/// "Ver".
enum class TaxSide { All = 1, Sales, Purchases };
/// "Documento": per document, or the fiscal grouping of sales, returns and purchases.
enum class TaxDocument { Normal = 1, Fiscal };
/// "Ordenado por".
enum class TaxOrder { Document = 1, Date, Client };
/// "Movimientos": which movement table the returns are read from.
enum class TaxMovements { Current = 1, History };

/// What the installation and its database change in the report, read once when the screen opens (`taxVariant`).
struct TaxVariant {
    /// The installations' report by class of warehouse, with its fiscal workbook.
    bool byClass = false;
    /// The workbook of the detailed per-document report.
    bool exports = false;
    /// Invoices with a backup copy are reported from the copy.
    bool backups = false;
    /// The supplier credit and debit notes may enter the per-document report.
    bool notes = false;
};

struct TaxOptions {
    QDate from;
    QDate to;
    /// A warehouse, or with `byClass` a class of warehouses; blank for all.
    Chosen warehouse;
    /// The rate in whole percent with two decimals ("13.00"); blank for all.
    Chosen rate;
    TaxType type = TaxType::Summary;
    TaxSide side = TaxSide::All;
    TaxDocument document = TaxDocument::Normal;
    TaxOrder order = TaxOrder::Document;
    TaxMovements movements = TaxMovements::Current;
    /// "Ver devoluciones".
    bool returns = false;
    /// "Totales proveedor".
    bool supplierTotals = false;
    /// "Exportar a Excel" of the report by class: the fiscal workbook in place of the print.
    bool fiscalWorkbook = false;
    /// "Exportar a Excel" of the detailed per-document report.
    bool documentWorkbook = false;
    /// Whether one of the two is written in place of the print, as the boxes and the mode say.
    bool workbook = false;
    TaxVariant variant;
};

/// The tax report's variant at the session's installation, with the tables and routines of its database.
TaxVariant taxVariant(Session& session);

/// The installation whose per-document report may carry the supplier notes, with its own workbook.
NIVAR_QUIRK(taxSupplierNotes, "0336");
/// Installations whose report names a class of warehouses, where the database has its list.
NIVAR_QUIRK(taxByWarehouseClass, "0306", "0163");
/// The installation whose fiscal purchases count their gross amount without discount.
NIVAR_QUIRK(taxGrossPurchases, "0011");
/// The installation whose fiscal purchases come from the purchase entries of stock, taxed at the product's rate.
NIVAR_QUIRK(taxPurchasesFromStock, "0232");

} // namespace nivar
