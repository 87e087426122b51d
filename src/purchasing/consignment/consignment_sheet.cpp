#include "purchasing/consignment/consignment_sheet.h"

#include "purchasing/consignment/consignment_quirks.h"

namespace nivar {

ConsignmentSheetColumns consignmentSheetColumns(Session& session) {
    ConsignmentSheetColumns columns;
    if (!session.catalogue.fnc_existeusp(consignmentSheetRoutine))
        return columns;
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

bool numeric(const Value& cell) {
    return cell.type() == Value::Type::Number || cell.type() == Value::Type::Integer;
}

} // namespace

std::vector<ConsignmentLine> consignmentSheetLines(const Sheet& sheet, const ConsignmentSheetColumns& columns) {
    const auto text = [&](int row, int column) {
        const Value& cell = sheet.cell(row, column);
        // A code typed as a number comes as one.
        return (numeric(cell) ? cell.number().toString(0) : cell.text()).trimmed();
    };
    std::vector<ConsignmentLine> lines;
    for (int row = 1; row <= sheet.rowCount(); ++row) {
        const Value& quantity = sheet.cell(row, columns.quantity);
        if (!numeric(quantity) || quantity.number() <= 0)
            continue;
        const Value& price = sheet.cell(row, columns.price);
        lines.push_back({.ncantidad = quantity.number(),
                         .cnumproduc = text(row, columns.product),
                         .npreciouni = numeric(price) ? price.number() : Decimal(),
                         .ccodbodega = text(row, columns.warehouse).rightJustified(4, '0')});
    }
    return lines;
}

} // namespace nivar
