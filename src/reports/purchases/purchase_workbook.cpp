#include "reports/purchases/purchase_workbook.h"

#include "core/session.h"
#include "reports/kit/sheet_writer.h"

namespace nivar {
namespace {

constexpr unsigned blue = 0x0000FF;

/// A line of a sheet's title block.
struct TitleLine {
    int row;
    int column;
    std::function<QString(const Session&)> text;
    int size = 10;
    bool bold = true;
    bool blue = false;
};

/// A workbook of the report: the layouts it writes, its title block, the row of its headings, the columns by which
/// its rows are gathered first (each run then in the table's own order), and the shape of its rows.
struct PurchaseSheet {
    QStringList layouts;
    std::vector<TitleLine> titles;
    int headingRow;
    QStringList gatheredBy;
    std::function<SheetShape()> shape;
    /// Whether its headings are blue.
    bool blueHeadings = false;
    /// The rows it writes, where it leaves some out.
    std::function<bool(const Row&)> keeps;
};

void style(Worksheet& sheet, const CellRange& range, int size, bool bold, bool isBlue) {
    sheet.restyle(range, [&](CellStyle& cell) {
        cell.size = size;
        cell.bold = bold;
        if (isBlue)
            cell.colour = blue;
    });
}

/// The column's text as stored, untrimmed.
SheetColumn storedText(const QString& heading, const QString& column) {
    return {heading, [column](const Row& row) { return Value(row[column].text()); }, CellFormat::Text};
}

/// A number in the general format, without sums of its own.
SheetColumn plainNumber(const QString& heading, const QString& column) {
    return {heading, [column](const Row& row) { return Value(row.number(column)); }, CellFormat::None};
}

Decimal costOf(const Row& row) {
    return row.number("npreciouni") * row.number("ncantidad");
}

QString company(const Session& session) {
    return session.values().vpbc_nomempresa.trimmed();
}

QString preparedBy(const Session& session) {
    return "Preparado por: " + session.vpbc_nomusuario;
}

/// The amount written in the amount format and bold.
void boldAmount(Worksheet& sheet, int row, int column, const Decimal& amount) {
    sheet.numberFormat({row, column}, amountFormat);
    sheet.write(row, column, Value(amount));
    sheet.bold({row, column});
}

/// Balances by supplier: the supplier's line, its documents, a subtotal summing them by formula; the general total as
/// values.
SheetShape balancesShape() {
    return {.columns = {textColumn(" Documento ", "cnumdocume"),
                        {" Estado ", [](const Row& row) { return Value(row.text("cstatdocum").trimmed().toUpper()); },
                         CellFormat::None},
                        plainNumber(" Monto        ", "nmontotota"),
                        plainNumber("    Saldo     ", "nsaldodocu"),
                        dateColumn("Inicio", "dfechainic"),
                        dateColumn("Cancelacion", "dfechafina"),
                        dateColumn("Fec Ultimo Pago", "dfechaulti"),
                        dateColumn("Fec Prox Pago", "dfechapago"),
                        {"Asiento #",
                         [](const Row& row) {
                             return Value(row.text("ctipasient").trimmed() + "-" + row.text("cnumasient").trimmed());
                         },
                         CellFormat::None}},
            .groups = {{.by = {"ccodprovee", "ccompania"},
                        .opening =
                            [](SheetWriter& writer, const Row& row) {
                                const int at = writer.row();
                                for (const auto& [column, name] :
                                     {std::pair{1, "ccodprovee"}, {2, "ccompania"}, {3, "cnumcedula"}}) {
                                    writer.sheet().write(at, column, Value(row.text(name).trimmed()));
                                    style(writer.sheet(), {at, column}, 10, true, true);
                                }
                                writer.skip(2);
                            },
                        .closing =
                            [](SheetWriter& writer, const SheetRows& rows) {
                                Worksheet& sheet = writer.sheet();
                                const int at = writer.row();
                                const int first = at - int(rows.end - rows.first);
                                writer.cell(at, 1, Value(QString("Saldo del Cliente")), CellFormat::None, true);
                                for (const int column : {3, 4}) {
                                    sheet.numberFormat({at, column}, amountFormat);
                                    sheet.writeSum(at, column, {first, column, at - 1, column});
                                    sheet.bold({at, column});
                                }
                                writer.skip(2);
                            }}},
            .totalClosing =
                [](SheetWriter& writer, const SheetRows& rows) {
                    writer.skip(1);
                    Decimal amount, balance;
                    for (qsizetype index = rows.first; index < rows.end; ++index) {
                        amount += rows.rows[index].number("nmontotota");
                        balance += rows.rows[index].number("nsaldodocu");
                    }
                    const int at = writer.row();
                    writer.cell(at, 1, Value(QString("Total General")), CellFormat::None, true);
                    boldAmount(writer.sheet(), at, 3, amount);
                    boldAmount(writer.sheet(), at, 4, balance);
                    writer.skip(1);
                },
            .fitFrom = 1,
            .fitTo = 9};
}

/// The suppliers' totals with their kind.
SheetShape supplierTypesShape() {
    return {.columns = {textColumn("Código de Proveedor", "ccodprovee"),
                        textColumn("Nombre del Proveedor", "ccompania"),
                        {"Tipo de Proveedor",
                         [](const Row& row) {
                             return Value(QString(row.text("cchkextran") == "N" ? "Nacional" : "Extranjero"));
                         },
                         CellFormat::Text},
                        amountColumn("Saldo a la fecha de generación", "nmontotota")},
            .fitFrom = 2,
            .fitTo = 10,
            .widths = {{1, 13.30}}};
}

/// The purchased product lines and their cost, totalled.
SheetShape productLinesShape() {
    return {.columns = {storedText("Factura", "cnumdocume"),
                        {"Fecha", [](const Row& row) { return Value(row["dfechdocum"].date().toString("dd/MM/yyyy")); },
                         CellFormat::Text},
                        storedText("Asiento", "cnumasient"),
                        storedText("Cod Producto", "cnumproduc"),
                        storedText("Localizacion", "cnomproduc"),
                        storedText("Familia", "cdesccateg"),
                        storedText("Fuente", "cdescfuent"),
                        storedText("Depto", "cdescdepto"),
                        storedText("Unid Medida", "cnombcorto"),
                        amountColumn("Unidades", "ncantidad"),
                        amountColumn("Costo/Unit", "npreciouni"),
                        amountColumn("Costo/Total", costOf)},
            .sums = {{12, costOf}},
            .total = "Total",
            .totalColumn = 11,
            .totalGap = 2,
            .fitFrom = 1,
            .fitTo = 12,
            .widths = {{1, 17}}};
}

/// The products of each department, under its heading, with an unlabelled total of its quantities and cost.
SheetShape departmentsShape() {
    return {.columns = {storedText("Código", "cnumproduc"), storedText("Productos", "cnomproduc"),
                        storedText("Familia", "cdesccateg"), amountColumn("Cantidad", "ncantidad"),
                        amountColumn("Precio de Costo", "npreciouni"), amountColumn("Costo Total", costOf),
                        storedText("Unidad de Medida", "cnombcorto")},
            .heading = false,
            .groups = {{.by = {"ccodigodep"},
                        .opening =
                            [](SheetWriter& writer, const Row& row) {
                                writer.cell(writer.row(), 1,
                                            Value("Departamento:" + row.text("ccodigodep") + row.text("cdescdepto")),
                                            CellFormat::Text, true);
                                writer.skip(2);
                            },
                        .closing =
                            [](SheetWriter& writer, const SheetRows& rows) {
                                Decimal quantity, cost;
                                for (qsizetype index = rows.first; index < rows.end; ++index) {
                                    quantity += rows.rows[index].number("ncantidad");
                                    cost += costOf(rows.rows[index]);
                                }
                                writer.cell(writer.row(), 4, Value(quantity), CellFormat::Amount);
                                writer.cell(writer.row(), 6, Value(cost), CellFormat::Amount);
                                writer.skip(1);
                            },
                        .headings = true}},
            .fitFrom = 1,
            .fitTo = 12,
            .widths = {{1, 17}}};
}

/// The balances to pay in the bank's format: no thousands separator, the dates as eight digits, no total.
SheetShape paganetShape() {
    const auto stored = [](const QString& heading, const QString& column) {
        return SheetColumn{heading, [column](const Row& row) { return Value(row.text(column).trimmed()); },
                           CellFormat::None};
    };
    return {.columns = {stored(" Código del Beneficiario ", "ccodprovee"),
                        stored(" Compañía ", "ccompania"),
                        stored(" Número de Factura ", "cnumdocume"),
                        amountColumn(" Monto        ", "nsaldodocu"),
                        {"    Moneda     ",
                         [](const Row& row) {
                             return Value(QString(row.text("ccodmoneda").trimmed() == "001" ? "COL" : "USD"));
                         },
                         CellFormat::None},
                        dateColumn("Fecha de Pago", "dfechapago"),
                        dateColumn("Fecha de Factura", "dfechainic"),
                        {"Referencia", [](const Row&) { return Value(QString()); }, CellFormat::None}},
            // The row under the headings stays empty.
            .groups = {{.by = {}, .opening = [](SheetWriter& writer, const Row&) { writer.skip(1); }}},
            .ending =
                [](SheetWriter& writer, const SheetRows& rows) {
                    if (rows.end == rows.first)
                        return;
                    const int last = writer.row() - 1;
                    const int first = last - int(rows.end - rows.first) + 1;
                    writer.sheet().numberFormat({first, 4, last, 4}, "0.00");
                    writer.sheet().numberFormat({first, 6, last, 7}, "yyyymmdd;@");
                },
            .fitFrom = 1,
            .fitTo = 9,
            .widths = {{1, 10}, {2, 8}, {9, 8}, {10, 8}}};
}

const PurchaseSheet sheets[] = {
    {.layouts = {"cpredocumE", "cpredocumS"},
     .titles = {{1, 1, company, 20, true, true},
                {2, 1, [](const Session&) { return QString("Núcleo de Cuentas por Pagar"); }},
                {3, 1, [](const Session&) { return QString("Saldos Actuales de Provedores"); }},
                {4, 1, [](const Session&) { return QString("Detalle de Saldos"); }}},
     .headingRow = 7,
     .gatheredBy = {"ccodprovee", "ccompania", "cnumcedula"},
     .shape = balancesShape},
    {.layouts = {"cpredocum6"},
     .titles = {{1, 3, company, 14, true, true},
                {2, 4, [](const Session&) { return QString("Núcleo de Cuentas por Pagar"); }, 10, true, true},
                {3, 4, [](const Session& s) { return s.workDate().toString("dd/MM/yyyy"); }, 10, true, true},
                {5, 1, [](const Session&) { return QString("Saldos Actuales de Provedores"); }, 10, true, true},
                {6, 1, [](const Session&) { return QString("Detalle de Saldos"); }, 10, true, true}},
     .headingRow = 8,
     .shape = supplierTypesShape,
     .blueHeadings = true},
    {.layouts = {"inredepfuen"},
     .titles = {{1, 1, company, 14, true, true},
                {2, 5, preparedBy, 8},
                {4, 3, [](const Session&) { return QString("Reporte de Inventarios"); }, 14}},
     .headingRow = 7,
     .shape = productLinesShape},
    {.layouts = {"inredepfue1", "inredepfue2"},
     .titles = {{1, 1, company, 14, true, true},
                {2, 5, preparedBy, 8},
                {4, 3, [](const Session&) { return QString("Reporte de Compras"); }, 12}},
     .headingRow = 5,
     .gatheredBy = {"ccodigodep", "cdescdepto"},
     .shape = departmentsShape},
    {.layouts = {paganetSheet},
     .titles = {{1, 1, company, 20, true, true},
                {2, 1, [](const Session&) { return QString("Núcleo de Cuentas por Pagar"); }},
                {3, 1, [](const Session&) { return QString("Saldos Actuales de Provedores"); }},
                {4, 1, [](const Session&) { return QString("Detalle de Saldos"); }}},
     .headingRow = 7,
     .gatheredBy = {"ccodprovee", "ccompania"},
     .shape = paganetShape,
     // Only what is still to pay goes to the bank: neither a voided document nor one paid in full.
     .keeps =
         [](const Row& row) {
             return row.text("cstatdocum").trimmed().toUpper() != "N" && row.number("nsaldodocu") > Decimal();
         }},
};

/// The rows gathered by those columns in ascending order, each gathering's rows in the table's order.
Table gathered(const Table& rows, const QStringList& by) {
    if (by.isEmpty())
        return rows;
    std::vector<qsizetype> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, [&](qsizetype a, qsizetype b) {
        for (const QString& column : by)
            if (const auto c = compare(rows[a][column], rows[b][column]); c != 0)
                return c < 0;
        return false;
    });
    Table result(rows.columns());
    for (const qsizetype index : order)
        result.append(rows[index]);
    return result;
}

} // namespace

bool writePurchaseWorkbook(const Session& session, const Report& report, Workbook& workbook) {
    const auto sheet =
        std::ranges::find_if(sheets, [&](const PurchaseSheet& s) { return s.layouts.contains(report.layout); });
    if (sheet == std::end(sheets))
        return false;
    Worksheet& worksheet = workbook.sheet();
    for (const TitleLine& line : sheet->titles) {
        worksheet.write(line.row, line.column, Value(line.text(session)));
        style(worksheet, {line.row, line.column}, line.size, line.bold, line.blue);
    }
    Table rows = report.rows;
    if (sheet->keeps)
        for (qsizetype index = rows.size() - 1; index >= 0; --index)
            if (!sheet->keeps(rows[index]))
                rows.remove(index);
    SheetWriter writer(worksheet, sheet->shape(), sheet->headingRow);
    writer.write(gathered(rows, sheet->gatheredBy));
    if (sheet->blueHeadings)
        style(worksheet, {sheet->headingRow, 1, sheet->headingRow, int(writer.columns().size())}, 10, true, true);
    return true;
}

} // namespace nivar
