/*
 * Builds one grouped query over invoice lines and describes the printed layouts that show its
 * rows. discountsReport turns the options into conditions, runs the query and returns the rows
 * with the name of a layout and the header texts; discountsLayouts gives the layouts under those
 * same names. The aliases of the query must match the column names of the layouts.
 */
#include "reports/discounts/discounts_report.h"

#include "core/report_query.h"
#include "core/session_core.h"

namespace nivar {
namespace {

using namespace banded;

// Shared by the layouts and the report, so the name asked for and the name offered cannot drift
// apart.
const std::map<DiscountGrouping, QString> layoutNames{{DiscountGrouping::Total, "inredestot"},
                                                      {DiscountGrouping::ByCategory, "inredescat"},
                                                      {DiscountGrouping::ByProduct, "inredespro"}};

// Makes a new list on each call, which lets discountsLayout move the columns out of it.
std::vector<Column> amounts() {
    return {quantity("cantidad", "Cantidad").total(), amount("total", "Ventas netas").total(),
            amount("costo", "Costo").total(), amount("descuento", "Descuento").total()};
}

// The amounts follow the grouping columns. The three header lines are filled from the values of
// the same names that discountsReport returns.
Layout discountsLayout(DiscountGrouping grouping, const QString& title, std::vector<Column> columns) {
    for (Column& each : amounts())
        columns.push_back(std::move(each));
    return {.names = {layoutNames.at(grouping)},
            .title = title,
            .header = {paragraph("{vpbc_detcompra1}"), paragraph("{vpbc_detcompra2}"), paragraph("{vpbc_detcompra3}")},
            .columns = std::move(columns)};
}

} // namespace

Report discountsReport(Session& session, const DiscountsOptions& options) {
    // Only closed periods: an open period's invoices count once their register is closed. Whole days.
    Sql condition = withinDays("d.dfechacrea", options.from, options.to) && "d.cstatdocum = 'N'";
    if (options.numbers)
        condition = condition && Sql("d.cnumdocume between :primera and :ultima",
                                     {{"primera", options.numbers->first}, {"ultima", options.numbers->second}});
    if (options.products)
        condition = condition && Sql("l.cnumproduc between :producto1 and :producto2",
                                     {{"producto1", options.firstProduct}, {"producto2", options.lastProduct}});
    const bool total = options.grouping == DiscountGrouping::Total;
    // The category is a column of the product table, which the total does not join, so a chosen
    // category is left aside there.
    const bool byCategory = !total && options.category.chosen();
    if (byCategory)
        condition = condition && equal({{"i.ccateprodu", options.category.code}});
    // The same list serves the select and the group by, which keeps each plain column of the
    // select grouped.
    const QString columns = options.grouping == DiscountGrouping::ByCategory
                                ? "i.ccateprodu, c.cdesccateg"
                                : "l.cnumproduc, i.cnomproduc, i.cunimedida, i.ccateprodu, c.cdesccateg";
    // Net sales leave out the tax: a line of 113 with 13 of tax adds 100. The cost is multiplied
    // by the quantity, so 20 times 3 adds 60.
    const QString sums = "sum(l.ncantidad) as cantidad, sum(l.npreciotot - l.nmtoimpues) as total, "
                         "sum(l.nmontocost * l.ncantidad) as costo, sum(l.nmontodesc) as descuento";
    Sql statement = "select " + (total ? QString() : columns + ", ") + sums +
                    " from fahdocumen d join fahdetadoc l on l.nconscierr = d.nconscierr and l.cnumdocume = "
                    "d.cnumdocume" +
                    (total ? QString()
                           : QString(" join inproducto i on i.cnumproduc = l.cnumproduc join incateprod c on "
                                     "c.ccateprodu = i.ccateprodu")) +
                    where(condition);
    // The order is a position in the select: 2 is the category's or product's name, and another
    // value falls back to 1, the code. The total has no grouping and gives a single row.
    if (!total)
        statement += " group by " + columns + " order by " + QString::number(options.order == 2 ? 2 : 1);
    session.user.notice("Recopilando Información");
    Table rows = session.db.orSay({"{error}", Icon::Stop, "Mensaje del sistema"}).query(statement);
    // The empty notice takes the progress text away once the query is back.
    session.user.notice({});
    const auto day = [](QDate date) { return date.toString("dd.MM.yyyy"); };
    return {.layout = layoutNames.at(options.grouping),
            .rows = std::move(rows),
            .values = Row(
                {{"vpbc_detcompra1",
                  "Descuentos en el periodo desde el " + day(options.from) + " hasta el " + day(options.to)},
                 {"vpbc_detcompra2", byCategory ? "Tipo de producto " + options.category.name.trimmed() : QString()},
                 {"vpbc_detcompra3", !options.firstProduct.isEmpty()
                                         ? "Id producto " + options.firstProduct + "-" + options.lastProduct
                                         : QString()}})};
}

std::vector<Layout> discountsLayouts() {
    return {discountsLayout(DiscountGrouping::Total, "Descuentos del período", {}),
            discountsLayout(DiscountGrouping::ByCategory, "Descuentos por tipo de producto",
                            {column("ccateprodu", "Código"), column("cdesccateg", "Tipo de producto")}),
            discountsLayout(DiscountGrouping::ByProduct, "Descuentos por producto",
                            {column("cnumproduc", "Código"), column("cnomproduc", "Producto"),
                             column("cunimedida", "Unidad"), column("cdesccateg", "Tipo de producto")})};
}

} // namespace nivar
