/*
 * Builds the report of consignment sales: one statement over the open and closed periods, and the
 * two layouts that can print its rows. The filter's byProduct flag chooses the select, its order
 * and the layout name together, and these must agree because a layout finds its columns by name.
 * Both selects share the same joins and the same condition, so they cover the same sales and
 * differ only in detail.
 */
#include "reports/consignment/consignment_report.h"

#include "core/report_query.h"
#include "core/session_core.h"

namespace nivar {
namespace {

using namespace banded;

// Qt reads MM as the month and mm as minutes, so the capitals matter. A day that is not set gives
// an empty text.
QString dayText(QDate day) {
    return day.toString("dd/MM/yyyy");
}

// The aliases d, l, p, s, c and u are shared with the filters and both selects, so renaming one
// means changing all of them. These are inner joins: a line whose product, supplier, register or
// unit has no row is left out. Only the documents and their lines are looked up by period.
QString joins(const RegisterFamily& family, const PeriodTables& in) {
    return " from " + in(family.documents) + " d join " + in(family.documentLines) +
           " l on l.nconsdocum = d.nconsdocum join inproducto p on p.cnumproduc = l.cnumproduc "
           "join cpprovedor s on s.ccodprovee = p.ccodprovee join " +
           family.registers + " c on c.ccodigocaj = d.ccodigocaj join inunidades u on u.cunimedida = l.cunimedida";
}

// The price has no total, since adding unit prices means nothing; quantity, discount, tax and
// amount have one. The texts in braces are filled by name from the report's values or from the
// row.
Layout detailedLayout() {
    return {.names = {"farevencon"},
            .title = "Ventas por consignación",
            .paper = landscape,
            .header = {paragraph("{vpbc_detcompra1}"), paragraph("{vpbc_detcompra2}")},
            .groups = {{.by = {"ccodprovee"}, .title = "Proveedor {ccodprovee} {ccompania}", .total = "Total"}},
            .columns = {column("cnumdocume", "Factura"), date("dfechacrea", "Fecha"), column("cnombrecaj", "Caja"),
                        column("cnumproduc", "Producto"), column("cnomproduc", "Descripción"),
                        column("cnombcorto", "Unidad"), quantity("ncantidad", "Cantidad").total(),
                        amount("npreciouni", "Precio"), amount("nmontodesc", "Descuento").total(),
                        amount("nmtoimpues", "Impuesto").total(), amount("npreciotot", "Total").total()}};
}
Layout byProductLayout() {
    return {.names = {"farevenco1"},
            .title = "Ventas por consignación, resumidas por producto",
            .header = {paragraph("{vpbc_detcompra1}"), paragraph("{vpbc_detcompra2}")},
            .groups = {{.by = {"ccodprovee"}, .title = "Proveedor {ccodprovee} {ccompania}", .total = "Total"}},
            .columns = {column("cnumproduc", "Producto"), column("cnomproduc", "Descripción"),
                        column("cnombcorto", "Unidad"), quantity("ncantidad", "Cantidad").total(),
                        amount("nmontodesc", "Descuento").total(), amount("nmtoimpues", "Impuesto").total(),
                        amount("npreciotot", "Total").total()}};
}
} // namespace

Report consignmentSales(Session& session, const RegisterFamily& family, const ConsignmentFilter& filter) {
    ReportFilters filters;
    // These two fixed conditions define the report and apply whatever else is chosen; the filters
    // below only narrow it.
    filters.add(withinDays("d.dfechacrea", filter.from, filter.to) && "p.cgeneracxp = 'S' and d.cstatdocum = 'N'");
    // The numbers are compared as the texts they are, without a cast, so both ends need the same
    // padding as the column: 0099 comes before 0100, but 99 comes after 100.
    if (filter.numbers)
        filters.add(Sql("d.cnumdocume between :primera and :ultima",
                        {{"primera", filter.numbers->first}, {"ultima", filter.numbers->second}}));
    if (!filter.ccodprovee.isEmpty())
        filters.add(equal({{"p.ccodprovee", filter.ccodprovee}}));
    if (!filter.ccodigocaj.isEmpty())
        filters.add(equal({{"d.ccodigocaj", filter.ccodigocaj}}));
    if (!filter.cnumproduc.isEmpty())
        filters.add(equal({{"l.cnumproduc", filter.cnumproduc}}));
    // A quick sale's header names no warehouse: its lines do.
    if (!filter.ccodbodega.isEmpty())
        filters.add(Sql("coalesce(nullif(d.ccodbodega, ''), l.ccodbodega) = :bodega", {{"bodega", filter.ccodbodega}}));

    const Sql select =
        filter.byProduct
            ? overBothPeriods(
                  [&](const PeriodTables& in) {
                      // Each selected column that is not a sum must also stand in the group by, or
                      // PostgreSQL and other strict databases refuse the statement. The order is
                      // given by output names, because the aliases exist only inside the select.
                      return Sql("select p.ccodprovee, s.ccompania, l.cnumproduc, p.cnomproduc, u.cnombcorto, "
                                 "sum(l.ncantidad) as ncantidad, sum(l.nmtoimpues) as nmtoimpues, "
                                 "sum(l.npreciotot) as npreciotot, sum(l.nmontodesc) as nmontodesc" +
                                 joins(family, in)) +
                             where(filters.condition()) +
                             " group by p.ccodprovee, s.ccompania, l.cnumproduc, p.cnomproduc, u.cnombcorto";
                  },
                  "ccompania, cnomproduc")
            : overBothPeriods(
                  [&](const PeriodTables& in) {
                      // More columns are selected than detailedLayout prints, among them the order
                      // number, the customer's name and the accounting entry.
                      return Sql("select p.ccodprovee, s.ccompania, ltrim(d.cnotadocum) as cnotadocum, d.cnumdocume, "
                                 "l.cnumproduc, p.cnomproduc, d.ccodigocaj, c.cnombrecaj, u.cnombcorto, l.ncantidad, "
                                 "l.npreciouni, l.ndescuento, l.nmtoimpues, l.npreciotot, l.nmontodesc, d.cnumpedido, "
                                 "d.cnombrecli, d.dfechacrea, d.ccodigolin, d.cnumoperac, d.ctipasient, d.cnumasient" +
                                 joins(family, in)) +
                             where(filters.condition());
                  },
                  "ccompania, cnumproduc");
    // The heading follows the last number: when it is blank, the line stays empty. Ends of 0010
    // and 0020 give "Rango de Facturas 0010-0020".
    const QString range =
        filter.numbers && !filter.numbers->second.trimmed().isEmpty()
            ? "Rango de Facturas " + filter.numbers->first.trimmed() + "-" + filter.numbers->second.trimmed()
            : QString();
    // The layout name must be one of those in names above, and the keys of the values must match
    // the texts in braces of its header.
    return {.layout = filter.byProduct ? "farevenco1" : "farevencon",
            .rows = session.db.orSay({"{error}", Icon::Stop}).query(select),
            .values = Row({{"vpbc_detcompra1", "Ventas por consignación en el periodo desde el " +
                                                   dayText(filter.from) + " hasta el " + dayText(filter.to)},
                           {"vpbc_detcompra2", range}})};
}

std::vector<Layout> consignmentLayouts() {
    return {detailedLayout(), byProductLayout()};
}

} // namespace nivar
