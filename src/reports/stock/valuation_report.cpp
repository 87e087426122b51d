/*
 * Builds two stock reports from SQL statements and puts one of them in a workbook. The valuation
 * replaces the unit cost of each stock row with one worked out by getcosto for that row's
 * quantity; the rotation sets a product's sales in a period against its opening and closing stock.
 * Both collect their conditions as fragments with bound parameters, compute further columns once
 * the rows are read, and leave heading lines in the report's values, the first of which the
 * workbook reuses.
 */
#include "reports/stock/valuation_report.h"

#include "core/report_query.h"
#include "core/session.h"
#include "reports/kit/sheet_writer.h"
#include "reports/stock/product_ranges.h"
#include "stock/costing.h"

namespace nivar {
namespace {

QString dayText(QDate day) {
    return day.toString("dd/MM/yyyy");
}

/// The warehouses that the list offers: the user's at the installation by budget code, else every one.
Sql offeredWarehouses(Session& session) {
    return session.startsAs(stockByBudget)
               ? Sql("e.ccodbodega in (select ccodbodega from fausuxbode where ccodigousu = :usuario)",
                     {{"usuario", session.vpbc_codusuario}})
               : Sql("e.ccodbodega in (select ccodbodega from inbodegas)");
}

// The conditions use the aliases i for inproducto and e for inexistenc, so they fit only a
// statement that names its tables that way. An optional filter that is not chosen is left out
// altogether.
Sql valuationConditions(Session& session, const ValuationOptions& options) {
    ReportFilters filters;
    filters.add(options.allWarehouses ? offeredWarehouses(session) : equal({{"e.ccodbodega", options.warehouse.code}}));
    addProductRanges(filters, options);
    if (options.category.chosen())
        filters.add(equal({{"i.ccateprodu", options.category.code}}));
    if (options.location != allLocations)
        filters.add(equal({{"e.clocalizac", options.location.trimmed()}}));
    if (options.budgetFilter)
        filters.add(equal({{"i.ccodpresup", options.budget}}));
    // Stock above zero is more than a choice of rows: the valuation later divides the cost by this
    // quantity, and a 0 would break that.
    filters.add("i.cmaneexist = 'S' and e.nexistenci > 0");
    return filters.condition();
}

QString valuationOrder(ValuationOrder order) {
    // The text goes into the statement without a parameter, which works because it can only be one
    // of these three column names.
    return order == ValuationOrder::Location      ? "e.clocalizac"
           : order == ValuationOrder::ProductName ? "i.cnomproduc"
                                                  : "i.cnumproduc";
}

} // namespace

Report valuationReport(Session& session, const ValuationOptions& options) {
    checkProductRanges(options);
    Report report{.layout = "inrevaluac"};
    report.rows =
        session.db.orSay({"{error}", Icon::Stop})
            .query(Sql("select i.cnumproduc, i.cnomproduc, i.ccateprodu, i.npreciouni, i.nprecioven, i.nmtoutilid, "
                       "i.nimpuestos, i.cvariaprec, i.cpermventa, e.clocalizac, i.cmaneexist, e.nexistenci, "
                       "i.ctipvaluac, i.ntotal, e.ccodbodega, e.clote from inproducto i join inexistenc e on "
                       "e.cnumproduc = i.cnumproduc") +
                   where(valuationConditions(session, options)) + " order by " + valuationOrder(options.order));
    // Each stock row on its own, from its product's layers: two rows of one product both take the oldest layers.
    for (qsizetype index = 0; index < report.rows.size(); ++index) {
        const Row& row = report.rows[index];
        const Decimal quantity = row.number("nexistenci");
        const Decimal cost = getcosto(session, row,
                                      {.product = row.text("cnumproduc"),
                                       .quantity = quantity,
                                       .warehouse = row.text("ccodbodega"),
                                       .lot = row.text("clote"),
                                       .valuation = row.text("ctipvaluac")});
        // getcosto gives the cost of the whole quantity, so it is divided to get a unit cost: 3
        // units costing 45 give 15. A negative result is stored undivided.
        report.rows.set(index, "npreciouni", cost < Decimal() ? Decimal() : cost / quantity);
    }
    // This comes after the loop, or the value would use the product's stored cost that the query
    // brought: 3 units at the new 15 give 45.
    report.rows.compute("nvalor",
                        [](const Row& row) { return Value(row.number("nexistenci") * row.number("npreciouni")); });
    report.values.set("vpbc_detprecio1", "Valuación de Inventarios");
    report.values.set("vpbc_detprecio2",
                      options.category.chosen() ? "Tipo de producto " + options.category.name : QString());
    report.values.set("vpbc_detprecio3", options.firstProduct.trimmed().isEmpty()
                                             ? QString()
                                             : "Id producto " + options.firstProduct + "-" + options.lastProduct);
    report.values.set("vpbc_detprecio4",
                      options.allWarehouses ? QString("Todas las Bodegas.") : "Bodega " + options.warehouse.name);
    return report;
}

Report rotationReport(Session& session, const RotationOptions& options) {
    // Each date is checked on its own first, so the comparison works on valid dates; equal dates
    // are accepted as a period of one day.
    refuseIf(!options.from.isValid(), {"La fecha inicial es incorrecta", Icon::Stop}, "dfechainic");
    refuseIf(!options.to.isValid(), {"La fecha final es incorrecta", Icon::Stop}, "dfechafina");
    refuseIf(options.from > options.to, {"La fecha final debe ser mayor o igual a la inicial", Icon::Stop},
             "dfechafina");
    const auto guarded = session.db.orSay({"{error}", Icon::Stop});
    // Each condition is used in an existence check and again in the main statement, so the aliases
    // m and d must mean the same tables in both.
    const Sql movements = withinDays("m.dfechamovi", options.from, options.to);
    const Sql invoices = withinDays("d.dfechacrea", options.from, options.to);
    // The two checks look at the period alone. A chosen warehouse without movements therefore
    // passes, and its stock figures come out as 0.
    refuseIf(!guarded.exists(Sql("select 1 from inhmovinve m") + where(movements)),
             "No se ha realizado el cierre de inventario para el rango de fechas seleccionado");
    refuseIf(!guarded.exists(Sql("select 1 from fahdocumen d") + where(invoices)),
             "No se ha realizado el cierre de cajas para el rango de fechas seleccionado");
    session.user.notice("Procesando Datos...");
    // The opening and closing stock of the chosen warehouse's movements; the sales of every warehouse.
    const Sql ofWarehouse =
        options.warehouse.chosen() ? Sql(" and m.ccodbodega = :bodega", {{"bodega", options.warehouse.code}}) : Sql();
    const auto stockAt = [&](const QString& column, const QString& order) {
        // Takes one column of one movement: with ascending dates, nexistante of the earliest is
        // the opening stock; with descending dates, nexistdesp of the latest is the closing. A
        // product without movements in the period gets 0.
        return Sql("coalesce((select m." + column + " from inhmovinve m where m.cnumproduc = i.cnumproduc and ") +
               movements + ofWarehouse + " order by m.dfechamovi " + order + " limit 1), 0)";
    };
    ReportFilters filters;
    filters.add("i.cmaneexist = 'S'");
    if (options.category.chosen())
        filters.add(equal({{"i.ccateprodu", options.category.code}}));
    if (options.products)
        filters.add(Sql("i.cnumproduc between :producto1 and :producto2",
                        {{"producto1", options.products->first}, {"producto2", options.products->second}}));
    Report report{.layout = "inrerotaci"};
    // Sales are summed per product, net of returned units, before the join, so they do not
    // multiply the product's row; 12 sold with 2 returned count as 10. The left join keeps
    // products without sales, with 0.
    report.rows = guarded.query(
        Sql("select i.cnumproduc, i.cnomproduc, ") + stockAt("nexistante", "asc") + " as inicial, " +
        stockAt("nexistdesp", "desc") +
        " as final, coalesce(v.ventas, 0) as ventas from inproducto i left join (select l.cnumproduc, "
        "sum(l.ncantidad - l.ncantdevol) as ventas from fahdetadoc l join fahdocumen d on d.cnumdocume = "
        "l.cnumdocume and d.nconscierr = l.nconscierr where d.cstatdocum = 'N' and " +
        invoices + " group by l.cnumproduc) v on v.cnumproduc = i.cnumproduc" + where(filters.condition()) +
        (options.order == RotationOrder::ProductName ? " order by i.cnomproduc" : " order by i.cnumproduc"));
    session.user.notice({});
    // Both ends count: from the 1st to the 31st is 30 + 1 = 31 days.
    const Decimal days(options.from.daysTo(options.to) + 1);
    report.rows.compute("rotacion", [&](const Row& row) {
        const Decimal sales = row.number("ventas");
        // As days of stock, a closing stock of 50 with 100 sold in 30 days gives 50 / 100 * 30 =
        // 15. Otherwise it is sales over average stock: 100 sold with 40 at the start and 60 at
        // the end give 100 / 50 = 2. A divisor of 0 or less gives 0, which avoids dividing by
        // zero.
        if (options.daysOfStock)
            return Value(sales > Decimal() ? row.number("final") / sales * days : Decimal());
        const Decimal average = (row.number("inicial") + row.number("final")) / Decimal(2);
        return Value(average > Decimal() ? sales / average : Decimal());
    });
    report.values.set("vpbc_detcompra1", "Rotación de productos en el periodo desde el " + dayText(options.from) +
                                             " hasta el " + dayText(options.to));
    report.values.set("vpbc_detcompra2",
                      options.category.chosen() ? "Tipo de producto " + options.category.name : QString());
    report.values.set("vpbc_detcompra3", options.products && !options.products->first.trimmed().isEmpty()
                                             ? "Id producto " + options.products->first + "-" + options.products->second
                                             : QString());
    report.values.set("vpbc_detcompra4", options.warehouse.chosen() ? "Bodega " + options.warehouse.name : QString());
    return report;
}

// Expects a report from rotationReport, whose computed columns and first heading line it reads. It
// neither shows nor saves the workbook; that is left to the caller.
Workbook rotationWorkbook(Session& session, const Report& report) {
    Workbook workbook;
    Worksheet& sheet = workbook.sheet();
    sheet.write(1, 1, session.values().vpbc_nomempresa.trimmed());
    sheet.font({1, 1}, {}, 20, true);
    sheet.write(2, 1, "Núcleo DE Inventarios");
    sheet.bold({2, 1});
    sheet.write(3, 1, "Preparado por: ");
    sheet.bold({3, 1});
    sheet.write(3, 2, session.vpbc_nomusuario);
    sheet.write(5, 1, report.values.text("vpbc_detcompra1"));
    SheetShape shape{.columns = {textColumn("Código", "cnumproduc"), textColumn("Producto", "cnomproduc"),
                                 amountColumn("Inv. Inicial", "inicial"), amountColumn("Inv. Final  ", "final"),
                                 amountColumn("Vtas Periodo", "ventas"), amountColumn("Rotación    ", "rotacion")},
                     .heading = false,
                     .total = "Total de Movimientos ",
                     .totalGap = 3,
                     .progress =
                         [&session](qsizetype done, qsizetype total) {
                             session.user.notice("Exportando a Excel\n" +
                                                 QString::number(qRound(100.0 * double(done) / double(total))) + " %");
                         },
                     .widths = {{1, 16}, {2, 35}, {3, 12}, {4, 12}, {5, 12}, {6, 12}}};
    SheetWriter writer(sheet, std::move(shape), 8);
    // The shape turns its own heading off, so the headings are written here, in row 8, and the
    // skip then moves the writer on before the rows begin.
    for (size_t column = 0; column < writer.columns().size(); ++column)
        writer.cell(8, writer.columnAt(column), writer.columns()[column].heading, CellFormat::None, true);
    writer.skip(2);
    writer.write(report.rows);
    return workbook;
}

} // namespace nivar
