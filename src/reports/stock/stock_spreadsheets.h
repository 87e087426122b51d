#pragma once

#include "reports/kit/spreadsheet_report.h"

/// The layouts of the spreadsheet reports of the stock: the purchase analysis in units and the four price-list
/// formats. Each marks the rows as its workbook shows them, in the caller's table.
namespace nivar {

/// What the purchase analysis reads besides its rows: the filter, the months analysed and the layout switch ("X"
/// standard; "N" and "S" the special layouts of its installation), with the month that their labels count back from.
struct PurchaseAnalysisValues {
    QString filter;
    int months = 1;
    QString layout = "X";
    QDate referenceMonth;
};
SpreadsheetLayout purchaseAnalysisLayout(Session& session, Table& rows, const PurchaseAnalysisValues& values);

/// What a price list's workbook reads besides its rows: the five heading lines, the product's extra columns that the
/// option switches ask for ("SNS", at its installation) and whether a warehouse was chosen.
struct PriceListValues {
    int format = 1;
    QStringList heading;
    std::optional<QString> specifications;
    bool warehouseChosen = false;
};
SpreadsheetLayout priceListLayout(Session& session, Table& rows, const PriceListValues& values);

} // namespace nivar
