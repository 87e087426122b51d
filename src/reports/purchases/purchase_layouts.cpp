/*
 * Describes the printed forms of the purchase report as data: each function returns a Layout with
 * its names, heading, groups, columns and footer, and purchaseLayouts gathers them. Nothing here
 * reads the database; columns refer to row fields by name and texts take values through braces.
 * Several report names share a layout, so columns that only some statements deliver carry a
 * rowsCarry condition. The supplier group and the heading are shared too, and a change to either
 * reaches each layout that uses it.
 */
#include "reports/purchases/purchase_report.h"

namespace nivar {
namespace {

using namespace banded;

/// Whether the rows of the report, whose statement decides its columns, carry that one.
Condition rowsCarry(const QString& name) {
    // The layouts are built without any rows at hand, so the test is returned as a function and
    // answered later from the report in the scope. The name is captured by value because the
    // lambda outlives this call.
    return [name](const Scope& scope) { return scope.report().rows.has(name); };
}

/// The filters chosen, and the sources and departments where the report has them.
Blocks heading() {
    // Returns fresh blocks on each call, so every layout owns its heading.
    return {paragraph("{lcdescripcion}"),
            paragraph("Fuentes: {vlcc_fuentes}   Departamentos: {vlcc_deptos}").when([](const Scope& scope) {
                // This looks in the report's values, not in its rows as rowsCarry does. One name
                // stands for both: a report that sets vlcc_fuentes should set vlcc_deptos as well.
                return scope.report().values.has("vlcc_fuentes");
            })};
}

// Groups on the code alone; the company name is only shown in the title, so two suppliers of the
// same name stay apart.
const Group bySupplier{
    .by = {"ccodprovee"}, .title = "Proveedor {ccodprovee} {ccompania}", .total = "Total del proveedor"};

/// A document's lines, its total and balance on its first line only.
Layout documentLines() {
    // Four report names share this layout, and the conditional columns absorb the differences
    // between their rows. Because nmontotota and nsaldodocu come on the first line only, their
    // totals count a document once: with three lines of 100, both "Monto línea" and "Monto" add up
    // to 300, where a repeated amount would give 900. The heading of cdescgasto is itself taken
    // from a value, vlcc_descgasto.
    return {.names = {"cpredocum1", "cpredocum3", "cpredocum5", "cpredocumg"},
            .title = "Reporte de Compras",
            .paper = landscape,
            .header = heading(),
            .groups = {bySupplier},
            .columns = {column("cnumdocume", "Documento"), date("dfechdocum", "Fecha"), column("cstatdocum", "Est."),
                        column("cnumproduc", "Producto"), column("cdescprodu", "Descripción"),
                        column("cdescgasto", "{vlcc_descgasto}").when(rowsCarry("cdescgasto")),
                        column("cdescdepto", "Departamento").when(rowsCarry("cdescdepto")),
                        column("cdescfuent", "Fuente").when(rowsCarry("cdescfuent")),
                        column("cdesccateg", "Categoría").when(rowsCarry("cdesccateg")),
                        quantity("ncantidad", "Cantidad"), amount("npreciouni", "Precio"),
                        amount("npreciotot", "Monto línea").total(), amount("costo", "Costo").when(rowsCarry("costo")),
                        amount("utilidad", "Utilidad").when(rowsCarry("utilidad")),
                        amount("venta", "Venta").when(rowsCarry("venta")), amount("nmontotota", "Monto").total(),
                        amount("nsaldodocu", "Saldo").total()},
            .footer = {rule(), paragraph("Líneas: {count}").muted()}};
}

/// Each document and the payments and notes applied to it.
Layout payments() {
    // The balance after each application has no total, since successive balances do not add up:
    // 500 paid with 200 and then 100 leaves 300 and then 200. nmontotota and nsaldoreal are
    // totalled over the rows, so a document with several applications must carry them on one row
    // only.
    return {.names = {"cpredocum2"},
            .title = "Reporte de Compras con transacciones",
            .paper = landscape,
            .header = heading(),
            .groups = {bySupplier},
            .columns = {column("cnumdocume", "Documento"), date("dfechdocum", "Fecha"), column("cstatdocum", "Est."),
                        amount("nmontotota", "Monto").total(), amount("nsaldoreal", "Saldo").total(),
                        column("cformapago", "Forma"), column("cnumrecibo", "Recibo"), date("dfechaapli", "Aplicado"),
                        amount("nmontoapli", "Aplicado").total(), amount("nsaldoactu", "Saldo después"),
                        column("cdescripci", "Detalle")},
            .footer = {rule(), paragraph("Filas: {count}").muted()}};
}

/// The lines by product, with their source and department.
Layout byProduct() {
    // Grouped by category, not by supplier, so the supplier shrinks to a code column. The unit
    // price has no total because a sum of prices means nothing; quantity and amount do.
    return {.names = {"inredepfuen"},
            .title = "Compras por producto, fuente y departamento",
            .paper = landscape,
            .header = heading(),
            .groups = {{.by = {"cdesccateg"}, .title = "Categoría {cdesccateg}", .total = "Total de la categoría"}},
            .columns = {column("cnomproduc", "Producto"), column("ccodprovee", "Prov."),
                        column("cnumdocume", "Documento"), date("dfechdocum", "Fecha"),
                        column("cdescdepto", "Departamento"), column("cdescfuent", "Fuente"),
                        quantity("ncantidad", "Cantidad").total(), amount("npreciouni", "Precio"),
                        amount("npreciotot", "Monto").total()}};
}

/// The products' sums by department: by product, or department first.
Layout summary(const QString& name, bool departmentFirst) {
    // Holds the columns common to both forms; the department is placed afterwards, as a column or
    // as a group. The average price is left without a total, unlike the quantity and the cost.
    std::vector<Column> columns{column("cnumproduc", "Código"),
                                column("cnomproduc", "Producto"),
                                column("cdesccateg", "Categoría"),
                                column("cnombcorto", "Unidad"),
                                quantity("ncantidad", "Cantidad").total(),
                                amount("npreciouni", "Precio promedio"),
                                amount("ncostotot", "Costo Total").total()};
    // Position 4 lies between "Unidad" and "Cantidad", so the department closes the descriptive
    // columns. Adding or removing a column before it means changing this number.
    if (!departmentFirst)
        columns.insert(columns.begin() + 4, column("cdescdepto", "Departamento"));
    // The columns are moved away here, so changes to them must come before this point.
    Layout layout{.names = {name},
                  .title = "Resumen de compras por departamento",
                  .header = heading(),
                  .columns = std::move(columns)};
    // The department goes into the group's title instead of a column, which avoids repeating it on
    // each row and gives it totals of its own.
    if (departmentFirst)
        layout.groups = {{.by = {"ccodigodep"},
                          .title = "Departamento {ccodigodep} {cdescdepto}",
                          .total = "Total del departamento"}};
    return layout;
}

/// The suppliers' totals, with the foreign flag.
Layout supplierTotals() {
    // No supplier group here: each supplier is meant to be one row, and the only total is that of
    // the whole report.
    return {.names = {"cpredocum6"},
            .title = "Compras por tipo de proveedor",
            .header = heading(),
            .columns = {column("ccodprovee", "Código"), column("ccompania", "Proveedor"),
                        column("cchkextran", "Extranjero"), amount("nmontotota", "Monto").total()}};
}

/// One row per document, or per document and department; the tax documents with their amounts.
Layout documents(const QStringList& names, const QString& title, Blocks footer = {}) {
    // Serves six report names through three calls in purchaseLayouts. The exempt and taxed
    // amounts, the department and the source appear only if the rows have them. The totals add up
    // every row, so where a document is split by department its amounts must be split as well, or
    // they count twice. The footer is empty unless the caller gives one.
    return {
        .names = names,
        .title = title,
        .paper = landscape,
        .header = heading(),
        .groups = {bySupplier},
        .columns = {column("cnumdocume", "Documento"), date("dfechdocum", "Fecha"), column("cstatdocum", "Est."),
                    column("cnumcedula", "Cédula"), column("cdescdepto", "Departamento").when(rowsCarry("cdescdepto")),
                    column("cdescfuent", "Fuente").when(rowsCarry("cdescfuent")), amount("nmontoneto", "Neto").total(),
                    amount("nmontodesc", "Descuento").total(), amount("nmontoimpu", "Impuesto").total(),
                    amount("total_venta_exenta", "Exento").when(rowsCarry("total_venta_exenta")).total(),
                    amount("total_venta_gravada", "Gravado").when(rowsCarry("total_venta_gravada")).total(),
                    amount("nmontotota", "Monto").total(), amount("nsaldodocu", "Saldo").total()},
        .footer = std::move(footer)};
}

/// Each document's balance at the date asked.
Layout balances() {
    // Shows two balances side by side, nsaldodocu as of the generation and saldoact as of the date
    // in the column fecha, each with its own total.
    return {.names = {"cprerecons"},
            .title = "Reconstrucción de Saldos",
            .header = heading(),
            .groups = {bySupplier},
            .columns = {column("cnumdocume", "Documento"), date("dfechdocum", "Fecha"),
                        amount("nmontotota", "Monto").total(),
                        amount("nsaldodocu", "Saldo a la fecha de generación").total(),
                        amount("saldoact", "Saldo a la fecha").total(), date("fecha", "Fecha del saldo")}};
}

} // namespace

// The names must match those that the reports ask for, and one name should not appear in two
// layouts. The two summaries differ only in the flag: inredepfue1 shows the department as a
// column, inredepfue2 groups by it. The footer of cpredocum7 prints vlcc_factgravad and
// vlcc_factexcent, which the report has to supply, as they are not summed from the columns.
std::vector<Layout> purchaseLayouts() {
    return {documentLines(),
            payments(),
            byProduct(),
            summary("inredepfue1", false),
            summary("inredepfue2", true),
            supplierTotals(),
            documents({"cpredocuma", "cpredocumb", "cpredocumE", "cpredocumS"}, "Reporte de Compras por documento"),
            documents({"cpredocum4"}, "Documento tributario por departamento y fuente"),
            documents({"cpredocum7"}, "Documento tributario",
                      {rule(), totals({{.label = "Compras gravadas", .value = "{vlcc_factgravad:2}"},
                                       {.label = "Compras exentas", .value = "{vlcc_factexcent:2}"}})}),
            balances()};
}

} // namespace nivar
