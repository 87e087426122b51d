#include "reports/inventory/movements_workbook.h"

#include "base/texts.h"
#include "core/reports.h"
#include "core/session.h"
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
/// A group's previous costs added up: what its row shows in the column whose total adds them up.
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

/// What a writer's cells depend on: the installation's ways and the options the report was run with.
struct SheetContext {
    /// The installation with freight, whose writers add it to the costs.
    bool freight = false;
    bool byService = false;
    bool fourDecimals = false;
    /// Each movement on a row of its own in the second summary; its costs by their size where `absolute`.
    bool rowByRow = false;
    bool absolute = false;
    bool invoices = false;
    /// The column of the unit's name, where the rows carry one.
    QString unit;
    MovementsOrder order = MovementsOrder::ProductCode;
    QStringList columns;
};

/// The heading block that every workbook of the report begins with.
void headingBlock(Session& session, Worksheet& sheet, const Report& report, bool freight) {
    sheet.write(1, 1, session.values().vpbc_nomempresa.trimmed());
    sheet.font(CellRange(1, 1), {}, 20, true);
    sheet.restyle(CellRange(1, 1), [](CellStyle& style) { style.colour = sheetBlue; });
    sheet.write(2, 1, freight ? "Núcleo DE Inventarios" : "Núcleo DE Invetarios");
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
/// The column's text, trimmed.
std::function<Value(const Row&)> trimmed(const QString& column) {
    return [column](const Row& row) { return Value(row.text(column).trimmed()); };
}
/// An amount written as its text.
std::function<Value(const Row&)> asText(const QString& column) {
    return [column](const Row& row) { return Value(row.number(column).toString()); };
}
std::function<Value(const Row&)> nothing() {
    return [](const Row&) { return Value(""); };
}
/// The entry's type, a hyphen and its number without leading zeros.
Value entryText(const Row& row) {
    return entryOf(row, EntryNumber::AsNumber);
}
QString dayOf(const Row& row) {
    return row.dateTime("dfechamovi").date().toString("dd/MM/yyyy");
}

/// A sum of the totals block.
enum class Total {
    /// The movements counted: those of each group, or the rows where each movement is one.
    Movements,
    /// Over the movements: the signed quantities, the previous costs, the unit costs, the stocks before and after.
    Quantity,
    PreviousCosts,
    UnitCosts,
    StockBefore,
    StockAfter,
    /// Over the groups: each group's signed costs by their size, as they are, or with its freight.
    AbsoluteCosts,
    SignedCosts,
    FreightCosts,
    /// The costs of the movements, net, of the entries and of the exits (`Net` signed).
    Net,
    Debits,
    Credits
};

Decimal totalOf(Total total, const Table& groups, const Table& movements, const SheetContext& context) {
    const auto exits = [](const Row& r) { return r.text("ctipoperad").trimmed() == "S"; };
    const auto unsignedCost = [](const Row& r) { return r.number("npreciouni") * r.number("ncantidad"); };
    // With freight, each group's freight: signed on the net, and an exit's on the credits.
    const auto freight = [&](const std::function<Decimal(const Row&)>& of) {
        return context.freight ? sumOf(groups, of) : Decimal();
    };
    const bool absolute = context.absolute;
    switch (total) {
    case Total::Movements:
        return groups.has(countColumn) ? sumOf(groups, [](const Row& r) { return r.number(countColumn); })
                                       : Decimal(groups.size());
    case Total::Quantity:
        return sumOf(movements, [](const Row& r) { return signOf(r) * r.number("ncantidad"); });
    case Total::PreviousCosts:
        return sumOf(movements, [](const Row& r) { return r.number("nprecioant"); });
    case Total::UnitCosts:
        return sumOf(movements, [](const Row& r) { return r.number("npreciouni"); });
    case Total::StockBefore:
        return sumOf(movements, [](const Row& r) { return r.number("nexistante"); });
    case Total::StockAfter:
        return sumOf(movements, [](const Row& r) { return r.number("nexistdesp"); });
    case Total::AbsoluteCosts:
        return sumOf(groups, [](const Row& r) { return r.number(costColumn).abs(); });
    case Total::SignedCosts:
        return sumOf(groups, [](const Row& r) { return r.number(costColumn); });
    case Total::FreightCosts:
        return sumOf(groups, [](const Row& r) { return r.number(freightCostColumn); });
    // Where each movement is a row, the rows' own costs; else unit cost by quantity over every movement, and with
    // freight each group's freight, signed, on the net and, for an exit, on the credits.
    case Total::Net:
        if (context.rowByRow)
            return sumOf(movements, [absolute](const Row& r) { return movedCost(r, absolute); });
        return sumOf(movements,
                     [](const Row& r) { return r.number("npreciouni") * signOf(r) * r.number("ncantidad"); }) +
               freight([](const Row& r) { return signOf(r) * r.number("nmontoflte"); });
    case Total::Debits:
        if (context.rowByRow)
            return sumOf(movements, [&](const Row& r) { return exits(r) ? Decimal() : movedCost(r, absolute); });
        return sumOf(movements, [&](const Row& r) { return exits(r) ? Decimal() : unsignedCost(r); });
    case Total::Credits:
        if (context.rowByRow)
            return sumOf(movements, [&](const Row& r) { return exits(r) ? movedCost(r, absolute) : Decimal(); });
        return sumOf(movements, [&](const Row& r) { return exits(r) ? unsignedCost(r) : Decimal(); }) +
               freight([&](const Row& r) { return exits(r) ? r.number("nmontoflte") : Decimal(); });
    }
    return {};
}

/// A cell of the totals block: under the column of that heading, on the block's first row or one below it, with a
/// bold label in the column before where it has one.
struct TotalCell {
    QString under;
    Total total;
    int row = 0;
    QString label;
};

/// A writer of the report's workbooks: the report it writes, how it groups and orders the movements, its columns,
/// and its totals block, which begins with "Total de Movimientos " and the count of the movements.
struct MovementsWriter {
    QString name;
    std::function<bool(const SheetContext&, const MovementsOptions&)> writes;
    /// The columns whose equal values make one group; none where each movement is a row.
    std::function<QStringList(const SheetContext&)> key;
    std::function<QStringList(const SheetContext&)> order;
    /// The columns of a group's row, and the lines of a second row under them.
    std::function<std::vector<SheetColumn>(const SheetContext&)> columns;
    std::function<std::vector<SheetColumn>(const SheetContext&)> lines;
    /// Empty rows between the groups and the totals, the count's column and the sums.
    int gap = 3;
    std::function<int(const SheetContext&)> countAt;
    std::function<std::vector<TotalCell>(const SheetContext&)> totals;
};

const QStringList movementKey{"cnumproduc", "cnomproduc", "ctipodocum", "ctipasient",
                              "ccodbodega", "cllavedocu", "dfechamovi"};

QStringList operator+(QStringList list, const QString& column) {
    list += column;
    return list;
}

/// The orders of the installation by service's own workbooks, by the entry's place in the list.
QString serviceOrder(MovementsOrder order, const QString& fifth) {
    if (order == MovementsOrder::DocumentKind)
        return "nconsresol";
    if (order == MovementsOrder::MovementType)
        return fifth;
    return order == MovementsOrder::DocumentKey ? "cnumdocume" : movementsOrderColumn(order);
}

/// "Cantidad", the previous costs and "Costo Total": the absolute costs, or with freight the signed ones.
std::vector<TotalCell> groupTotals(const SheetContext& c, const QString& previous) {
    return {{"Cantidad", Total::Quantity},
            {previous, Total::PreviousCosts},
            {"Costo Total", c.freight ? Total::FreightCosts : Total::AbsoluteCosts}};
}

const std::vector<MovementsWriter>& writers() {
    static const std::vector<MovementsWriter> table{
        {.name = "met_excel_resum1_salida_brendavil",
         .writes =
             [](const SheetContext& c, const MovementsOptions& o) {
                 return c.byService && o.type == MovementsType::Summary1 && o.direction == MovementDirection::Exits;
             },
         .key = [](const SheetContext&) { return movementKey + "cnumfactur"; },
         .order = [](const SheetContext& c) { return QStringList{serviceOrder(c.order, "cconxbodeg")}; },
         .columns =
             [](const SheetContext&) {
                 return std::vector<SheetColumn>{
                     text("Código", trimmed("cnumproduc")),
                     text("Producto", trimmed("cnomproduc")),
                     text("Movimiento", trimmed("ctipodocum")),
                     text({}, trimmed("ctipasient")),
                     text("Bodega", trimmed("ccodbodega")),
                     text("Nº de Solicitud de Requisición por Bodega", trimmed("cconxbodeg")),
                     text("N° de Solicitud de Requisición", trimmed("nconsresol")),
                     text("Fecha", dayOf),
                     amount("Cantidad", quantityColumn),
                     amount("Costo Actual", "npreciouni"),
                     amount("Costo Total", costColumn),
                     text("Asiento", entryText),
                     text("Unidad", trimmed("cnomunidad"))};
             },
         .countAt = [](const SheetContext&) { return 2; },
         .totals =
             [](const SheetContext&) {
                 return std::vector<TotalCell>{{"Cantidad", Total::Quantity},
                                               {"Costo Actual", Total::UnitCosts},
                                               {"Costo Total", Total::SignedCosts}};
             }},
        {.name = "met_exceldet",
         .writes = [](const SheetContext&, const MovementsOptions& o) { return o.type == MovementsType::Detailed; },
         .key = [](const SheetContext& c) { return c.freight ? movementKey : movementKey + "nexistante"; },
         .order =
             [](const SheetContext& c) {
                 static const std::map<MovementsOrder, QString> orders{
                     {MovementsOrder::ProductCode, "cnumproduc"},  {MovementsOrder::MovementDate, "dfechamovi"},
                     {MovementsOrder::ProductName, "cnomproduc"},  {MovementsOrder::DocumentKind, "nconsresol"},
                     {MovementsOrder::MovementType, "ctipodocum"}, {MovementsOrder::DocumentKey, "cnumdocume"}};
                 if (c.freight)
                     return QStringList{"cnumproduc", "cnomproduc", "cdescripci"};
                 const QString column = orders.at(c.order);
                 return QStringList{c.columns.contains(column) ? column : "cnumproduc"};
             },
         .columns =
             [](const SheetContext& c) {
                 return std::vector<SheetColumn>{text("Código", trimmed("cnumproduc")),
                                                 text("Producto", trimmed("cnomproduc")),
                                                 text("Movimiento", trimmed("ctipodocum")),
                                                 text({}, trimmed("ctipasient")),
                                                 text("Bodega", trimmed("ccodbodega")),
                                                 text("Documento", trimmed("cllavedocu")),
                                                 text("Fecha", dayOf),
                                                 amount("Flete", "nmontoflte").when(c.freight),
                                                 amount("Cantidad", quantityColumn),
                                                 amount(c.freight ? "Costo Anterior" : "Costo Actual", previousColumn),
                                                 amount("Costo Total", c.freight ? freightCostColumn : "npreciotot"),
                                                 text("Asiento", entryText)};
             },
         .lines =
             [](const SheetContext& c) {
                 const auto stock = [fourDecimals = c.fourDecimals](const QString& column) {
                     return [column, fourDecimals](const Row& row) {
                         return fourDecimals ? Value(row.number(column)) : Value(row.number(column).toString());
                     };
                 };
                 return std::vector<SheetColumn>{
                     text("Observaciones", trimmed("cdescripci")),
                     text({}, nothing()),
                     text(c.byService ? "Unidad" : "", c.byService ? trimmed(c.unit) : nothing()),
                     text({}, nothing()),
                     text("Localización", trimmed("clocalizac")),
                     text("Precio Anterior", asText("nprecioant")),
                     text("Exist. Anterior", stock("nexistante")),
                     text({}, nothing()).when(c.freight),
                     amount("Precio Compra", "npreciouni"),
                     amount("Exist. Actual ", "nexistdesp"),
                     amount("Costo Final ", "npreciodes"),
                     text("Usuario", trimmed("ccodigousu"))};
             },
         .countAt = [](const SheetContext& c) { return c.freight ? 2 : 3; },
         .totals = [](const SheetContext& c) { return groupTotals(c, c.freight ? "Costo Anterior" : "Costo Actual"); }},
        {.name = "met_resum1",
         .writes = [](const SheetContext&, const MovementsOptions& o) { return o.type == MovementsType::Summary1; },
         .key =
             [](const SheetContext& c) {
                 const QStringList key = movementKey + "cnumfactur";
                 return c.freight ? key : key + c.unit;
             },
         .order = [](const SheetContext&) { return QStringList{"cnumproduc"}; },
         .columns =
             [](const SheetContext& c) {
                 const bool invoices = c.invoices;
                 return std::vector<SheetColumn>{
                     text("Código", trimmed("cnumproduc")),
                     text("Producto", trimmed("cnomproduc")),
                     text("Unidad", trimmed(c.unit)).when(c.byService),
                     text("Movimiento", trimmed("ctipodocum")),
                     text({}, trimmed("ctipasient")),
                     text("Bodega", trimmed("ccodbodega")),
                     text(invoices ? "Factura" : "Documento",
                          [invoices](const Row& row) {
                              const QString number = row.text("cnumfactur").trimmed();
                              return Value(invoices && !number.isEmpty() ? number : row.text("cllavedocu").trimmed());
                          }),
                     text("Fecha", dayOf),
                     amount("Flete", "nmontoflte").when(c.freight),
                     amount("Cantidad", quantityColumn),
                     amount("Costo Anterior", previousColumn),
                     amount("Costo Total", c.freight ? freightCostColumn : "npreciotot"),
                     text("Asiento", entryText)};
             },
         .countAt = [](const SheetContext&) { return 2; },
         .totals = [](const SheetContext& c) { return groupTotals(c, "Costo Anterior"); }},
        {.name = "met_resum2",
         .writes = [](const SheetContext&, const MovementsOptions& o) { return o.type == MovementsType::Summary2; },
         .key =
             [](const SheetContext& c) {
                 return c.rowByRow ? QStringList() : QStringList{"cnumproduc", "cnomproduc", "ctipodocum",
                                                                 "ccodbodega", "cllavedocu", "dfechamovi"};
             },
         .order =
             [](const SheetContext&) {
                 return QStringList{"cnumproduc", "cnomproduc"};
             },
         .columns =
             [](const SheetContext& c) {
                 const auto withoutZeros = [](const QString& column) {
                     return [column](const Row& row) {
                         QString text = row.text(column).trimmed();
                         while (text.size() > 1 && text.startsWith('0'))
                             text.remove(0, 1);
                         return Value(text);
                     };
                 };
                 // The installation with freight writes the code, the name and the entry as they are stored.
                 const bool freight = c.freight;
                 const auto code = freight
                                       ? std::function<Value(const Row&)>([](const Row& r) { return r["cnumproduc"]; })
                                       : withoutZeros("cnumproduc");
                 SheetColumn entry = text("Asiento", [](const Row& r) {
                                         return Value(QString::number(r.text("cnumasient").trimmed().toLongLong()));
                                     }).aligned(CellStyle::Align::Right);
                 if (freight)
                     entry = amount("Asiento", "cnumasient");
                 const bool rowByRow = c.rowByRow, absolute = c.absolute;
                 return std::vector<SheetColumn>{
                     text("Código", code),
                     text("Producto",
                          [freight](const Row& r) {
                              return freight ? r["cnomproduc"] : Value(r.text("cnomproduc").trimmed());
                          }),
                     text("Movimiento", [](const Row& r) { return Value(r.text("ctipodocum")); }),
                     text("Bodega", withoutZeros("ccodbodega")),
                     text("Documento", trimmed("cllavedocu")),
                     text("Fecha", dayOf),
                     amount("Exist.Anterior", "nexistante"),
                     amount("Flete", "nmontoflte").when(freight),
                     amount("Cantidad", rowByRow ? "ncantidad" : quantityColumn),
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
                     text("Unidad", trimmed(c.unit)).when(c.byService)};
             },
         .gap = 4,
         .countAt = [](const SheetContext&) { return 2; },
         .totals =
             [](const SheetContext&) {
                 return std::vector<TotalCell>{
                     {"Exist.Anterior", Total::StockBefore},       {"Cantidad", Total::Quantity},
                     {"Exist.Actual", Total::StockAfter},          {"Costo Total", Total::Net, 0, "Total Neto "},
                     {"Costo Total", Total::Debits, 1, "Debitos"}, {"Costo Total", Total::Credits, 2, "Créditos "}};
             }},
        // The detailed workbook by service, one row per group with its stock, costs, user and observations, which
        // no screen writes.
        {.name = "met_exceldet2",
         .writes = [](const SheetContext&, const MovementsOptions&) { return false; },
         .key = [](const SheetContext&) { return movementKey; },
         .order = [](const SheetContext& c) { return QStringList{serviceOrder(c.order, "ctipodocum")}; },
         .columns =
             [](const SheetContext&) {
                 return std::vector<SheetColumn>{text("Código", trimmed("cnumproduc")),
                                                 text("Producto", trimmed("cnomproduc")),
                                                 text("Movimiento", trimmed("ctipodocum")),
                                                 text({}, trimmed("ctipasient")),
                                                 text("Bodega", trimmed("ccodbodega")),
                                                 text("Localización", trimmed("clocalizac")),
                                                 text("Documento", trimmed("cllavedocu")),
                                                 text("Fecha", dayOf),
                                                 text("Exist. Anterior", asText("nexistante")),
                                                 amount("Cantidad", quantityColumn),
                                                 amount("Exist. Actual ", "nexistdesp"),
                                                 text("Precio Anterior", asText("nprecioant")),
                                                 amount("Precio Compra", "npreciouni"),
                                                 amount("Costo Actual", previousColumn),
                                                 amount("Costo Total", costColumn),
                                                 amount("Costo Final ", "npreciodes"),
                                                 text("Asiento", entryText),
                                                 text("Usuario", trimmed("ccodigousu")),
                                                 text("Observaciones", trimmed("cdescripci"))};
             },
         .countAt = [](const SheetContext&) { return 2; },
         .totals =
             [](const SheetContext&) {
                 return std::vector<TotalCell>{{"Cantidad", Total::Quantity},
                                               {"Costo Actual", Total::PreviousCosts},
                                               {"Costo Total", Total::SignedCosts}};
             }}};
    return table;
}

/// Saves the workbook where the report's path says, as an ".xlsx" file.
bool saved(Session& session, const Workbook& workbook, const MovementsOptions& options) {
    return deliverWorkbook(session, workbook, QFileInfo(workbookPath(options)).fileName(), workbookPath(options));
}

/// What the writers read of the installation and of the options.
SheetContext contextOf(Session& session, const Report& report, const MovementsOptions& options) {
    const bool freight = withFreight(report.rows);
    return {.freight = freight,
            .byService = session.startsAs(movementsByService),
            .fourDecimals = session.startsAs(movementsFourDecimals),
            .rowByRow = !freight && session.startsAs(movementsRowByRow),
            .absolute = session.startsAs(movementsAbsoluteQuantity),
            .invoices = options.invoiceNumbers,
            .unit = report.rows.has("cnomunidad") ? "cnomunidad" : "cunimedida",
            .order = options.order,
            .columns = report.rows.columns()};
}

/// Writes the writer's sheet under the report's heading block, its totals below, and saves it.
bool written(Session& session, const Report& report, const MovementsOptions& options, const MovementsWriter& sheet) {
    const SheetContext context = contextOf(session, report, options);
    const QStringList key = sheet.key(context);
    const Table groups =
        key.isEmpty() ? report.rows.sorted(sheet.order(context)) : grouped(report.rows, key, sheet.order(context));
    session.user.notice("Exportando el reporte a Excel\nUn momento por favor...");
    Workbook workbook;
    Worksheet& worksheet = workbook.sheet();
    headingBlock(session, worksheet, report, context.freight);
    SheetShape shape{.columns = sheet.columns(context), .fitFrom = 1, .fitTo = 15};
    // The rows begin at row 10: under the blocks' two heading rows, or one row below the single one.
    if (sheet.lines) {
        shape.blocks = key;
        shape.lines = sheet.lines(context);
    } else {
        shape.headingGap = 1;
    }
    shape.progress = [&session](qsizetype done, qsizetype total) {
        session.user.notice("Exportando a Excel\n" + QString::number(qRound(100.0 * double(done) / double(total))) +
                            " %");
    };
    SheetWriter writer(worksheet, std::move(shape), 8);
    writer.write(groups);
    writer.skip(sheet.gap);
    const int row = writer.row();
    writer.cell(row, 1, "Total de Movimientos ", CellFormat::Text, true);
    writer.cell(row, sheet.countAt(context), totalOf(Total::Movements, groups, report.rows, context),
                CellFormat::Amount);
    for (const TotalCell& total : sheet.totals(context)) {
        const int column = writer.columnOf(total.under);
        if (!total.label.isEmpty())
            writer.cell(row + total.row, column - 1, total.label, CellFormat::Text, true);
        writer.cell(row + total.row, column, totalOf(total.total, groups, report.rows, context), CellFormat::Amount);
    }
    session.user.notice({});
    return saved(session, workbook, options);
}

const MovementsWriter& writerNamed(const QString& name) {
    for (const MovementsWriter& writer : writers())
        if (writer.name == name)
            return writer;
    throw std::logic_error("No movements writer " + name.toStdString());
}

} // namespace

QString workbookPath(const MovementsOptions& options) {
    const QFileInfo path(options.path.trimmed());
    return path.dir().filePath(path.completeBaseName());
}

bool movementsWorkbook(Session& session, const Report& report, const MovementsOptions& options) {
    const SheetContext context = contextOf(session, report, options);
    for (const MovementsWriter& writer : writers())
        if (writer.writes(context, options))
            return written(session, report, options, writer);
    return false;
}

bool detailedWorkbookByService(Session& session, const Report& report, const MovementsOptions& options) {
    return written(session, report, options, writerNamed("met_exceldet2"));
}

bool analyticWorkbook(Session& session, const Report& report, const MovementsOptions& options) {
    const Table lines = analyticLines(session, options.from, options.to);
    session.user.notice("Exportando el reporte a Excel\nUn momento por favor...");
    Workbook workbook;
    Worksheet& sheet = workbook.sheet();
    headingBlock(session, sheet, report, withFreight(report.rows));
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
        // Its lines begin at row 10, one row below the headings.
        .headingGap = 1,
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
        .fitFrom = 1,
        .fitTo = 15};
    SheetWriter(sheet, std::move(shape), 8).write(lines);
    session.user.notice({});
    return saved(session, workbook, options);
}

} // namespace nivar
