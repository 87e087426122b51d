/*
 * Turns the chosen filters into one SQL condition, runs one select with it over the movement
 * tables of both periods, and hands the rows back with their heading texts under a layout name.
 * The function at the end describes how that layout is printed. The two meet only through the
 * layout name, the column names of the select and the four heading variables, so a rename on one
 * side has to be made on the other.
 */
#include "reports/purchases/purchases_by_product.h"

#include "core/report_query.h"
#include "core/session_core.h"
#include "reports/other_movements.h"
#include "stock/history_twins.h"

namespace nivar {
namespace {

using namespace banded;

QString dayText(QDate day) {
    return day.toString("dd/MM/yyyy");
}

} // namespace

Report purchasesByProduct(Session& session, const PurchasesByProductOptions& options) {
    // A voided purchase document is "N"; the range is the document's date, whole days.
    Sql condition = "p.cstatdocum <> 'N'" && withinDays("p.dfechdocum", options.from, options.to);
    // Category and warehouse count only when ticked and chosen. The same flags decide the heading
    // lines further down, so a heading names a filter only when the query applied it.
    const bool category = options.categoryTicked && options.category.chosen();
    const bool product = !options.cnumproduc.trimmed().isEmpty();
    const bool warehouse = options.warehouseTicked && options.warehouse.chosen();
    if (category)
        condition = condition && equal({{"i.ccateprodu", options.category.code}});
    if (product)
        condition = condition && equal({{"m.cnumproduc", options.cnumproduc.trimmed()}});
    if (warehouse)
        condition = condition && equal({{"m.ccodbodega", options.warehouse.code}});

    const Table company = session.db.orSay({"{error}", Icon::Stop}).query("select * from gecompania");
    session.user.notice("Recopilando Información");
    // Any order other than the two tested here falls back to the product code. The names carry no
    // m., p. or i. prefix, as they stand in the result's columns.
    const QString order = options.order == PurchasesOrder::DocumentDate  ? "dfechdocum"
                          : options.order == PurchasesOrder::ProductName ? "cnomproduc"
                                                                         : "cnumproduc";
    const Sql statement = overBothPeriods(
        [&](const PeriodTables& in) {
            // Only the movement table changes with the period; the joined tables, columns and
            // condition stay the same. The joins are inner, so a movement without a purchase
            // document or without a product record gives no row.
            return "select m.cnumproduc, m.ccodmovinv, m.ctipodocum, m.cllavedocu, m.dfechamovi, m.cunimedida, "
                   "m.ncantidad, m.ccodbodega, m.ccodbodego, m.npreciouni, m.npreciotot, m.nexistante, m.nexistdesp, "
                   "m.nprecioant, m.npreciodes, m.ctipasient, m.cnumasient, m.ccuentacon, m.cdescripci, "
                   "p.cstatdocum, p.cnumdocume, p.ccodprovee, p.cnotadocum, p.dfechdocum, i.cnomproduc, "
                   "i.nprecioven, i.ccateprodu from " +
                   in(movementTwins) +
                   " m join cpdocument p on p.cllavedocu = m.cllavedocu join inproducto i on i.cnumproduc = "
                   "m.cnumproduc" +
                   where(condition);
        },
        order);
    Table rows = session.db.orSay({"{error}", Icon::Stop, "Mensaje del sistema"}).query(statement);
    session.user.notice({});
    // All four heading variables are set, because the layout names all four; a filter that was not
    // applied leaves its line blank.
    Report report{
        .layout = "inrecompra",
        .rows = std::move(rows),
        .values =
            Row({{"vpbc_detcompra1",
                  "Compras en el periodo desde el " + dayText(options.from) + " hasta el " + dayText(options.to)},
                 {"vpbc_detcompra2", category ? "Tipo de producto " + options.category.name.trimmed() : QString()},
                 {"vpbc_detcompra3", product ? "Id producto " + options.cnumproduc.trimmed() : QString()},
                 {"vpbc_detcompra4", warehouse ? "Bodega " + options.warehouse.name.trimmed() : QString()}})};
    report.tables.insert("curcompania", company);
    return report;
}

std::vector<Layout> purchasesByProductLayouts() {
    // Only the quantity and the line total are summed. Unit cost, stock before and after, and sale
    // price belong to a single movement, and their sums would mean nothing.
    return {
        {.names = {"inrecompra"},
         .title = "Compras por producto",
         .paper = landscape,
         .header = {paragraph("{vpbc_detcompra1}"), paragraph("{vpbc_detcompra2}"), paragraph("{vpbc_detcompra3}"),
                    paragraph("{vpbc_detcompra4}")},
         .groups = {{.by = {"cnumproduc"}, .title = "Producto {cnumproduc} {cnomproduc}", .total = "Total"}},
         .columns = {date("dfechdocum", "Fecha"), column("cnumdocume", "Documento"), column("ccodprovee", "Proveedor"),
                     column("ccodbodega", "Bodega"), column("cunimedida", "Unidad"),
                     quantity("ncantidad", "Cantidad").total(), amount("npreciouni", "Costo unitario"),
                     amount("npreciotot", "Total").total(), quantity("nexistante", "Exist. antes"),
                     quantity("nexistdesp", "Exist. después"), amount("nprecioven", "Precio venta")}}};
}

} // namespace nivar
