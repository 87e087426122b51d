#pragma once

#include "core/form_rights.h"
#include "output/sheet_reader.h"

#include <map>
#include <set>

namespace nivar {

class Session;

/// How a workbook of counts is laid out, from column A on.
enum class CountImportLayout {
    /// A the product, B the counted quantity, C the lot.
    Standard,
    /// The count sheet that the program exports where products have locations: A the product, C the lot, and the
    /// counted quantity in G, or in H when the headings hold the current stock ("Existencia actual") in G.
    Location,
};

/// A product and lot of the sheet: the code left-padded with zeros to 15, the lot trimmed.
using CountedPlace = std::pair<QString, QString>;

/// The counted quantities of a workbook for the products and lots of the count that are on it, by product and lot.
/// Rows whose product and lot are not among them (headings and totals among those) and rows whose quantity is blank
/// or zero are passed over; the others add up. A code or lot longer than its column, or a quantity that is negative,
/// not a number or wider than its column, refuses the whole workbook with its row and column.
std::map<CountedPlace, Decimal> countedQuantities(const Sheet& sheet, CountImportLayout layout,
                                                  const std::set<CountedPlace>& onSheet);
/// The column of the counted quantity: 2 for the standard layout; for the location layout 8 when a heading holds
/// "Existencia actual", else 7.
int countedColumn(const Sheet& sheet, CountImportLayout layout);

/// Writes the counted quantities into the stored lines of a pending sheet, all or none, in one transaction under the
/// header's lock; a product and lot that the sheet lacks changes nothing. A sheet processed or deleted meanwhile is
/// refused and nothing is written. The form's right (`right`, to modify the sheet) is read again first, inside the
/// transaction (`requirePostingRight`). Answers the quantities, which the screen then shows on its lines.
std::map<CountedPlace, Decimal> importCounts(Session& session, qint64 nconfisico, const Sheet& sheet,
                                             CountImportLayout layout, const std::optional<PostingRight>& right = {});

} // namespace nivar
