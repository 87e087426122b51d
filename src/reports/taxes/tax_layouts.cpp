/*
 * Describes the four printed forms of the tax report as data: columns, groups, totals and footer,
 * with nothing computed here. Column keys are the aliases of the statements built for `taxReport`,
 * and names in braces refer to a row's field or to a value it sets, so either side renamed alone
 * breaks the link. The two fiscal forms share their amount columns and their footer.
 */
#include "reports/taxes/tax_report.h"

namespace nivar {
namespace {

using namespace banded;

/// The period; the warehouse and the rate stand under the title.
Blocks heading() {
    // `taxReport` words this value by mode, so one heading serves all four layouts.
    return {paragraph("{vpbc_detcompra1}")};
}

/// One row per kind of document: its amounts and its tax.
Layout perDocumentSummary() {
    return {.names = {"inreimptot"},
            .title = "Diferencia de Impuestos",
            .header = heading(),
            .columns = {column("tipo", "Tipo de documento"), amount("total", "Total sin impuestos").total(),
                        amount("nmontoexce", "Total exento").total(), amount("nmontograb", "Total gravado").total(),
                        amount("impuestos", "Impuestos")},
            .total = {}};
}

/// Each document under its kind, with the kind's totals.
Layout perDocumentDetail() {
    // Rows come sorted by label and date, except for sales alone, which come unordered but all
    // carry the one label "Ventas".
    return {.names = {"inreimpdet"},
            .title = "Diferencia de Impuestos",
            .header = heading(),
            .groups = {{.by = {"tipo"}, .title = "{tipo}", .total = "Total {tipo}"}},
            .columns = {column("cnumdocume", "Documento"), date("fecha", "Fecha"),
                        amount("nmontotota", "Total sin impuestos").total(),
                        amount("nmontoexce", "Total exento").total(), amount("nmontograb", "Total gravado").total(),
                        amount("nmontoimpu", "Impuestos").total()},
            .total = {}};
}

/// The fiscal amounts of a row.
std::vector<Column> fiscalAmounts() {
    // The discount percentage is an average of line percentages, so it has no total: 10 and 20
    // would add up to a meaningless 30.
    return {amount("costomercaderia", "Costo mercadería").total(),
            amount("ventabruta", "Venta bruta").total(),
            amount("porcdescuento", "% Desc."),
            amount("descuento", "Descuento").total(),
            amount("ventagravada", "Venta gravada").total(),
            amount("ventaexcenta", "Venta exenta").total(),
            amount("ventadescuento", "Venta con descuento").total(),
            amount("impuestoventas", "Impuesto").total(),
            amount("total", "Total").total()};
}

/// The four tax totals and their difference.
Blocks fiscalTotals() {
    // `taxReport` sets these values only for the fiscal document. Returns are held as positive
    // amounts and subtracted there: sales 130, returns 13, purchases 65 and returns 5 give 130 -
    // 13 - (65 - 5) = 57.
    return {rule(), totals({{"Impuesto por ventas:", "{lntotventas}"},
                            {"(-)Impuesto por devoluciones de ventas:", "{lntotventasdevo}"},
                            {"Impuesto por compras:", "{lntotcompras}"},
                            {"(-)Impuesto por devoluciones de compras:", "{lntotcomprasdevo}"},
                            {"Total de impuestos:", "{lntotimpuestos}"}})};
}

std::vector<Column> withFiscalAmounts(std::vector<Column> first) {
    std::ranges::move(fiscalAmounts(), std::back_inserter(first));
    return first;
}

/// The fiscal grouping: sales, sales returns, purchases and purchase returns, each with its totals.
Layout fiscal() {
    // Also prints the fiscal summary, whose rows, one per label, have an empty document and client
    // and a null date.
    return {.names = {"inreimpues"},
            .title = "Reporte Tributario de Impuestos",
            .paper = landscape,
            .header = heading(),
            .groups = {{.by = {"tipo"}, .title = "{tipo}", .total = "Total {tipo}"}},
            .columns = withFiscalAmounts(
                {column("documento", "Documento"), column("cliente", "Cliente / Proveedor"), date("fecha", "Fecha")}),
            .total = {},
            .footer = fiscalTotals()};
}

/// The purchases by supplier, with each supplier's totals.
Layout bySupplier() {
    // Chosen only for detailed purchases ordered by client with supplier totals asked, so rows
    // arrive by label and then supplier, as the nested groups need. The supplier stands in the
    // group title instead of a column.
    return {.names = {"inreimppro"},
            .title = "Reporte Tributario de Compras por Proveedor",
            .paper = landscape,
            .header = heading(),
            .groups = {{.by = {"tipo"}, .title = "{tipo}", .total = "Total {tipo}"},
                       {.by = {"cliente"}, .title = "Proveedor {cliente}", .total = "Total del proveedor"}},
            .columns = withFiscalAmounts({column("documento", "Documento"), date("fecha", "Fecha")}),
            .total = {},
            .footer = fiscalTotals()};
}

} // namespace

// `layoutOf` picks a layout by these names, so a renamed one must change there too.
std::vector<Layout> taxLayouts() {
    return {perDocumentSummary(), perDocumentDetail(), fiscal(), bySupplier()};
}

} // namespace nivar
