/*
 * Turns an imported sheet into consignment lines in two steps. The database's routine, where there
 * is one, says which column holds which value, and those positions then drive the reading of the
 * rows. A filter settles which rows count as lines, and a total too large for its column stops the
 * whole import.
 */
#include "purchasing/consignment/consignment_sheet.h"

#include "core/session_core.h"
#include "purchasing/consignment/consignment_quirks.h"

namespace nivar {

ConsignmentSheetColumns consignmentSheetColumns(Session& session) {
    ConsignmentSheetColumns columns;
    if (!session.catalogue.fnc_existeusp(consignmentSheetRoutine))
        return columns;
    // Names are compared trimmed and in lower case. An unknown name is ignored, and a value that
    // the routine does not name keeps its usual position.
    for (const Row& row : session.db.orSay(stop("{error}")).call(consignmentSheetRoutine)) {
        const int position = int(row.integer("ncolumna"));
        const QString name = row.text("ccolumna").trimmed().toLower();
        if (name == u"cnumproduc")
            columns.product = position;
        else if (name == u"ccodbodega")
            columns.warehouse = position;
        else if (name == u"ncantidad")
            columns.quantity = position;
        else if (name == u"npreciouni")
            columns.price = position;
    }
    return columns;
}

namespace {

/// What `cpdeconsig` holds: a quantity of numeric(15,4), a unit price and a line total of numeric(15,2).
constexpr int quantityDigits = 11, quantityDecimals = 4, amountDigits = 13;

// A number is never blank, not even 0; a text of spaces is.
bool blank(const Value& cell) {
    return cell.isNull() || (cell.type() == Value::Type::Text && cell.text().trimmed().isEmpty());
}

bool numeric(const Value& cell) {
    return cell.type() == Value::Type::Number || cell.type() == Value::Type::Integer;
}

} // namespace

std::vector<ConsignmentLine> consignmentSheetLines(const Sheet& sheet, const ConsignmentSheetColumns& columns) {
    // Passed over: rows without a product or a quantity, rows of a quantity of zero, and a first row of headings.
    const auto counts = [&](int row) {
        const Value& quantity = sheet.cell(row, columns.quantity);
        if (blank(sheet.cell(row, columns.product)) || blank(quantity) ||
            (numeric(quantity) && quantity.number().isZero()))
            return false;
        // Only row 1 can be headings: there "Cantidad" does not parse and is passed over, while a
        // text "12" counts. The same word in row 5 counts as a line and is left for readColumns to
        // judge.
        return row > 1 || numeric(quantity) || Decimal::parse(quantity.text().trimmed());
    };
    std::vector<ConsignmentLine> lines;
    for (const SheetRow& row :
         readColumns(sheet,
                     {ImportColumn::code(columns.product, 15, false), ImportColumn::code(columns.warehouse, 4),
                      ImportColumn::quantity(columns.quantity, quantityDigits, quantityDecimals),
                      ImportColumn::number(columns.price, amountDigits, 2)},
                     counts)) {
        // Both factors can fit their columns and the total still not: 20,000,000,000 units at
        // 1,000 give 20,000,000,000,000, which has 14 integer digits against the 13 allowed.
        refuseIf(!lineAmount.holds(row.number(2) * row.number(3)),
                 stop("La fila " + QString::number(row.row) + " da un total de más de " +
                      QString::number(amountDigits) + " cifras enteras."));
        // The indexes follow the order of the import columns listed above, not the sheet's
        // positions.
        lines.push_back({.ncantidad = row.number(2),
                         .cnumproduc = row.text(0),
                         .npreciouni = row.number(3),
                         .ccodbodega = row.text(1)});
    }
    return lines;
}

} // namespace nivar
