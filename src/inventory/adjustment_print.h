#pragma once

#include "core/lookup.h"
#include "inventory/adjustment_posting.h"
#include "output/layout.h"

namespace nivar {

/// One line of the adjustment under entry (`cur_detalles`): what the posting takes and what the grid and the print
/// show beside it.
struct AdjustmentEntryLine {
    AdjustmentLine line;
    QString cnommedida;
    QString ccodmovinv;
    QDate dfechamovi;
    QString ccodbodega, cdescbodega;
    /// Stock of the warehouse, product and lot before and after the adjustment.
    Decimal nexistante, nexistdesp;
    /// The product's cost before, and the unit cost after.
    Decimal nprecioant, npreciodes;
    /// Unit cost times quantity, and that plus the percentage.
    Decimal npreciotot, ntotalaju;
    /// The warehouse's account and cost centre.
    QString ccuentacon, ccodcentro;
    /// The observation when the line was saved.
    QString cdescripci;
    /// Filled only on lines loaded by the search.
    QString cllavedocu;
    QString cconseajus;
};

/// A posted adjustment, as the search loads it again.
struct LoadedAdjustment {
    EntryKey entry;
    StockDirection direction = StockDirection::Entry;
    /// Whether the first row's movement type was found, so that the direction follows it.
    bool directionKnown = false;
    QString ccodmovinv, ccodbodega, cdesbodega, cnumnoncre, cdescripci, cconseajus;
    std::vector<AdjustmentEntryLine> lines;
};

/// "Buscar Movimientos": one row per adjustment movement, each carrying its entry's type and number.
Lookup adjustmentLookup();
/// `cargar_busqueda`: the rows of that entry (type and number) of kind "AJ". Refuses when there are none.
LoadedAdjustment loadAdjustment(Session& session, const EntryKey& entry);

/// What a print of an adjustment takes from the form.
struct AdjustmentPrint {
    EntryKey entry;
    /// 1 "Detallado 1" (`inreajulot`), 2 "Detallado 2" (`inreajulot1`); 0, none chosen, prints nothing.
    int reportType = 0;
    /// The account shown in the form.
    QString vlcc_cctamovim;
    /// Where the cost of exits was edited ("Editar precio costo"): the lines on the screen, whose figures the print
    /// shows in place of the posted ones.
    std::optional<std::vector<AdjustmentEntryLine>> editedLines;
    /// Where the adjustment raised a debit note: the supplier's code and name.
    std::optional<std::pair<QString, QString>> supplier;
};

/// The report of an adjustment; nothing when there is nothing to print in silence. "Detallado 2" without rows
/// refuses with "No existen datos para imprimir".
std::optional<Report> adjustmentReport(Session& session, const AdjustmentPrint& print);
/// Prints the adjustment through the report dialog.
void imprimir(Session& session, const AdjustmentPrint& print);

std::vector<Layout> adjustmentLayouts();

} // namespace nivar
