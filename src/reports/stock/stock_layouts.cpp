#include "reports/stock/stock_report.h"

namespace nivar {
namespace {

using namespace banded;

/// The column is printed when the report's rows carry it.
Column carried(Column column, const QString& name) {
    return std::move(column).when([name](const Scope& scope) { return scope.report().rows.has(name); });
}
/// The costs and values are printed when "Mostrar costo" is ticked.
Column costly(Column column) {
    return std::move(column).when([](const Scope& scope) { return scope.yes("vpbl_muestcost"); });
}

/// The stock's date, the closing's when the report reads one, and the supplier chosen.
Blocks heading() {
    return {
        paragraph("Existencias al {dfeccierre:date}"),
        paragraph("Datos al cierre del {vlcc_dfeccierre}").when([](const Scope& scope) {
            return !scope.text("vlcc_dfeccierre").isEmpty();
        }),
        paragraph("Proveedor {vlcc_prov}").when([](const Scope& scope) { return !scope.text("vlcc_prov").isEmpty(); })};
}

/// Each stock row with its batch, expiry, location, reorder point, cost and value; the sale price where the
/// installation lists prices, and the last purchase and sale where the rows carry them.
std::vector<Column> stockColumns(bool warehouse) {
    std::vector<Column> columns;
    if (warehouse)
        columns.push_back(column("ccodbodega", "Bodega"));
    for (Column each :
         {column("cnumproduc", "Código"), column("cnomproduc", "Producto"), column("cnombcorto", "Unidad"),
          column("clote", "Lote"), date("dfechavenc", "Vence"), column("clocalizac", "Localización"),
          quantity("nexistenci", "Existencia"), quantity("reorder", "Mínimo"), costly(amount("npreciouni", "Costo")),
          costly(amount("nmontotota", "Valor").total())})
        columns.push_back(std::move(each));
    columns.push_back(carried(amount("nprecioven", "Precio"), "nprecioven").when([](const Scope& scope) {
        return scope.report().rows.has("nprecioven") && !scope.report().rows.empty() &&
               std::ranges::any_of(scope.report().rows,
                                   [](const Row& row) { return !row.number("nprecioven").isZero(); });
    }));
    columns.push_back(carried(column("cdescripci", "Ubicación"), "cdescripci"));
    columns.push_back(carried(column("dfechacom", "Última compra"), "dfechacom"));
    columns.push_back(carried(column("dfechaven", "Última venta"), "dfechaven"));
    columns.push_back(carried(integer("difdias", "Días"), "difdias"));
    return columns;
}

Layout detailed() {
    return {.names = {"inreexiste", "inreexists", "inreexist4"},
            .title = "Reporte de Existencia",
            .paper = landscape,
            .header = heading(),
            .columns = stockColumns(true),
            .footer = {rule(), paragraph("Líneas: {count}").muted()}};
}

/// By budget code, each with its description.
Layout byBudget() {
    return {.names = {"inreexist1"},
            .title = "Reporte de Existencia por código presupuestario",
            .paper = landscape,
            .header = heading(),
            .groups = {{.by = {"ccodpresup"},
                        .title = "Código presupuestario {ccodpresup} {cdescodpre}",
                        .total = "Total del código"}},
            .columns = stockColumns(true)};
}

/// One line per warehouse or category.
Layout summary() {
    return {.names = {"inreexist2"},
            .title = "Reporte de Existencia resumido",
            .header = {paragraph("Existencias al {dfeccierre:date}")},
            .columns = {column("ccodigo", "Código"), column("cgrupo", "Descripción"),
                        quantity("nexistenci", "Existencia").total(), costly(amount("nmontotota", "Valor").total())}};
}

/// One line per code and name, with the value of the code.
Layout summaryByCode() {
    return {.names = {"inreexist3"},
            .title = "Reporte de Existencia resumido",
            .header = {paragraph("Existencias al {dfeccierre:date}")},
            .columns = {column("ccodigo", "Código"), column("cgrupo", "Descripción"),
                        quantity("nexistenci", "Existencia").total(), costly(amount("total", "Valor").total())}};
}

/// Each stock row at the unit cost of its product's valuation method.
Layout valuation() {
    return {.names = {"inrevaluac"},
            .title = "{vpbc_detprecio1}",
            .header = {paragraph("{vpbc_detprecio4}"), paragraph("{vpbc_detprecio2} {vpbc_detprecio3}")},
            .columns = {column("cnumproduc", "Código"), column("cnomproduc", "Producto"),
                        column("clocalizac", "Localización"), column("ctipvaluac", "Método"),
                        quantity("nexistenci", "Existencia").total(), amount("npreciouni", "Costo unitario"),
                        amount("nvalor", "Valor").total()},
            .footer = {rule(), paragraph("Líneas: {count}").muted()}};
}

/// Each product's stock at both ends of the period, its net sales and its rotation.
Layout rotation() {
    return {
        .names = {"inrerotaci"},
        .title = "Rotación de Inventario",
        .header = {paragraph("{vpbc_detcompra1}"), paragraph("{vpbc_detcompra2} {vpbc_detcompra3} {vpbc_detcompra4}")},
        .columns = {column("cnumproduc", "Código"), column("cnomproduc", "Producto"),
                    quantity("inicial", "Inv. inicial"), quantity("final", "Inv. final"), quantity("ventas", "Ventas"),
                    amount("rotacion", "Rotación")},
        .footer = {rule(), paragraph("Productos: {count}").muted()}};
}

/// The price-list heading lines.
Blocks priceHeading() {
    return {paragraph("{vpbc_detprecio1}"), paragraph("{vpbc_detprecio2}. {vpbc_detprecio3}"),
            paragraph("{vpbc_detprecio4}. {vpbc_detprecio5}")};
}
/// Shown when "Emitir costo y utilidad del producto" is ticked.
Column withCost(Column column) {
    return std::move(column).when([](const Scope& scope) { return scope.yes("vlcc_emitcostu"); });
}

/// The product's stock where it was asked for; the blank that stands for it otherwise prints as a blank.
Value askedStock(const Scope& scope) {
    const Value stock = scope["existencia"];
    return stock.type() == Value::Type::Text && stock.text().trimmed().isEmpty() ? Value() : stock;
}

/// Each product with its price on each list: its own where it does not vary.
Layout priceList() {
    return {.names = {"inreprecio"},
            .title = "Listas de precios",
            .paper = landscape,
            .header = priceHeading(),
            .columns = {column("cnumproduc", "Código"), column("cnomproduc", "Producto"), column("cnomtipcli", "Lista"),
                        withCost(amount("npreciouni", "Costo")), withCost(amount("nmtoutilid", "Utilidad %")),
                        amount("nprecioven", "Precio"), amount("nimpuestos", "I.V.A."),
                        amount("conimpuesto", "Precio I.V.A."),
                        carried(quantity(askedStock, "Existencia"), "existencia")},
            .footer = {rule(), paragraph("Líneas: {count}").muted()}};
}

/// The cost with its tax, once per list and stock row.
Layout costWithTax() {
    return {.names = {"inrepreci2", "inrepreci3"},
            .title = "Listas de precios, costo con impuesto",
            .header = priceHeading(),
            .columns = {column("cnumproduc", "Código"), column("cnomproduc", "Producto"), column("cnomtipcli", "Lista"),
                        withCost(amount("npreciouni", "Costo")), amount("nimpuestos", "I.V.A."),
                        amount("precioimp", "Costo con impuesto"), quantity("nexistenci", "Existencia")},
            .footer = {rule(), paragraph("Líneas: {count}").muted()}};
}

} // namespace

std::vector<Layout> stockReportLayouts() {
    return {detailed(), byBudget(), summary(), summaryByCode(), valuation(), rotation(), priceList(), costWithTax()};
}

} // namespace nivar
