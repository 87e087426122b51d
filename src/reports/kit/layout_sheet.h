#pragma once

#include "output/layout.h"
#include "reports/kit/sheet_writer.h"

namespace nivar {

/// A report's default workbook: the rows as its layout reads them and the shape that writes them.
struct LayoutSheet {
    SheetShape shape;
    Table rows;
};

/// The columns that the layout shows for the report, in its order, each cell as the layout reads it: a date column
/// in date cells, a number column in amount cells, summed where the layout totals it, under the layout's total label
/// when any column is totalled.
///
///     LayoutSheet sheet = layoutSheet(salesLayout, report);
///     SheetWriter(workbook.sheet(), std::move(sheet.shape)).write(sheet.rows);
LayoutSheet layoutSheet(const Layout& layout, const Report& report);

} // namespace nivar
