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

/// The lines of a sheet, one per row whose quantity is a number above zero, so that a heading row is passed over:
/// product, warehouse, quantity and unit price. The form fills in and checks the rest.
std::vector<ConsignmentLine> consignmentSheetLines(const Sheet& sheet, const ConsignmentSheetColumns& columns = {});

} // namespace nivar
