#pragma once

#include "base/table.h"
#include "inventory/requisition_posting.h"
#include "output/sheet_reader.h"

#include <functional>

namespace nivar {

/// The lines of a workbook, one per row, cell A into the first column of a line and so on; for the installations
/// that ask, rows whose quantity is not above zero (a heading row among them) are left out.
std::vector<RequisitionLine> importedLines(Session& session, const Sheet& sheet);

/// The lists of the requisition under entry that an imported line must keep to.
struct RequisitionImportLists {
    /// The requisition's warehouses: cdesbodega, ccodbodega, ccuentacon.
    const Table& warehouses;
    /// The centre's concepts: cdescgasto, cconcgasto, ccuentacon.
    const Table& concepts;
    /// Under the distribution by department, the accounts that a concept offers (cdescripci, ccodgasto,
    /// ccuentacon), one of which the line must name; without it the line takes its concept's own account.
    std::function<const Table&(const QString& code)> distributedAccounts;
};

/// "No fue posible obtener el precio de costo.": the costing service gave no cost for a line, typed or imported.
inline const Message requisitionCostUnknown("No fue posible obtener el precio de costo.", Icon::Warning);

/// Completes an imported line and checks it as a typed line is checked: its warehouse and concept among the lists,
/// its account the concept's, a quantity above zero, and a cost that the costing service gives and the line's total
/// holds. It takes the warehouse's name and account, the concept's name and the present cost. A line that fails is
/// refused with its product.
void completeImported(Session& session, RequisitionLine& line, const RequisitionImportLists& lists);

} // namespace nivar
