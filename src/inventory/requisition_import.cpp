/*
 * Reads the rows of a workbook into requisition lines and later completes each line against the
 * lists of the requisition under entry. The reading takes names, codes, accounts and prices as the
 * sheet gives them and marks each line as imported. The completion then checks the codes, the
 * account and the quantity, and replaces the names, the warehouse's account and both prices. A
 * line therefore has to pass through the completion before its amounts can go into the books.
 */
#include "inventory/requisition_import.h"

#include "core/session_core.h"
#include "stock/costing.h"

namespace nivar {

/// Installations whose import leaves out the rows without a quantity.
NIVAR_QUIRK(importKeepsPositiveQuantities, "0053");

std::vector<RequisitionLine> importedLines(Session& session, const Sheet& sheet) {
    const bool positiveOnly = session.fnc_eselcliente(importKeepsPositiveQuantities);
    // Sheet columns count from 1, the fields of a read row from 0: this column 5 comes back below
    // as row.number(4).
    constexpr int quantityColumn = 5;
    // Every row is a line, a heading among them, save rows with no cell at all; where only quantities above zero are
    // kept, a row whose quantity is not one (a heading's) is passed over before it is read.
    const auto counts = [&](int row) {
        bool filled = false;
        for (int column = 1; column <= sheet.columnCount() && !filled; ++column)
            filled = !sheet.cell(row, column).isNull();
        // Where every quantity is kept, one filled cell is enough; a blank row is dropped in both
        // cases.
        if (!filled || !positiveOnly)
            return filled;
        const Value& quantity = sheet.cell(row, quantityColumn);
        // A numeric cell gives its number as it is; any other cell is parsed as text, so a
        // quantity typed as text still counts, while a heading's word yields no number and drops
        // the row.
        const std::optional<Decimal> number =
            quantity.type() == Value::Type::Number || quantity.type() == Value::Type::Integer
                ? std::optional(quantity.number())
                : Decimal::parse(quantity.text().trimmed());
        return number && *number > 0;
    };
    // The columns of `inmovinven`: quantities of numeric(15,4), costs of numeric(15,2).
    std::vector<RequisitionLine> lines;
    // The order of these columns fixes the indexes used below, so a column put in or taken out
    // shifts every later row.text and row.number.
    for (const SheetRow& row :
         readColumns(sheet,
                     {ImportColumn::text(1, 60), ImportColumn::text(2, 60), ImportColumn::text(3, 60),
                      ImportColumn::text(4, 60), ImportColumn::quantity(quantityColumn, 11, 4),
                      ImportColumn::number(6, 13, 2), ImportColumn::number(7, 13, 2), ImportColumn::code(8, 4),
                      ImportColumn::code(9, 15), ImportColumn::code(10, 4), ImportColumn::code(11, 4),
                      ImportColumn::text(12, 35), ImportColumn::number(13, 14, 4, true), ImportColumn::text(14, 35)},
                     counts)) {
        lines.push_back({.cdesbodega = row.text(0),
                         .cnomproduc = row.text(1),
                         .cdescgasto = row.text(2),
                         .cnomunidad = row.text(3),
                         .ncantidad = row.number(4),
                         .npreciouni = row.number(5),
                         .npreciotot = row.number(6),
                         .ccodbodega = row.text(7),
                         .cnumproduc = row.text(8),
                         .cconcgasto = row.text(9),
                         .cunimedida = row.text(10),
                         .ccuentacon = row.text(11),
                         .nexistenci = row.number(12),
                         .ccuentabod = row.text(13),
                         .imported = true});
    }
    return lines;
}

void completeImported(Session& session, RequisitionLine& line, const RequisitionImportLists& lists) {
    const auto refuseLine = [&line](bool refused, const QString& text) {
        refuseIf(refused, Message(text + "\n\nProducto " + line.cnumproduc + " " + line.cnomproduc, Icon::Warning));
    };
    // The refusal on the next line also guards the pointer, which is read again further down for
    // the name and the account.
    const Row* warehouse = lists.warehouses.find("ccodbodega", line.ccodbodega);
    refuseLine(!warehouse, "La bodega " + line.ccodbodega + " no es una de las bodegas de la requisición");
    const Row* expense = lists.concepts.find("cconcgasto", line.cconcgasto);
    refuseLine(!expense, "El tipo de gasto " + line.cconcgasto + " no es uno de los del centro de costo");
    if (lists.distributedAccounts) {
        refuseLine(!lists.distributedAccounts(line.cconcgasto).find("ccuentacon", line.ccuentacon),
                   "La cuenta contable del tipo de gasto es incorrecta");
    } else {
        // With a concept whose account is 5101, a line that names no account takes 5101, one that
        // names 5101 passes, and one that names 5102 is refused.
        const QString offered = expense->text("ccuentacon");
        refuseLine(!line.ccuentacon.isEmpty() && line.ccuentacon != offered,
                   "La cuenta contable del tipo de gasto es incorrecta");
        line.ccuentacon = offered;
    }
    refuseLine(line.ncantidad <= 0, "La cantidad solicitada debe ser mayor a cero");
    // The cost is that of the whole quantity, not of one unit, and a negative one means that none
    // was found. The quantity was checked first because it divides the cost below.
    const Decimal cost = getcosto(session, {.product = line.cnumproduc,
                                            .quantity = line.ncantidad,
                                            .warehouse = line.ccodbodega,
                                            .direction = StockDirection::Exit});
    refuseLine(cost < 0, requisitionCostUnknown.text);
    line.cdesbodega = warehouse->text("cdesbodega");
    line.cdescgasto = expense->text("cdescgasto");
    line.ccuentabod = warehouse->text("ccuentacon");
    // The total comes from the rounded unit price, not from the cost: a cost of 10.00 for 3 units
    // gives 3.33 each and a total of 9.99. The posting multiplies the same way, so the line and
    // its entry agree.
    line.npreciouni = (cost / line.ncantidad).rounded(2);
    line.npreciotot = (line.ncantidad * line.npreciouni).rounded(2);
    refuseLine(!lineAmount.holds(line.npreciotot), "El costo total de la línea excede el máximo permitido");
}

} // namespace nivar
