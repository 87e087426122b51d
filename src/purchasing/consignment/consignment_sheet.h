#pragma once

#include "output/sheet_reader.h"
#include "purchasing/consignment/consignment_posting.h"

namespace nivar {

/// Where a consignment sheet keeps its four values, counted from 1.
struct ConsignmentSheetColumns {
    int product = 1;
    int warehouse = 2;
    int quantity = 3;
    int price = 4;
};

/// The order of the columns as the database's routine gives it, for the installations whose sheets follow it; the
/// usual order where it answers none.
ConsignmentSheetColumns consignmentSheetColumns(Session& session);

/// The lines of a sheet, product, warehouse, quantity and unit price, one per row that has a product and a quantity
/// other than zero; a first row whose quantity is a text (its headings) is passed over. The whole sheet is read
/// first: a cell of a line that does not read as its column, a negative quantity or price, and a line whose total
/// does not fit its column refuse it, naming the row. The form fills in and checks the rest.
std::vector<ConsignmentLine> consignmentSheetLines(const Sheet& sheet, const ConsignmentSheetColumns& columns = {});

} // namespace nivar
