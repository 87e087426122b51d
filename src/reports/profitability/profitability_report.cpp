/*
 * Compares the sales of a period with their cost, in total, by category or by product, and writes
 * the result as a workbook. The options become filters, Half builds from them the select of each
 * piece of the periods, and the pieces are joined into one statement whose rows get their profit
 * computed after reading. The grouping ties the parts together: it fixes the columns selected,
 * their order, the layout's name and the columns shown, so a change to one grouping has to be made
 * in each of these.
 */
#include "reports/profitability/profitability_report.h"

#include "core/installations.h"
#include "core/session.h"
#include "reports/kit/sheet_writer.h"
#include "reports/sales/sales_filters.h"

#include <QRegularExpression>

namespace nivar {
namespace {

using namespace banded;

/// The installation whose sales are taken with their tax.
NIVAR_QUIRK(profitWithTax, "0258");
/// The installation whose workbook has no title block.
NIVAR_QUIRK(profitWithoutTitle, "E002");
/// The installation whose percentage of profit is over the sales.
NIVAR_QUIRK(profitOverSales, "E048");

QString dayText(QDate day) {
    return day.toString("dd/MM/yyyy");
}

/// The sales filters with the profitability's own: the product range, the supplier, the seller and the client.
class ProfitabilityFilters : public SalesFilters {
public:
    // The base is built before profit_, which is why salesOptions is static and reads the argument
    // instead of the member.
    ProfitabilityFilters(Session& session, const ProfitabilityOptions& options)
        : SalesFilters(session, salesOptions(options)), profit_(options) {}

private:
    // Narrows the options to what the base filters know. The type is by product whatever the
    // grouping; the grouping acts only through the select.
    static SalesOptions salesOptions(const ProfitabilityOptions& options) {
        SalesOptions sales{.from = options.from,
                           .to = options.to,
                           .type = SalesType::ByProduct,
                           .currency = options.currency,
                           .states = options.states,
                           .others = options.others,
                           .numbers = options.numbers,
                           .invoiceCurrency = options.invoiceCurrency};
        // The category filters only the reports by category and by product.
        if (options.grouping != ProfitGrouping::Total)
            sales.category = options.category;
        return sales;
    }

    // Conditions on the aliases l, i and d, which are the same in each period, so the tables are
    // not needed. With nothing chosen the condition stays empty.
    Sql more(const PeriodTables&) const override {
        const ProfitabilityOptions& o = profit_;
        Sql condition;
        // Both ends of the range are included.
        if (o.products)
            condition = Sql("l.cnumproduc between :producto1 and :producto2",
                            {{"producto1", o.firstProduct}, {"producto2", o.lastProduct}});
        if (o.supplier.chosen())
            condition = condition && equal({{"i.ccodprovee", o.supplier.code}});
        if (o.seller.chosen())
            condition = condition && equal({{"d.ccodvendor", o.seller.code}});
        if (o.client.chosen())
            condition = condition && equal({{"d.cidcliente", o.client.code}});
        return condition;
    }

    // A copy, so the filters do not depend on the caller's options.
    ProfitabilityOptions profit_;
};

/// The columns that each grouping selects and groups by, before its amounts.
QString groupColumns(ProfitGrouping grouping) {
    // The same text serves the select and the group by, and profitabilityReport takes its order
    // from the first two names, so their places matter. The currency is in each grouping, which
    // keeps sums of different currencies apart.
    switch (grouping) {
    case ProfitGrouping::Total:
        return "d.ccodmoneda";
    case ProfitGrouping::ByCategory:
        return "i.ccateprodu, c.cdesccateg, d.ccodmoneda";
    case ProfitGrouping::ByProduct:
        return "l.cnumproduc, i.cnomproduc, i.cunimedida, i.ccateprodu, c.cdesccateg, d.ccodmoneda";
    }
    // Reached only by a value outside the enumeration.
    return {};
}

// Read by the report and by its layouts, so both use one name. A grouping missing here makes at()
// throw.
const std::map<ProfitGrouping, QString> layoutNames{{ProfitGrouping::Total, "inrerentot"},
                                                    {ProfitGrouping::ByCategory, "inrerencat"},
                                                    {ProfitGrouping::ByProduct, "inrerenpro"}};

/// The five heading variables that the layouts read.
Row headings(const ProfitabilityOptions& options) {
    // True for the report by product as well: it marks the groupings in which the category
    // filters.
    const bool byCategory = options.grouping != ProfitGrouping::Total;
    QString detail;
    if (options.seller.chosen())
        detail = "Vendedor: " + options.seller.code + "-" + options.seller.name.trimmed();
    // The return character puts the client on its own line; the layout prints this value as lines.
    if (options.client.chosen())
        detail += "\rCliente: " + options.client.code + "-" + options.client.name.trimmed();
    if (options.states == InvoiceStates::Voided)
        detail += "Solo facturas anuladas.";
    switch (options.others) {
    case OtherMovements::Voids:
        detail += " Anulaciones";
        break;
    case OtherMovements::Returns:
        detail += " Devoluciones";
        break;
    case OtherMovements::Both:
        detail += " Anulaciones y devoluciones";
        break;
    case OtherMovements::None:
        break;
    }
    // A heading whose filter was not chosen stays empty. The category is left out of the total
    // report because salesOptions does not filter by it there.
    return Row(
        {{"vpvc_detcompra1",
          "Rentabilidad en el período desde el " + dayText(options.from) + " hasta el " + dayText(options.to)},
         {"vpvc_detcompra2",
          byCategory && options.category.chosen() ? "Tipo de producto " + options.category.name.trimmed() : QString()},
         {"vpvc_detcompra3",
          options.products ? "Id producto " + options.firstProduct + "-" + options.lastProduct : QString()},
         {"vpvc_detalle4", options.supplier.chosen()
                               ? "Proveedor: " + options.supplier.code + "-" + options.supplier.name.trimmed()
                               : QString()},
         {"vpvc_detalle5", detail}});
}

Decimal profit(const Row& row) {
    return row.number("total") - row.number("costo");
}

/// (sales − cost) × 100 over the cost, or at one installation over the sales; 0 without a cost.
std::function<Decimal(const Row&)> percentage(bool overSales) {
    // Sales of 150 with a cost of 100 give 50 over the cost and, at the installation that measures
    // over the sales, 33.33.
    return [overSales](const Row& row) {
        const Decimal total = row.number("total");
        const Decimal cost = row.number("costo");
        // Covers a negative cost as well as zero, so a row whose sums come out negative shows 0.
        if (!(cost > Decimal()))
            return Decimal();
        // A cost above zero does not rule out sales of zero, which would be the divisor here.
        if (overSales)
            return total == Decimal() ? Decimal() : (total - cost) * Decimal(100) / total;
        return (total - cost) * Decimal(100) / cost;
    };
}

std::vector<Column> layoutColumns(ProfitGrouping grouping) {
    std::vector<Column> columns;
    switch (grouping) {
    case ProfitGrouping::Total:
        columns.push_back(column("ccodmoneda", "Moneda"));
        break;
    case ProfitGrouping::ByCategory:
        columns.push_back(column("ccateprodu", "Código"));
        columns.push_back(column("cdesccateg", "Tipo de producto"));
        columns.push_back(column("ccodmoneda", "Moneda"));
        break;
    // The category is not a column here, because profitabilityLayout puts it in the title of each
    // group.
    case ProfitGrouping::ByProduct:
        columns.push_back(column("cnumproduc", "Código"));
        columns.push_back(column("cnomproduc", "Producto"));
        columns.push_back(column("cunimedida", "Unidad"));
        columns.push_back(column("ccodmoneda", "Moneda"));
        break;
    }
    // Common to all groupings. The column rentabilidad is not in the statement;
    // profitabilityReport computes it.
    for (Column each : {quantity("cantidad", "Cantidad").total(), amount("total", "Ventas").total(),
                        amount("costo", "Costo").total(), amount("rentabilidad", "Rentabilidad").total()})
        columns.push_back(std::move(each));
    return columns;
}

Layout profitabilityLayout(ProfitGrouping grouping, const QString& title) {
    Layout layout{.names = {layoutNames.at(grouping)},
                  .title = title,
                  .header = {paragraph("{vpvc_detcompra1}"), paragraph("{vpvc_detcompra2}"),
                             paragraph("{vpvc_detcompra3}"), paragraph("{vpvc_detalle4}"),
                             paragraph("{vpvc_detalle5:lines}")},
                  .columns = layoutColumns(grouping)};
    if (grouping == ProfitGrouping::ByProduct)
        layout.groups = {{.by = {"ccateprodu"}, .title = "Categoría {ccateprodu} {cdesccateg}", .total = "Total"}};
    return layout;
}

} // namespace

Report profitabilityReport(Session& session, const ProfitabilityOptions& options) {
    const ProfitabilityFilters filters(session, options);
    const bool withTax = session.fnc_eselcliente(profitWithTax);
    const QString columns = groupColumns(options.grouping);
    // The select of one piece of the periods. It holds references to the filters and the columns,
    // so it is used only within this call.
    const auto half = [&](const PeriodTables& in) {
        const Half h(filters, in);
        // An empty statement tells that this piece has nothing to select.
        if (h.empty())
            return Sql();
        // Joined only for the category's description, which the total does not select.
        const QString category =
            options.grouping == ProfitGrouping::Total ? QString() : " join incateprod c on c.ccateprodu = i.ccateprodu";
        // A line of 1130 with 130 of tax counts as 1000 of sales, or as 1130 at the installation
        // that takes them with tax. The cost is per unit, so it is multiplied by the quantity.
        return "select " + columns + ", sum(" + h.quantity("l.ncantidad") + ") as cantidad, " +
               h.amount(withTax ? "l.npreciotot" : "l.npreciotot - l.nmtoimpues", "total") + ", " +
               h.amount("l.nmontocost * l.ncantidad", "costo", true) + h.from(category) + h.where() + " group by " +
               columns;
    };
    // Drops the aliases, as the order names the result's columns: l.cnumproduc, i.cnomproduc
    // becomes cnumproduc, cnomproduc. The copy is needed because remove changes the text in place.
    const QStringList names = QString(columns).remove(QRegularExpression("\\b[a-z]\\.")).split(", ");
    // By product the choice is between cnumproduc and cnomproduc, by category between ccateprodu
    // and cdesccateg. The total has a single name, so it is settled apart.
    const QString order = options.grouping == ProfitGrouping::Total   ? QString("ccodmoneda")
                          : options.order == ProfitOrder::ProductCode ? names.value(0)
                                                                      : names.value(1);
    const Sql statement = overBothPeriods(
        half, {{PeriodPiece::Main}, {PeriodPiece::Movements, filters.negatesMovements()}, {PeriodPiece::VoidedLater}},
        order);
    session.user.notice("Cargando los datos...");
    Table rows = session.db.orSay({"{error}", Icon::Stop}).query(statement);
    // Taken from the rows already read, with the same function that the workbook uses for its own
    // column.
    rows.compute("rentabilidad", [](const Row& row) { return Value(profit(row)); });
    return {.layout = layoutNames.at(options.grouping), .rows = std::move(rows), .values = headings(options)};
}

Workbook profitabilityWorkbook(Session& session, const Table& rows, ProfitGrouping grouping) {
    Workbook workbook;
    Worksheet& sheet = workbook.sheet();
    // The row where the table starts: 1 without a title block, or 4 below its two rows and a blank
    // one.
    int first = 1;
    if (!session.fnc_eselcliente(profitWithoutTitle)) {
        sheet.write(1, 1, session.values().vpbc_nomempresa);
        sheet.font({1, 1}, "Arial", 14, true);
        sheet.write(1, 5, "Fecha Reporte");
        sheet.bold({1, 5});
        sheet.write(2, 1, "Reporte de Rentabilidad");
        sheet.font({2, 1}, "Arial", 12, true);
        sheet.numberFormat({2, 5}, "dd/mm/yyyy");
        sheet.write(2, 5, session.clock().date());
        first = 4;
    }
    const bool total = grouping == ProfitGrouping::Total;
    // The percentage has no total.
    const SheetColumn percent{"Porcentaje de Utilidad",
                              [overSales = session.fnc_eselcliente(profitOverSales)](const Row& row) {
                                  // The installation was asked once, when the column was made, and
                                  // not for each row.
                                  return Value(percentage(overSales)(row));
                              }};
    std::vector<SheetColumn> columns;
    // Both lists have seven columns, the total's last one blank, because the bold range and the
    // fitted width count on seven.
    if (total)
        columns = {textColumn("Moneda", "ccodmoneda"),
                   amountColumn("Cantidad", "cantidad"),
                   amountColumn("Ventas Totales", "total"),
                   amountColumn("Costo de Ventas", "costo"),
                   amountColumn("Rentabilidad", profit),
                   percent,
                   {" ", [](const Row&) { return Value(" "); }, CellFormat::Text}};
    else
        columns = {textColumn("Código", grouping == ProfitGrouping::ByCategory ? "ccateprodu" : "cnumproduc"),
                   grouping == ProfitGrouping::ByCategory ? textColumn("Tipo de Producto", "cdesccateg")
                                                          : textColumn("Producto", "cnomproduc"),
                   amountColumn("Cantidad", "cantidad"),
                   amountColumn("Ventas", "total"),
                   amountColumn("Costo", "costo"),
                   amountColumn("Rentabilidad", profit),
                   percent};
    // The writer's row is already the next one, so the total just written is one above it.
    const auto bolden = [](SheetWriter& writer, const SheetRows&) {
        const int row = writer.row() - 1;
        writer.sheet().bold({row, 1, row, 7});
    };
    SheetShape shape{.columns = std::move(columns),
                     .total = "TOTALES:",
                     .totalGap = 1,
                     .totalClosing = bolden,
                     .progress =
                         [&session](qsizetype index, qsizetype count) {
                             // Multiplies before dividing, as these are whole numbers: row 50 of
                             // 200 gives 25 %. A count of zero reads as 100 and avoids the
                             // division.
                             session.user.notice("Creando archivo adjunto..." +
                                                 QString::number(count == 0 ? 100 : index * 100 / count) + " %");
                         },
                     .fitTo = 7,
                     .widths = {{1, 13.30}}};
    // Each category's rows in a block, the categories in ascending order, the rows in theirs.
    const Table ordered = grouping == ProfitGrouping::ByProduct ? rows.sorted({"ccateprodu", "cdesccateg"}) : rows;
    // Needs the rows sorted by the same two columns, so that each category comes as one unbroken
    // block.
    if (grouping == ProfitGrouping::ByProduct) {
        shape.groups = {{.by = {"ccateprodu", "cdesccateg"},
                         .subtotal = "Rentabilidad: ",
                         .closing = [bolden](SheetWriter& writer, const SheetRows& block) {
                             // Any row of the block would do, since all share the category's code
                             // and description.
                             const Row& row = block.rows[block.first];
                             // Goes on the subtotal's row, in the column next to its label.
                             writer.cell(writer.row() - 1, 2,
                                         row.text("ccateprodu").trimmed() + " - " + row.text("cdesccateg").trimmed(),
                                         CellFormat::None, true);
                             bolden(writer, block);
                         }}};
    }
    // Takes the sorted table, not the rows received, which may have their categories interleaved.
    SheetWriter(sheet, std::move(shape), first).write(ordered);
    // Replaces the last percentage with an empty notice.
    session.user.notice({});
    return workbook;
}

// One layout for each grouping, under the names that profitabilityReport gives its reports.
std::vector<Layout> profitabilityLayouts() {
    return {profitabilityLayout(ProfitGrouping::Total, "Rentabilidad total del período"),
            profitabilityLayout(ProfitGrouping::ByCategory, "Rentabilidad por categoría de producto"),
            profitabilityLayout(ProfitGrouping::ByProduct, "Rentabilidad detallada por producto")};
}

} // namespace nivar
