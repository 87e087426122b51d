#include "reports/inventory/movements_workbook.h"

#include "base/texts.h"
#include "core/reports.h"
#include "reports/inventory/movements_report.h"
#include "reports/kit/sheet_writer.h"

#include <QFileInfo>

namespace nivar {
namespace {

/// Installations whose second summary writes each movement on its own row.
NIVAR_QUIRK(movementsRowByRow, "E048", "0285");
/// The installation whose rows by movement count a quantity by its size, whatever its sign.
NIVAR_QUIRK(movementsAbsoluteQuantity, "0285");

const QString countColumn = "nfilasgru";
const QString quantityColumn = "ncantsigno";
const QString previousColumn = "nprecioagr";
const QString costColumn = "ncostosign";
/// At the installation with freight: the signed costs and the signed freight of the group's last row.
const QString freightCostColumn = "ncostflete";

/// The rows of the installation with freight carry it, and its workbooks add it to the costs.
bool withFreight(const Table& rows) {
    return rows.columns().contains("nmontoflte");
}

/// Exits count against the stock; entries and transfers as their quantity says.
Decimal signOf(const Row& row) {
    return row.text("ctipoperad").trimmed() == "S" ? Decimal(-1) : Decimal(1);
}

/// The orders of the installation by service's own workbooks, by the entry's place in the list.
QString serviceOrder(MovementsOrder order, const QString& fifth) {
    if (order == MovementsOrder::DocumentKind)
        return "nconsresol";
    if (order == MovementsOrder::MovementType)
        return fifth;
    return order == MovementsOrder::DocumentKey ? "cnumdocume" : movementsOrderColumn(order);
}

/// The signed cost of a movement: unit cost, sign and quantity, a quantity of 0 being 1.
Decimal movedCost(const Row& row, bool absolute) {
    Decimal quantity = row.number("ncantidad");
    if (quantity.isZero())
        quantity = Decimal(1);
    if (absolute)
        quantity = quantity.abs();
    return row.number("npreciouni") * signOf(row) * quantity;
}

/// Consecutive rows, once sorted, that agree in the key's columns become one row: the last of them, with the count
/// of rows, the signed quantities, the previous costs and the signed costs added up.
Table grouped(const Table& rows, const QStringList& key, const QStringList& order) {
    QStringList sorting = order;
    for (const QString& column : key)
        if (!sorting.contains(column))
            sorting += column;
    const Table sorted = rows.sorted(sorting);
    Table groups;
    for (qsizetype first = 0; first < sorted.size();) {
        const qsizetype end = runOf(sorted, first, key);
        Decimal quantity, previous, cost;
        for (qsizetype index = first; index < end; ++index) {
            const Row& row = sorted[index];
            quantity += signOf(row) * row.number("ncantidad");
            previous += row.number("nprecioant");
            cost += movedCost(row, false);
        }
        Row group = sorted[end - 1];
        group.set(countColumn, qint64(end - first));
        group.set(quantityColumn, quantity);
        group.set(previousColumn, previous);
        group.set(costColumn, cost);
        if (withFreight(sorted))
            group.set(freightCostColumn, cost + signOf(group) * group.number("nmontoflte"));
        groups.append(group);
        first = end;
    }
    return groups;
}

Decimal sumOf(const Table& rows, const std::function<Decimal(const Row&)>& value) {
    Decimal sum;
    for (const Row& row : rows)
        sum += value(row);
    return sum;
}

/// The heading block that every workbook of the report begins with.
void headingBlock(Session& session, Worksheet& sheet, const Report& report) {
    sheet.write(1, 1, session.values().vpbc_nomempresa.trimmed());
    sheet.font(CellRange(1, 1), {}, 20, true);
    sheet.restyle(CellRange(1, 1), [](CellStyle& style) { style.colour = 0x0000FF; });
    sheet.write(2, 1, withFreight(report.rows) ? "Núcleo DE Inventarios" : "Núcleo DE Invetarios");
    sheet.bold(CellRange(2, 1));
    sheet.write(3, 1, "Preparado por: ");
    sheet.bold(CellRange(3, 1));
    sheet.write(3, 2, session.vpbc_nomusuario);
    sheet.write(5, 1, report.values.text("vpbc_detcompra1"));
}

SheetColumn text(const QString& heading, std::function<Value(const Row&)> value) {
    return {.heading = heading, .value = std::move(value), .format = CellFormat::Text};
}
SheetColumn amount(const QString& heading, const QString& column) {
    return {.heading = heading, .value = [column](const Row& row) { return row.number(column); }};
}
/// The entry's type, a hyphen and its number without leading zeros.
Value entryText(const Row& row) {
    return row.text("ctipasient").trimmed() + "-" + QString::number(row.text("cnumasient").trimmed().toLongLong());
}
QString dayOf(const Row& row) {
    return row.dateTime("dfechamovi").date().toString("dd/MM/yyyy");
}

/// A report type's workbook: how its rows are grouped and ordered, its columns, and its totals below the rows.
struct MovementsSheet {
    Table rows;
    SheetShape shape;
    std::function<void(SheetWriter&, const Table&)> totals;
};

/// A sum of the totals row, under the column of its heading, over the groups written.
struct TotalUnder {
    QString heading;
    std::function<Decimal(const Table&)> sum;
};

/// "Total de Movimientos " on the fourth row below the rows, with the count of movements and the sums.
std::function<void(SheetWriter&, const Table&)> movementTotals(int countAt, std::vector<TotalUnder> sums) {
    return [countAt, sums = std::move(sums)](SheetWriter& writer, const Table& groups) {
        writer.skip(3);
        const int row = writer.row();
        writer.cell(row, 1, "Total de Movimientos ", CellFormat::Text, true);
        writer.cell(row, countAt, sumOf(groups, [](const Row& r) { return r.number(countColumn); }),
                    CellFormat::Amount);
        for (const TotalUnder& total : sums)
            writer.cell(row, writer.columnOf(total.heading), total.sum(groups), CellFormat::Amount);
    };
}

/// The sum of a column of the groups.
std::function<Decimal(const Table&)> summed(const QString& column) {
    return [column](const Table& groups) { return sumOf(groups, [column](const Row& r) { return r.number(column); }); };
}

/// The count, the signed quantities, the previous costs and the absolute costs; with freight, the costs and freight
/// as they are signed.
std::function<void(SheetWriter&, const Table&)> groupTotals(int countAt, const QStringList& under, bool freight) {
    return movementTotals(countAt, {{under[0], summed(quantityColumn)},
                                    {under[1], summed(previousColumn)},
                                    {under[2], freight ? summed(freightCostColumn) : [](const Table& groups) {
                                         return sumOf(groups, [](const Row& r) { return r.number(costColumn).abs(); });
                                     }}});
}

MovementsSheet detailedSheet(Session& session, const Report& report, const MovementsOptions& options) {
    static const std::map<MovementsOrder, QString> orders{
        {MovementsOrder::ProductCode, "cnumproduc"},  {MovementsOrder::MovementDate, "dfechamovi"},
        {MovementsOrder::ProductName, "cnomproduc"},  {MovementsOrder::DocumentKind, "nconsresol"},
        {MovementsOrder::MovementType, "ctipodocum"}, {MovementsOrder::DocumentKey, "cnumdocume"}};
    const bool byService = session.startsAs(movementsByService);
    const bool fourDecimals = session.startsAs(movementsFourDecimals);
    const QString unit = report.rows.has("cnomunidad") ? "cnomunidad" : "cunimedida";
    const bool freight = withFreight(report.rows);
    QStringList order{orders.at(options.order)};
    if (freight)
        order = {"cnumproduc", "cnomproduc", "cdescripci"};
    else if (!report.rows.columns().contains(order[0]))
        order = {"cnumproduc"};
    QStringList key{"cnumproduc", "cnomproduc", "ctipodocum", "ctipasient", "ccodbodega", "cllavedocu", "dfechamovi"};
    if (!freight)
        key += "nexistante";
    const auto trimmed = [](const QString& column) {
        return [column](const Row& row) { return Value(row.text(column).trimmed()); };
    };
    const auto stock = [fourDecimals](const QString& column) {
        return [column, fourDecimals](const Row& row) {
            return fourDecimals ? Value(row.number(column)) : Value(row.number(column).toString());
        };
    };
    return {
        .rows = grouped(report.rows, key, order),
        .shape = {.columns = {text("Código", trimmed("cnumproduc")), text("Producto", trimmed("cnomproduc")),
                              text("Movimiento", trimmed("ctipodocum")), text({}, trimmed("ctipasient")),
                              text("Bodega", trimmed("ccodbodega")), text("Documento", trimmed("cllavedocu")),
                              text("Fecha", dayOf), amount("Flete", "nmontoflte").when(freight),
                              amount("Cantidad", quantityColumn),
                              amount(freight ? "Costo Anterior" : "Costo Actual", "nprecioant"),
                              amount("Costo Total", freight ? freightCostColumn : "npreciotot"),
                              text("Asiento", entryText)},
                  .blocks = key,
                  .lines = {text("Observaciones", trimmed("cdescripci")), text({}, [](const Row&) { return ""; }),
                            text(
                                byService ? "Unidad" : "", byService ? std::function<Value(const Row&)>(trimmed(unit))
                                                                     : [](const Row&) { return Value(""); }),
                            text({}, [](const Row&) { return ""; }), text("Localización", trimmed("clocalizac")),
                            text("Precio Anterior", [](const Row& r) { return r.number("nprecioant").toString(); }),
                            text("Exist. Anterior", stock("nexistante")),
                            text({}, [](const Row&) { return ""; }).when(freight),
                            amount("Precio Compra", "npreciouni"), amount("Exist. Actual ", "nexistdesp"),
                            amount("Costo Final ", "npreciodes"), text("Usuario", trimmed("ccodigousu"))},
                  .fitTo = 15},
        .totals = groupTotals(freight ? 2 : 3, {"Cantidad", freight ? "Costo Anterior" : "Costo Actual", "Costo Total"},
                              freight)};
}

MovementsSheet firstSummary(Session& session, const Report& report, const MovementsOptions& options) {
    const bool byService = session.startsAs(movementsByService);
    const bool invoices = options.invoiceNumbers;
    const QString unit = report.rows.has("cnomunidad") ? "cnomunidad" : "cunimedida";
    const bool freight = withFreight(report.rows);
    const auto trimmed = [](const QString& column) {
        return [column](const Row& row) { return Value(row.text(column).trimmed()); };
    };
    QStringList key{"cnumproduc", "cnomproduc", "ctipodocum", "ctipasient",
                    "ccodbodega", "cllavedocu", "dfechamovi", "cnumfactur"};
    if (!freight)
        key += unit;
    return {
        .rows = grouped(report.rows, key, {"cnumproduc"}),
        .shape = {.columns = {text("Código", trimmed("cnumproduc")), text("Producto", trimmed("cnomproduc")),
                              text("Unidad", trimmed(unit)).when(byService), text("Movimiento", trimmed("ctipodocum")),
                              text({}, trimmed("ctipasient")), text("Bodega", trimmed("ccodbodega")),
                              text(invoices ? "Factura" : "Documento",
                                   [invoices](const Row& row) {
                                       const QString number = row.text("cnumfactur").trimmed();
                                       return Value(invoices && !number.isEmpty() ? number
                                                                                  : row.text("cllavedocu").trimmed());
                                   }),
                              text("Fecha", dayOf), amount("Flete", "nmontoflte").when(freight),
                              amount("Cantidad", quantityColumn), amount("Costo Anterior", "nprecioant"),
                              amount("Costo Total", freight ? freightCostColumn : "npreciotot"),
                              text("Asiento", entryText)},
                  .fitTo = 15},
        .totals = groupTotals(2, {"Cantidad", "Costo Anterior", "Costo Total"}, freight)};
}

/// The exits by service: each group with its requisition's request numbers and unit cost, the costs signed.
MovementsSheet exitsByRequest(const Report& report, const MovementsOptions& options) {
    const auto trimmed = [](const QString& column) {
        return [column](const Row& row) { return Value(row.text(column).trimmed()); };
    };
    return {.rows = grouped(report.rows,
                            {"cnumproduc", "cnomproduc", "ctipodocum", "ctipasient", "ccodbodega", "cllavedocu",
                             "dfechamovi", "cnumfactur"},
                            {serviceOrder(options.order, "cconxbodeg")}),
            .shape = {.columns = {text("Código", trimmed("cnumproduc")), text("Producto", trimmed("cnomproduc")),
                                  text("Movimiento", trimmed("ctipodocum")), text({}, trimmed("ctipasient")),
                                  text("Bodega", trimmed("ccodbodega")),
                                  text("Nº de Solicitud de Requisición por Bodega", trimmed("cconxbodeg")),
                                  text("N° de Solicitud de Requisición", trimmed("nconsresol")), text("Fecha", dayOf),
                                  amount("Cantidad", quantityColumn), amount("Costo Actual", "npreciouni"),
                                  amount("Costo Total", costColumn), text("Asiento", entryText),
                                  text("Unidad", trimmed("cnomunidad"))},
                      .fitTo = 15},
            .totals = movementTotals(2, {{"Cantidad", summed(quantityColumn)},
                                         {"Costo Actual",
                                          [all = report.rows](const Table&) {
                                              return sumOf(all, [](const Row& r) { return r.number("npreciouni"); });
                                          }},
                                         {"Costo Total", summed(costColumn)}})};
}

MovementsSheet secondSummary(Session& session, const Report& report, const MovementsOptions&) {
    const bool freight = withFreight(report.rows);
    const bool rowByRow = !freight && session.startsAs(movementsRowByRow);
    const bool absolute = session.startsAs(movementsAbsoluteQuantity);
    const bool byService = session.startsAs(movementsByService);
    const QString unit = report.rows.has("cnomunidad") ? "cnomunidad" : "cunimedida";
    Table rows =
        rowByRow
            ? report.rows.sorted({"cnumproduc", "cnomproduc"})
            : grouped(report.rows, {"cnumproduc", "cnomproduc", "ctipodocum", "ccodbodega", "cllavedocu", "dfechamovi"},
                      {"cnumproduc", "cnomproduc"});
    const auto withoutZeros = [](const QString& column) {
        return [column](const Row& row) {
            QString text = row.text(column).trimmed();
            while (text.size() > 1 && text.startsWith('0'))
                text.remove(0, 1);
            return Value(text);
        };
    };
    // The installation with freight writes the code and the name as they are stored.
    const auto code = freight ? std::function<Value(const Row&)>([](const Row& r) { return r["cnumproduc"]; })
                              : withoutZeros("cnumproduc");
    SheetColumn entry = text(
        "Asiento", [](const Row& r) { return Value(QString::number(r.text("cnumasient").trimmed().toLongLong())); });
    if (freight)
        entry = amount("Asiento", "cnumasient");
    const QString signedQuantity = rowByRow ? "ncantidad" : quantityColumn;
    const std::vector<Decimal> stockSums{
        sumOf(report.rows, [](const Row& r) { return r.number("nexistante"); }),
        sumOf(report.rows, [](const Row& r) { return signOf(r) * r.number("ncantidad"); }),
        sumOf(report.rows, [](const Row& r) { return r.number("nexistdesp"); })};
    // Net, debits and credits: the rows' own costs where each movement is a row, else unit cost by quantity over
    // every movement, and with freight each group's freight, signed, on the net and, for an exit, on the credits.
    const auto exits = [](const Row& r) { return r.text("ctipoperad").trimmed() == "S"; };
    const auto unsignedCost = [](const Row& r) { return r.number("npreciouni") * r.number("ncantidad"); };
    const auto groupFreight = [](const Row& r) { return r.number("nmontoflte"); };
    std::vector<Decimal> costSums;
    if (rowByRow)
        costSums = {sumOf(report.rows, [absolute](const Row& r) { return movedCost(r, absolute); }),
                    sumOf(report.rows, [=](const Row& r) { return exits(r) ? Decimal() : movedCost(r, absolute); }),
                    sumOf(report.rows, [=](const Row& r) { return exits(r) ? movedCost(r, absolute) : Decimal(); })};
    else
        costSums = {sumOf(report.rows,
                          [](const Row& r) { return r.number("npreciouni") * signOf(r) * r.number("ncantidad"); }) +
                        (freight ? sumOf(rows, [=](const Row& r) { return signOf(r) * groupFreight(r); }) : Decimal()),
                    sumOf(report.rows, [=](const Row& r) { return exits(r) ? Decimal() : unsignedCost(r); }),
                    sumOf(report.rows, [=](const Row& r) { return exits(r) ? unsignedCost(r) : Decimal(); }) +
                        (freight ? sumOf(rows, [=](const Row& r) { return exits(r) ? groupFreight(r) : Decimal(); })
                                 : Decimal())};
    return {.rows = rows,
            .shape = {.columns = {text("Código", code),
                                  text("Producto",
                                       [freight](const Row& r) {
                                           return freight ? r["cnomproduc"] : Value(r.text("cnomproduc").trimmed());
                                       }),
                                  text("Movimiento", [](const Row& r) { return Value(r.text("ctipodocum")); }),
                                  text("Bodega", withoutZeros("ccodbodega")),
                                  text("Documento", [](const Row& r) { return Value(r.text("cllavedocu").trimmed()); }),
                                  text("Fecha", dayOf),
                                  amount("Exist.Anterior", "nexistante"),
                                  amount("Flete", "nmontoflte").when(freight),
                                  amount("Cantidad", signedQuantity),
                                  amount("Exist.Actual", "nexistdesp"),
                                  amount("Costo Movimiento", "npreciouni"),
                                  amount("Costo Anterior", "nprecioant"),
                                  {.heading = "Costo Total",
                                   .value =
                                       [rowByRow, absolute, freight](const Row& row) {
                                           return rowByRow  ? Value(movedCost(row, absolute))
                                                  : freight ? row.number(freightCostColumn)
                                                            : row.number("npreciotot");
                                       }},
                                  amount("Costo Final", "npreciodes"),
                                  entry,
                                  text("Unidad", [unit](const Row& r) { return Value(r.text(unit).trimmed()); })
                                      .when(byService)},
                      .fitTo = 15},
            .totals = [stockSums, costSums, signedQuantity](SheetWriter& writer, const Table& written) {
                writer.skip(4);
                const int row = writer.row();
                writer.cell(row, 1, "Total de Movimientos ", CellFormat::Text, true);
                writer.cell(row, 2,
                            written.columns().contains(countColumn)
                                ? sumOf(written, [](const Row& r) { return r.number(countColumn); })
                                : Decimal(written.size()),
                            CellFormat::Amount);
                const QStringList under{"Exist.Anterior", "Cantidad", "Exist.Actual"};
                for (int index = 0; index < under.size(); ++index)
                    writer.cell(row, writer.columnOf(under[index]), stockSums[index], CellFormat::Amount);
                const QStringList labels{"Total Neto ", "Debitos", "Créditos "};
                const int total = writer.columnOf("Costo Total");
                for (int index = 0; index < labels.size(); ++index) {
                    writer.cell(row + index, total - 1, labels[index], CellFormat::Text, true);
                    writer.cell(row + index, total, costSums[index], CellFormat::Amount);
                }
            }};
}

/// The detailed workbook by service: one row per group with its stock, costs, user and observations.
MovementsSheet detailedByService(const Report& report, const MovementsOptions& options) {
    const auto trimmed = [](const QString& column) {
        return [column](const Row& row) { return Value(row.text(column).trimmed()); };
    };
    const auto asText = [](const QString& column) {
        return [column](const Row& row) { return Value(row.number(column).toString()); };
    };
    return {.rows = grouped(
                report.rows,
                {"cnumproduc", "cnomproduc", "ctipodocum", "ctipasient", "ccodbodega", "cllavedocu", "dfechamovi"},
                {serviceOrder(options.order, "ctipodocum")}),
            .shape = {.columns = {text("Código", trimmed("cnumproduc")), text("Producto", trimmed("cnomproduc")),
                                  text("Movimiento", trimmed("ctipodocum")), text({}, trimmed("ctipasient")),
                                  text("Bodega", trimmed("ccodbodega")), text("Localización", trimmed("clocalizac")),
                                  text("Documento", trimmed("cllavedocu")), text("Fecha", dayOf),
                                  text("Exist. Anterior", asText("nexistante")), amount("Cantidad", quantityColumn),
                                  amount("Exist. Actual ", "nexistdesp"), text("Precio Anterior", asText("nprecioant")),
                                  amount("Precio Compra", "npreciouni"), amount("Costo Actual", "nprecioant"),
                                  amount("Costo Total", costColumn), amount("Costo Final ", "npreciodes"),
                                  text("Asiento", entryText), text("Usuario", trimmed("ccodigousu")),
                                  text("Observaciones", trimmed("cdescripci"))},
                      .fitTo = 15},
            .totals = movementTotals(2, {{"Cantidad", summed(quantityColumn)},
                                         {"Costo Actual",
                                          [all = report.rows](const Table&) {
                                              return sumOf(all, [](const Row& r) { return r.number("nprecioant"); });
                                          }},
                                         {"Costo Total", summed(costColumn)}})};
}

/// Saves the workbook where the report's path says, as an ".xlsx" file.
bool saved(Session& session, const Workbook& workbook, const MovementsOptions& options) {
    return deliverWorkbook(session, workbook, QFileInfo(workbookPath(options)).fileName(), workbookPath(options));
}

/// Writes the sheet under the report's heading block and saves it.
bool written(Session& session, const Report& report, const MovementsOptions& options, MovementsSheet sheet) {
    session.user.notice("Exportando el reporte a Excel\nUn momento por favor...");
    Workbook workbook;
    Worksheet& worksheet = workbook.sheet();
    headingBlock(session, worksheet, report);
    sheet.shape.progress = [&session](qsizetype done, qsizetype total) {
        session.user.notice("Exportando a Excel\n" + QString::number(qRound(100.0 * double(done) / double(total))) +
                            " %");
    };
    SheetWriter writer(worksheet, std::move(sheet.shape), 8);
    writer.write(sheet.rows);
    sheet.totals(writer, sheet.rows);
    session.user.notice({});
    return saved(session, workbook, options);
}

} // namespace

QString workbookPath(const MovementsOptions& options) {
    const QFileInfo path(options.path.trimmed());
    return path.dir().filePath(path.completeBaseName());
}

bool movementsWorkbook(Session& session, const Report& report, const MovementsOptions& options) {
    const bool exitsByService = session.startsAs(movementsByService) && options.type == MovementsType::Summary1 &&
                                options.direction == MovementDirection::Exits;
    return written(session, report, options,
                   exitsByService                            ? exitsByRequest(report, options)
                   : options.type == MovementsType::Detailed ? detailedSheet(session, report, options)
                   : options.type == MovementsType::Summary1 ? firstSummary(session, report, options)
                                                             : secondSummary(session, report, options));
}

bool detailedWorkbookByService(Session& session, const Report& report, const MovementsOptions& options) {
    return written(session, report, options, detailedByService(report, options));
}

bool analyticWorkbook(Session& session, const Report& report, const MovementsOptions& options) {
    const Table lines = analyticLines(session, options.from, options.to);
    session.user.notice("Exportando el reporte a Excel\nUn momento por favor...");
    Workbook workbook;
    Worksheet& sheet = workbook.sheet();
    headingBlock(session, sheet, report);
    const auto debit = [](const Row& row) { return row.text("ctipomovim").trimmed() == "DB"; };
    const auto trimmed = [](const QString& column) {
        return [column](const Row& row) { return Value(row.text(column).trimmed()); };
    };
    SheetShape shape{
        .columns = {text("Fecha", [](const Row& r) { return Value(r.dateTime("dfechacrea").toString("dd/MM/yyyy")); }),
                    text("Asiento", trimmed("cnumasient")),
                    text("Referencia", trimmed("cdocurefer")),
                    text("Detalle",
                         [](const Row& r) {
                             const QString line = r.text("cdetalleli").trimmed();
                             return Value(line.isEmpty() ? r.text("cdescrip01").trimmed() : line);
                         }),
                    {.heading = "Debe",
                     .value = [debit](const Row& r) { return debit(r) ? r.number("nmontomovi") : Decimal(); },
                     .summed = true},
                    {.heading = "Haber",
                     .value = [debit](const Row& r) { return debit(r) ? Decimal() : r.number("nmontomovi"); },
                     .summed = true},
                    text("Usuario", trimmed("cusuariosi"))},
        .groups = {{.by = {"ccuentacon"},
                    .titles =
                        [](const Row& r) {
                            return QStringList{r.text("ccuentacon").trimmed() + " " + r.text("cdescripci").trimmed()};
                        },
                    .subtotal = "Total por Cuenta:",
                    .subtotalColumn = 4}},
        .total = "TOTAL GENERAL DEBITOS Y CREDITOS",
        .totalColumn = 4,
        .ending =
            [](SheetWriter& writer, const SheetRows& rows) {
                writer.skip(1);
                writer.cell(writer.row(), 1,
                            "Total de Registros " + QString::number(rows.end - rows.first).rightJustified(10),
                            CellFormat::Text, true);
            },
        .fitTo = 15};
    SheetWriter(sheet, std::move(shape), 8).write(lines);
    session.user.notice({});
    return saved(session, workbook, options);
}

} // namespace nivar
