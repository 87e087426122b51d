/*
 * Builds the form of the tax differences report: it reads the lists of warehouses and rates from
 * the session, binds the filters to the members of one TaxOptions and hands the finished screen to
 * a ReportForm. The options depend on one another, so a filter's change goes through settling,
 * which makes that filter's own adjustment and then calls settle on the whole set. settle clears
 * what no longer fits and works out the workbook flag, which the screen reads to know whether to
 * write a workbook. A report run checks the dates before it asks for the rows.
 */
#include "core/session_core.h"
#include "forms/report_filters.h"
#include "forms/report_form.h"
#include "reports/taxes/tax_report.h"
#include "reports/taxes/tax_workbooks.h"
#include "reports/ui/report_forms.h"

namespace nivar {
namespace {

using Options = TaxOptions;

/// The warehouses after "Todas", or the classes of warehouses that the installation's routine lists. None, or a
/// list that cannot be read, keeps the form from opening.
WarehouseList warehousesOf(const TaxVariant& variant) {
    if (variant.byClass) {
        // One message serves both an empty list of classes and a list that could not be read.
        const Message unread{"No se pudieron obtener las bodegas", Icon::Stop};
        return {.of = WarehouseList::Of::Classes,
                .order = WarehouseList::Order::None,
                .refused = unread,
                .failure = unread};
    }
    return {.order = WarehouseList::Order::None,
            .first = Choice{"Todas", ""},
            .refused = noWarehouses,
            .failure = std::nullopt};
}

/// "Todos" and each rate of the lines: "13.00 %" shown, "13.00" chosen; "01.00 %" for 1.
Choices rateList(Session& session) {
    // The rates come from the lines themselves, so the filter offers only rates that lineRates
    // finds.
    const std::vector<Decimal> rates = lineRates(session);
    refuseIf(rates.empty(), {"No han sido definidas los Impuestos", Icon::Warning});
    Choices choices{{"Todos", ""}};
    // The padding is for the caption alone. A rate of 8.5 is shown as "08.50 %" but chosen as
    // "8.50", so code that compares the choice must not expect the leading zero.
    for (const Decimal& rate : rates)
        choices.push_back({rate.toString(2).rightJustified(5, '0') + " %", rate.toString(2)});
    return choices;
}

// Four options must agree at once. This serves both as the condition that enables the box and as
// the test by which settle clears it, so the two cannot drift apart.
bool supplierTotalsOffered(const Options& o) {
    return o.order == TaxOrder::Client && o.document == TaxDocument::Fiscal && o.side == TaxSide::Purchases &&
           o.type == TaxType::Detailed;
}
// Choosing a single rate withdraws this workbook, as does a summary or the fiscal grouping. The
// form shows the box by this same test.
bool documentWorkbookOffered(const Options& o) {
    return o.variant.exports && o.type == TaxType::Detailed && o.document == TaxDocument::Normal && !o.rate.chosen();
}

/// The workbook asked for: the fiscal one in the fiscal grouping, the per-document one in its own report.
bool workbookAsked(const Options& o) {
    // The document is tested again for the fiscal workbook because unticking the returns goes back
    // to Normal without touching fiscalWorkbook. The per-document flag needs no such test here:
    // settle has already cleared it where it is not offered.
    return (o.fiscalWorkbook && o.document == TaxDocument::Fiscal) || o.documentWorkbook;
}

/// The rules between the options, after any change: a box that is not offered is cleared.
void settle(Options& o) {
    if (!supplierTotalsOffered(o))
        o.supplierTotals = false;
    if (!documentWorkbookOffered(o))
        o.documentWorkbook = false;
    if (!o.variant.byClass)
        o.fiscalWorkbook = false;
    // Worked out last, from flags already cleared. With documentWorkbook ticked, a change to
    // Summary first clears that flag and then gives false here; computed earlier, it would still
    // ask for a workbook.
    o.workbook = workbookAsked(o);
}

/// A change of the options, then the rules.
Action settling(std::function<void(Options&)> change = {}) {
    // The change is moved into the stored function, because that function runs later, when the
    // user alters the field, and must own what it calls.
    return changing<Options>([change = std::move(change)](Options& o) {
        // An empty function stands for a field with no adjustment of its own; calling it would
        // throw, hence the test.
        if (change)
            change(o);
        settle(o);
    });
}

} // namespace

// The lists are read once, while the form is being built, and the fields keep those copies.
// Installations by class differ in three ways: the source of the warehouses, the warehouse chosen
// at the start and the presence of the fiscal workbook box.
std::unique_ptr<Form> taxReportForm(Workspace& workspace) {
    Session& session = workspace.session;
    const TaxVariant variant = taxVariant(session);
    const Choices warehouses = warehouseList(session, warehousesOf(variant));
    const Choices rates = rateList(session);
    // The variant travels inside the options, since settle and the tests of what is offered see
    // nothing but the options.
    Options first{.variant = variant};
    // The classes have no entry for every warehouse: the first class stands chosen.
    if (variant.byClass)
        first.warehouse = {warehouses.front().value.text(), warehouses.front().caption};

    ReportScreen<Options> screen{
        .name = "fareimpues",
        .caption = "Diferencia de Impuestos",
        .options = first,
        .filters =
            Fields{
                dateRange(&Options::from, &Options::to, {.to = "Fecha final", .toTip = {}}),
                filter(&Options::warehouse, pick("ccodbodega", "Bodega", warehouses).onChange(settling())),
                filter(&Options::rate, pick("cTipImpues", "Impuesto", rates)
                                           .tip("Muestra las Lineas de las Facturas que tengan el Impuesto filtrado")
                                           .onChange(settling())),
                filter(&Options::type, option("opgTipo", "Tipo de reporte:", {{"Resumido", 1}, {"Detallado", 2}})
                                           .onChange(settling([](Options& o) {
                                               // The fiscal workbook goes with the detailed report:
                                               // ticking its box selects Detailed, and choosing
                                               // Summary unticks it.
                                               if (o.type == TaxType::Summary)
                                                   o.fiscalWorkbook = false;
                                           }))),
                filter(&Options::side,
                       option("OptGrpVentasCompras", "Ver:", {{"Todo", 1}, {"Ventas", 2}, {"Compras", 3}})
                           .onChange(settling())),
                filter(&Options::document, option("optGrpDocumento", "Documento:", {{"Normal", 1}, {"Tributario", 2}})
                                               .onChange(settling([](Options& o) {
                                                   // Both flags belong to the fiscal grouping, so
                                                   // leaving it drops them. Clearing returns also
                                                   // disables the choice of movements, which depends on
                                                   // it.
                                                   if (o.document == TaxDocument::Normal)
                                                       o.returns = o.fiscalWorkbook = false;
                                               }))),
                filter(&Options::order,
                       option("optGrpOrden", "Ordenado por:", {{"Documento", 1}, {"Fecha", 2}, {"Cliente", 3}})
                           .onChange(settling()))
                    .enabledIf(when<Options>([](const Options& o) { return o.document == TaxDocument::Fiscal; })),
                filter(&Options::movements, option("optmovimientos", "Movimientos:", {{"Actual", 1}, {"Histórico", 2}}))
                    .enabledIf(when(&Options::returns)),
                filter(&Options::returns,
                       check("chkDevoluciones", "Ver devoluciones").onChange(settling([](Options& o) {
                           // Works in both directions: ticking the returns selects the fiscal
                           // grouping, and unticking them returns to Normal.
                           o.document = o.returns ? TaxDocument::Fiscal : TaxDocument::Normal;
                       }))),
                filter(&Options::supplierTotals, check("chkproveedores", "Totales proveedor"))
                    .enabledIf(when<Options>(supplierTotalsOffered)),
                filterIf(variant.byClass,
                         filter(&Options::fiscalWorkbook,
                                check("chkexcel", "Exportar a Excel").onChange(settling([](Options& o) {
                                    // Unticking leaves type and document as they stand; only
                                    // ticking imposes them.
                                    if (!o.fiscalWorkbook)
                                        return;
                                    o.type = TaxType::Detailed;
                                    // Moving to Fiscal also makes settle clear documentWorkbook,
                                    // which needs Normal, so the two workbooks are not asked for
                                    // together.
                                    o.document = TaxDocument::Fiscal;
                                })))),
                filter(&Options::documentWorkbook, check("Chkexportexcel", "Exportar a Excel").onChange(settling()))
                    .shownIf(when<Options>(documentWorkbookOffered))},
        .report =
            [](Session& session, const Options& options) {
                // The range is checked before taxReport is called, so that the report is not
                // started for dates the check refuses.
                checkDateRange(options.from, options.to);
                return taxReport(session, options);
            },
        .workbook = {.ticked = &Options::workbook, .write = writeTaxWorkbook}};
    return std::make_unique<ReportForm>(workspace, std::move(screen));
}

} // namespace nivar
