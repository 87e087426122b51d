/*
 * Builds the discounts screen, whose fields fill a DiscountsOptions that the run checks for its
 * date range and hands to discountsReport.
 */
#include "forms/report_filters.h"
#include "forms/report_form.h"
#include "reports/discounts/discounts_report.h"
#include "reports/ui/report_forms.h"

namespace nivar {

std::unique_ptr<Form> discountsReportForm(Workspace& workspace) {
    Session& session = workspace.session;
    using Options = DiscountsOptions;
    ReportScreen<Options> screen{
        .name = "faredescue",
        .caption = "Reporte de Descuentos",
        .filters =
            Fields{dateRange(&Options::from, &Options::to, {.to = "Fecha final"}), invoiceRange(&Options::numbers),
                   productRange(&Options::products, &Options::firstProduct, &Options::lastProduct, "Rango  productos",
                                "hasta", {QString(15, '0'), QString(15, '9')}),
                   filter(&Options::category,
                          pick("tipoproducto", "Tipo de producto",
                               listOf(session, "select cdesccateg, ccateprodu from incateprod order by cdesccateg",
                                      Choice{"Todos", " "},
                                      {"No estan definidas las categorías de productos", Icon::Warning,
                                       "Mensaje del sistema"}))),
                   filter(&Options::order,
                          pick("orden", "Orden del reporte", {{"CÓDIGO DEL PRODUCTO", 1}, {"NOMBRE DEL PRODUCTO", 2}})),
                   filter(&Options::grouping,
                          option("opgTipo", {},
                                 {{"Total del Período", 1}, {"Totalizado por Tipo Producto", 2}, {"Por Producto", 3}}))
                       .vertical()},
        .report = [](Session& session, const Options& options) {
            // Comes before the read, so that a refused range costs no query.
            checkDateRange(options.from, options.to);
            return discountsReport(session, options);
        }};
    return std::make_unique<ReportForm>(workspace, std::move(screen));
}

} // namespace nivar
