#pragma once

#include "base/table.h"
#include "core/chosen.h"
#include "output/workbook.h"

/// The purchase analysis in units: one row per product with its costs, its average sale price and margin, the average
/// units sold a month, its stock, what open purchase orders bring, its last purchase and the units sold in each of
/// the last months, over open and closed periods alike.
namespace nivar {

class Session;

struct PurchaseAnalysisOptions {
    Chosen category;
    Chosen supplier;
    Chosen seller;
    /// "Rango de Productos", with the first and last code.
    bool products = false;
    QString firstProduct;
    QString lastProduct;
    /// The client or associate, as the form found it, and the name shown beside it.
    QString client;
    QString clientName;
    /// "Número de Meses para realizar el análisis:", 1 to 99.
    int months = 1;
    /// "Migrar a Excel sin Formato".
    bool plain = false;
};

/// The rows of `curreanacom`, with the filter's words. Refuses a product range that ends before it starts.
struct PurchaseAnalysis {
    Table rows;
    QString filter;
};
PurchaseAnalysis purchaseAnalysis(Session& session, const PurchaseAnalysisOptions& options);

/// The plain copy of the rows: their names over them, without formats, title or totals.
Workbook purchaseAnalysisCopy(Session& session, const Table& rows);

} // namespace nivar
