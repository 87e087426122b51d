#include "reports/inventory/movements_report.h"

namespace nivar {
namespace {

using namespace banded;

/// The column is printed when the report's rows carry it.
Column carried(Column column, const QString& name) {
    return std::move(column).when([name](const Scope& scope) { return scope.report().rows.has(name); });
}

/// The heading lines that the builders leave after the period, which the report's filter puts under the title:
/// the category, the products and the warehouse.
Blocks heading() {
    return {paragraph("{vpbc_detcompra2} {vpbc_detcompra3} {vpbc_detcompra4}"),
            paragraph("Cliente {lcnombrecliente}").when([](const Scope& scope) {
                return !scope.text("lcnombrecliente").isEmpty();
            }),
            paragraph("Proveedor {lcnombreprov}").when([](const Scope& scope) {
                return !scope.text("lcnombreprov").isEmpty();
            })};
}

/// The movement's own columns, the invoice's number where the rows carry it and the user asked for it.
std::vector<Column> movementColumns() {
    return {date("dfechamovi", "Fecha"),
            column("ctipodocum", "Origen"),
            column("cdesmovimi", "Tipo de movimiento"),
            column("cllavedocu", "Documento"),
            carried(column("cnumfactur", "Factura"), "cnumfactur").when([](const Scope& scope) {
                return scope.yes("vlcc_mostrarfact");
            }),
            carried(column("cnomunidad", "Unidad"), "cconxbodeg"),
            column("ccodbodega", "Bodega")};
}

std::vector<Column> joined(std::vector<Column> first, const std::vector<Column>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

/// By product, each movement with its quantity and costs; "Costo Actual" is the cost before the movement. The
/// summaries print each product's totals alone.
Layout byProduct() {
    return {.names = {"inremovinv", "inremovind", "inremovin4", "inremovinc", "inremovpdr"},
            .title = "Movimientos de Inventario",
            .paper = landscape,
            .header = heading(),
            .groups = {{.by = {"cnumproduc"}, .title = "Producto {cnumproduc} {cnomproduc}", .total = "Total"}},
            .columns = joined(movementColumns(),
                              {quantity("ncantidad", "Cantidad").total(), amount("nprecioant", "Costo Actual"),
                               amount("npreciotot", "Costo Total").total(), column("cnumasient", "Asiento")}),
            .rowsShown = [](const Scope& scope) { return scope.yes("lc_bdetalles"); },
            .footer = {rule(), paragraph("Movimientos: {count}").muted()}};
}

/// By warehouse and product, the movements with their totals. The rows come in the order asked for, by product
/// code unless told otherwise: each warehouse's are brought together, in that order.
Layout byWarehouse() {
    return {.names = {"inremovin2", "inremopdr2"},
            .title = "Movimientos de Inventario por bodega",
            .paper = landscape,
            .header = heading(),
            .order = {"ccodbodega"},
            .groups = {{.by = {"ccodbodega"}, .title = "Bodega {ccodbodega}", .total = "Total de la bodega"},
                       {.by = {"cnumproduc"}, .title = "Producto {cnumproduc} {cnomproduc}", .total = "Total"}},
            .columns = {date("dfechamovi", "Fecha"), column("ctipodocum", "Origen"), column("cllavedocu", "Documento"),
                        quantity("ncantidad", "Cantidad").total(), amount("npreciouni", "Costo"),
                        amount("npreciotot", "Costo Total").total()},
            .footer = {rule(), paragraph("Movimientos: {count}").muted()}};
}

/// Each movement with the stock and the cost before and after it.
Layout withStock() {
    return {.names = {"inremovin3", "inremopdr3"},
            .title = "Movimientos de Inventario con existencias",
            .paper = landscape,
            .header = heading(),
            .groups = {{.by = {"cnumproduc"}, .title = "Producto {cnumproduc} {cnomproduc}", .total = "Total"}},
            .columns = joined(movementColumns(),
                              {quantity("nexistante", "Exist. Anterior"), quantity("ncantidad", "Cantidad").total(),
                               quantity("nexistdesp", "Exist. Actual"), amount("nprecioant", "Costo Anterior"),
                               amount("npreciodes", "Costo Final"), amount("npreciotot", "Costo Total").total(),
                               column("ccodigousu", "Usuario")}),
            .footer = {rule(), paragraph("Movimientos: {count}").muted()}};
}

} // namespace

std::vector<Layout> movementsLayouts() {
    return {byProduct(), byWarehouse(), withStock()};
}

} // namespace nivar
