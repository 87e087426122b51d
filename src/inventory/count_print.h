#pragma once

#include "inventory/count_entry.h"
#include "output/layout.h"
#include "output/report.h"
#include "output/workbook.h"

namespace nivar {

/// `vlcc_filtro`: the heading of the listings and of the count sheet workbook, its lines apart.
QStringList countHeading(const CountPrintRequest& request);

/// `cargar_datosreporte`: the sheet's stored lines again, one per location of each product, its description as
/// `clocalizac` (empty for a product without one).
Table countByLocation(Session& session, qint64 nconfisico, const QString& warehouse, CountSource source);

/// The "Libros vrs Físico" workbook (`met_exportarexcel`) of the rows to print.
Workbook booksAgainstCount(Session& session, const Table& rows);
/// The count sheet workbook (`met_generaexcel`), with the current stock in G and the count in H, or the count in G.
Workbook countSheetWorkbook(Session& session, const CountPrintRequest& request, const Table& rows, bool currentStock);

/// What `cmdImprimir` prints or writes; nothing when there is nothing to print in silence. The questions are asked
/// on the way, and the workbooks are shown or saved.
std::optional<Report> countReport(Session& session, const CountPrintRequest& request);
/// `cmdImprimir`: the report through the print dialog.
void printCount(Session& session, const CountPrintRequest& request);

/// `inrefisico` to `inrefisic7` (there is no `inrefisic4`): one layout whose columns follow the listing.
std::vector<Layout> countLayouts();

} // namespace nivar
