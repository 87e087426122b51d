/*
 * Builds the stock valuation form, whose warehouses and extra fields depend on whether the
 * installation keeps its stock by budget code. The lists are read from the session first, the
 * starting options take the first warehouse, and the filters then write into one ValuationOptions
 * that valuationReport receives when the report runs.
 */
#include "core/errors.h"
#include "core/session_core.h"
#include "forms/report_filters.h"
#include "forms/report_form.h"
#include "reports/stock/stock_options.h"
#include "reports/stock/valuation_report.h"
#include "reports/ui/report_forms.h"
#include "reports/ui/stock_filters.h"

namespace nivar {

std::unique_ptr<Form> valuationReportForm(Workspace& workspace) {
    using Options = ValuationOptions;
    Session& session = workspace.session;
    // Settled once, when the form is built: it picks the source of the warehouses below and
    // decides whether the budget fields are present.
    const bool byBudget = session.startsAs(stockByBudget);
    // Neither list is given an entry for every warehouse. That choice is the separate
    // allWarehouses box, which disables the warehouse field while ticked.
    const Choices warehouses = warehouseList(session, byBudget ? WarehouseList{.of = WarehouseList::Of::UsersByRoutine,
                                                                               .order = WarehouseList::Order::None,
                                                                               .none = noWarehouses}
                                                               : WarehouseList{.none = noWarehouses});
    // Begins with the entry for every location, so the field has something to offer even if the
    // list below is not obtained.
    Choices locations{{allLocations, allLocations}};
    // The assignment happens only after locationList has returned, so a read that throws midway
    // leaves the single entry above intact.
    guarded(session, [&] { locations = locationList(session, "inexistenc"); });
    // The first warehouse is preset only if there is one, since front() on an empty list is
    // undefined. With none, the options keep their default warehouse.
    Options start;
    if (!warehouses.empty())
        start.warehouse = {warehouses.front().value.text(), warehouses.front().caption};
    // The values of the order are codes, not positions: the second entry, by location, stores 10
    // and the third, by product name, stores 2. Moving an entry is harmless, but renumbering it
    // changes what the report receives. The budget list appears only while its box is ticked.
    ReportScreen<Options> screen{
        .name = "inrevaluac",
        .caption = "Valuación de Inventarios",
        .options = start,
        .filters =
            Fields{filter(&Options::warehouse, pick("ccodbodega", "Bodega", warehouses))
                       .enabledIf(when<Options>([](const Options& options) { return !options.allWarehouses; })),
                   filter(&Options::allWarehouses, check("Check_si_no1", "Todas las bodegas.")),
                   filter(&Options::category,
                          pick("tipoproducto", "Tipo de producto",
                               categoryChoices(session, "No estan definidas las categorías de productos"))),
                   filter(&Options::location, pick("cmbLocalizaciones", "Localización:", locations)),
                   letterRange<Options>(),
                   productRange(&Options::products, &Options::firstProduct, &Options::lastProduct,
                                "Id Productos, desde", "hasta", {}),
                   filterIf(byBudget,
                            Fields{filter(&Options::budgetFilter, check("chkPresup", "Código presupuestario")),
                                   filter(&Options::budget,
                                          pick("cmbPresup", {},
                                               listOf(session,
                                                      "select cdescodpre, ccodpresup from incodpresu order by "
                                                      "cdescodpre",
                                                      std::nullopt)))
                                       .shownIf(when(&Options::budgetFilter))}),
                   filter(&Options::order,
                          pick("orden", "Orden del reporte",
                               {{"CÓDIGO DEL PRODUCTO", 1}, {"LOCALIZACIÓN", 10}, {"NOMBRE DEL PRODUCTO", 2}}))},
        .report = valuationReport};
    return std::make_unique<ReportForm>(workspace, std::move(screen));
}

} // namespace nivar
