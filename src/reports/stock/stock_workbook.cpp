/*
 * Writes the detailed stock rows to a workbook: a title block, then one block per warehouse with
 * its headings, lines and total, and hands the workbook over for delivery. The installation's
 * variant decides early which columns exist, and the position of the total labels follows from
 * that choice. The work is done on a sorted copy of the report's rows, to which the unit names are
 * added before the writer reads them.
 */
#include "reports/stock/stock_workbook.h"

#include "core/reports.h"
#include "core/session.h"
#include "reports/kit/sheet_writer.h"
#include "reports/stock/stock_report.h"

namespace nivar {
namespace {

/// Whether the row counts in the totals: with physical locations, only the first of a stock row's locations.
bool counted(const Row& row) {
    // A stock row comes once per physical location: 10 units at 5 in three locations show 50 on
    // three lines but add 50, not 150, to the total. Rows without nprimera all count.
    return !row.has("nprimera") || row.integer("nprimera") == 1;
}

SheetColumn plainAmount(const QString& heading, const QString& column) {
    return {heading, [column](const Row& row) { return Value(row.number(column)); }, CellFormat::Amount};
}

/// The columns of every variant, in order: those that the variant does not write are left out. `physical` where the
/// installation with sale dates lists the physical locations for the count.
std::vector<SheetColumn> columnsOf(const StockVariant& variant, bool physical) {
    const auto value = [](const Row& row) { return row.number("nexistenci") * row.number("npreciouni"); };
    SheetColumn total = amountColumn("Monto total", value);
    total.totalled = [value](const Row& row) { return counted(row) ? value(row) : Decimal(); };
    SheetColumn cost{"Costo unitario", [](const Row& row) { return Value(row.number("npreciouni")); },
                     CellFormat::Text};
    // With this format a difference of 0 comes out as a blank cell.
    SheetColumn days = SheetColumn{"Diferencia de días", [](const Row& row) { return Value(row.integer("difdias")); },
                                   CellFormat::None}
                           .formatted("#######");
    // The last purchase and sale as dates, centred; blank without one.
    const auto saleDate = [&variant](const QString& heading, const QString& column) {
        return dateColumn(heading, column).aligned(CellStyle::Align::Center).when(variant.saleDates);
    };
    // A column left out moves the later ones to the left: "Monto total" is the sixth column, or
    // the seventh with the unit name. The column chosen for the total labels depends on this
    // order.
    return {textColumn("Codigo", "cnumproduc"),
            textColumn("Producto", "cnomproduc"),
            textColumn("Unidad de Medida", "nombmedida").when(variant.unitName),
            std::move(cost),
            textColumn("Localización por bodega", "clocalizac"),
            plainAmount("Existencia", "nexistenci"),
            std::move(total),
            {"Reordenar", [](const Row& row) { return Value(row.number("reorder").isZero() ? "No" : "Si"); },
             CellFormat::None},
            saleDate("Fecha última compra", "dfecultent"),
            saleDate("Fecha última venta", "dfecultsal"),
            std::move(days).when(variant.saleDates),
            textColumn("Ubicación toma física", "cdescripci").when(physical)};
}

/// Each row's unit name: that of the first unit of the row's short name, empty when there is none.
void addUnitNames(Session& session, Table& rows) {
    // The query's order settles duplicates: try_emplace keeps the first name for a short name and
    // ignores later ones. Both sides are trimmed, so padding does not hide a match.
    std::map<QString, QString> names;
    for (const Row& unit : session.db.query("select cnombcorto, cnomunidad from inunidades order by cunimedida"))
        names.try_emplace(unit.text("cnombcorto").trimmed(), unit.text("cnomunidad").trimmed());
    rows.compute("nombmedida", [&](const Row& row) {
        const auto found = names.find(row.text("cnombcorto").trimmed());
        return Value(found == names.end() ? QString() : found->second);
    });
}

/// The company, who prepared it and when, the stock's date and the title.
void titleBlock(Session& session, Worksheet& sheet, const Report& report) {
    const auto put = [&](int row, int column, const Value& value, int size) {
        sheet.write(row, column, value);
        sheet.font({row, column}, {}, size, true);
    };
    put(1, 1, session.values().vpbc_nomempresa.trimmed(), 14);
    sheet.restyle({1, 1}, [](CellStyle& style) { style.colour = sheetBlue; });
    put(2, 5, "Preparado por: ", 8);
    put(2, 6, session.vpbc_nomusuario, 8);
    put(3, 5, "Fecha: ", 12);
    put(3, 6, session.clock().date(), 12);
    sheet.numberFormat({3, 6}, dateFormat);
    // The first row's closing date stands for the whole report, so the report must have at least
    // one row.
    put(7, 1, "al :" + report.rows.front().dateTime("dfeccierre").date().toString("dd/MM/yyyy"), 12);
    put(9, 3, "Existencias del Inventario", 14);
}

} // namespace

StockVariant stockVariant(Session& session) {
    return {.unitName = session.startsAs(stockByBudget), .saleDates = session.startsAs(stockWithDates)};
}

bool stockWorkbook(Session& session, const Report& report, const StockOptions& options) {
    const StockVariant variant = stockVariant(session);
    // Both are needed: the installation with dates, and rows that carry cdescripci.
    const bool physical = variant.saleDates && report.rows.has("cdescripci");
    session.user.notice("Exportando el reporte a Excel\nUn momento por favor...");
    Workbook workbook;
    Worksheet& sheet = workbook.sheet();
    titleBlock(session, sheet, report);
    // One block per warehouse, its rows in the order chosen.
    Table rows = report.rows.sorted({"ccodbodega"});
    if (variant.unitName)
        addUnitNames(session, rows);
    // The labels go in the column of "Existencia", just left of "Monto total": the sixth with the
    // unit name, else the fifth.
    const int labelColumn = variant.unitName ? 6 : 5;
    // The grand total gets its label when the chosen warehouse is the first one of the options;
    // otherwise the label is empty.
    const bool everyWarehouse = options.warehouse.trimmed() == options.firstWarehouse.trimmed();
    // The 11 for the fit matches the seven common columns, the three of the sale dates and the
    // physical location.
    SheetShape shape{.columns = columnsOf(variant, physical),
                     .heading = false,
                     .groups = {{.by = {"ccodbodega"},
                                 .opening =
                                     [](SheetWriter& writer, const Row& row) {
                                         writer.cell(writer.row(), 1, "Bodega", CellFormat::None, true);
                                         writer.cell(writer.row(), 2,
                                                     row.text("ccodbodega").trimmed() + "  " +
                                                         row.text("cdesbodega").trimmed(),
                                                     CellFormat::Text);
                                         writer.skip(1);
                                     },
                                 .subtotal = "Monto Total de Productos en Bodega",
                                 .subtotalColumn = labelColumn,
                                 .subtotalGap = 1,
                                 .gap = 1,
                                 .headings = true}},
                     .total = everyWarehouse ? "Monto Total de Productos en las Bodegas" : QString(),
                     .totalColumn = labelColumn,
                     .totalGap = 2,
                     .fitTo = physical ? 11 : 8,
                     .widths = {{1, 17}}};
    // The blocks begin at row 12, below the title on row 9. The shape is moved into the writer, so
    // it must not be read afterwards.
    SheetWriter(sheet, std::move(shape), 12).write(rows);
    session.user.notice({});
    // A path is passed only when the cloud option is on.
    return deliverWorkbook(session, workbook, "ExistenciasExcel",
                           options.cloud ? std::optional<QString>(options.path) : std::nullopt);
}

} // namespace nivar
