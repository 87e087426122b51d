/*
 * Builds the stock report screen over StockOptions. The lists and the installation's settings are
 * read first, because the fields and their callbacks take copies of them; an empty list of
 * categories refuses the opening, while a failed read of the workbook folder does not. The order
 * of the report has to suit its kind, and kindChanged restores that at the start, when the user
 * changes the kind and when the workbook box imposes one. stockReport and stockWorkbook then work
 * from the same options.
 */
#include "core/errors.h"
#include "core/session_core.h"
#include "core/system_devices.h"
#include "forms/lookup_dialog.h"
#include "forms/report_filters.h"
#include "forms/report_form.h"
#include "output/devices.h"
#include "reports/stock/stock_report.h"
#include "reports/stock/stock_workbook.h"
#include "reports/ui/report_forms.h"
#include "reports/ui/stock_filters.h"

#include <QDir>

namespace nivar {
namespace {

using Options = StockOptions;

Choices categoryList(Session& session) {
    Choices choices = listOf(session, "select cdesccateg, ccateprodu from incateprod order by cdesccateg",
                             Choice{"TODOS LOS TIPOS", ""});
    refuseIf(choices.size() <= 1, {"No estan definidas las categorías de productos", Icon::Warning});
    return choices;
}

/// The physical locations, after "TODAS LAS LOCALIZACIONES" with a blank id, by id.
Choices physicalList(Session& session) {
    // The first entry is put in before the read, so a table without rows gives a list with that
    // entry alone and, unlike the categories, does not stop the opening.
    Choices choices{{"TODAS LAS LOCALIZACIONES", ""}};
    for (const Row& row :
         session.db
             .orSay(
                 {"Estimado usuario: Se presentó un inconveniente al consultar las bodegas registradas.", Icon::Stop})
             .query("select cdescripci, cidlocaliz from inlocafisi order by cidlocaliz"))
        choices.push_back({row.text("cdescripci"), row["cidlocaliz"]});
    return choices;
}

/// "Ordenar por" of the detailed kind, the installation's, and of the summary.
Choices orderList(bool byBudget) {
    // The first entry has to be the order that kindChanged gives to the detailed kind: the
    // product's code by budget, its name otherwise. The choices carry the StockOrder value and not
    // their position, so the two can be swapped without changing what each one means.
    Choices choices;
    if (byBudget)
        choices = {{"Código producto", int(StockOrder::ProductCode)},
                   {"Nombre del producto", int(StockOrder::ProductName)}};
    else
        choices = {{"Nombre del producto", int(StockOrder::ProductName)},
                   {"Código producto", int(StockOrder::ProductCode)}};
    choices.push_back({"Localización", int(StockOrder::Location)});
    // This order and "Tipo Productos" belong to the summary. The list holds the orders of both
    // kinds, and the screen closes those that do not suit the current one.
    choices.push_back({"Bodega", int(StockOrder::ByWarehouse)});
    choices.push_back({"Tipo Productos", int(StockOrder::ByCategory)});
    return choices;
}
// Splits the orders in two groups, one for each kind. An order not named here counts as one of the
// detailed kind, so a new order for the summary has to be added.
bool summaryOrder(StockOrder order) {
    return order == StockOrder::ByWarehouse || order == StockOrder::ByCategory;
}

/// The kind change: the first order entry of the kind.
void kindChanged(Options& options, bool byBudget) {
    // The order chosen before is not looked at, so going from detailed to summary and back returns
    // to the first order and not to the user's. byBudget makes a difference only for the detailed
    // kind.
    options.order = options.kind == StockKind::Summary ? StockOrder::ByWarehouse
                    : byBudget                         ? StockOrder::ProductCode
                                                       : StockOrder::ProductName;
}

/// "Buscar Cierres": the closings with the user who made each.
const Lookup closings{.title = "Buscar Cierres",
                      .source = Sql("incierres c left join geadminusu u on u.ccodigousu = c.ccodigousu"),
                      .columns = {{"c.dfeccierre", "Fecha", 150}, {"u.cnomusuari", "Usuario", 345}}};

/// The closing chosen, shown as its date and time; the lookup alone fills it.
Item closingFilter() {
    FieldSpec shown =
        boundFilter(entry("dfeccierre").width(20).readOnly(),
                    [](Form& form, const Field&) {
                        // Reads the options each time the field is shown, so it follows both the
                        // lookup and the clearing by the box without being told. No setter is
                        // given, as the field is read only.
                        const QDateTime& closing = reportOptions<Options>(form).closing;
                        // An invalid QDateTime means that no closing is chosen, and the field is
                        // then blank. A closing on 5 March 2024 at seven past two in the afternoon
                        // shows as "05/03/2024 14:07:00".
                        return Value(closing.isValid() ? closing.toString("dd/MM/yyyy HH:mm:ss") : QString());
                    },
                    {});
    return Across{
        filter(&Options::atClosing,
               check("chkCierre", "Utilizar datos al cierre").onChange(changing<Options>([](Options& options) {
                   // Cleared on ticking and on unticking, so a closing picked earlier does not
                   // come back unseen with the next tick.
                   options.closing = {};
               }))),
        shown,
        comando("cmdBuscar", "...",
                [](Form& form) {
                    // Without a row picked, the closing already chosen stays. The lookup lists the
                    // column as c.dfeccierre, but the row is read by the name without the alias.
                    if (const std::optional<Row> picked = lookUp(form.workspace, closings))
                        reportOptions<Options>(form).closing = picked->dateTime("dfeccierre");
                })
            .tip("Buscar Cierres")
            .enabledIf(when(&Options::atClosing))};
}

/// "Existencia": the operator and the amount, enabled while ticked; a negative amount becomes 0 when left, but at the
/// installations that keep it.
Item stockAmountFilter(Session& session) {
    const bool keepsNegative = session.startsAs(stockNegativeAmounts);
    // Where negatives are kept the field has no mask of its own; elsewhere the mask sets the
    // digits and four decimals, and leaving the field corrects the sign.
    FieldSpec amount = keepsNegative ? numero("nmontotota") : numero("nmontotota", {}, "9,999,999,999.9999");
    return Across{
        filter(&Options::stockFilter,
               check("chkexistencia", "Existencia").onChange(changing<Options>([](Options& options) {
                   // Every change of the tick returns the operator to ">=", but the amount goes
                   // back to zero only on unticking.
                   options.comparison = StockComparison::AtLeast;
                   if (!options.stockFilter)
                       options.amount = Decimal();
               }))),
        filter(&Options::comparison, pick("cmbOperaMonto", {}, {{">=", 1}, {"<=", 2}, {"=", 3}}))
            .enabledIf(when(&Options::stockFilter)),
        filter(&Options::amount, amount.alwaysEditable().width(20).onLeave(changing<Options>([keepsNegative](
                                                                                                 Options& options) {
            // keepsNegative is captured by value because this runs when the user leaves the field,
            // long after the function has returned. An amount of -5 becomes 0, and 0 itself is
            // left alone.
            if (!keepsNegative && options.amount < Decimal())
                options.amount = Decimal();
        }))).enabledIf(when(&Options::stockFilter))};
}

/// The budget codes of the installation by budget code: one of the user's, or all of them with their descriptions.
Item budgetFilters(Session& session) {
    // The user's code travels as a bound parameter of the query. With std::nullopt no entry for
    // all the codes is added, which is why a separate box asks for them.
    const Choices budgets =
        listOf(session,
               Sql("select cdescodpre, ccodpresup from usp_sel_inventario_cargacodpresupu_filter(:usuario)",
                   {{"usuario", session.vpbc_codusuario}}),
               std::nullopt);
    return Fields{filter(&Options::budgetFilter, check("chkPresup", "Filtrar por código presupuestario")),
                  filter(&Options::budget, pick("cmbPresup", {}, budgets)).shownIf(when(&Options::budgetFilter)),
                  filter(&Options::allBudgets, check("chk_codpresu", "Todos los códigos presupuestarios")
                                                   .onChange(changing<Options>([](Options& options) {
                                                       // Both boxes turn in opposite directions from here:
                                                       // ticking all the codes removes the filter and hides
                                                       // its list, and unticking turns the filter on and
                                                       // shows the list again.
                                                       options.budgetFilter = !options.allBudgets;
                                                   })))};
}

/// The physical locations for the count, shown with the workbook where the installation has them.
Item physicalFilters(Session& session) {
    const Condition shown = when(&Options::workbook);
    // A change of the box empties the location, so a place chosen for an earlier count is not kept
    // behind a disabled list.
    return Fields{filter(&Options::physical,
                         check("ChkLocaFisi", "Emite localizaciones para toma fisica")
                             .onChange(changing<Options>([](Options& options) { options.physicalLocation.clear(); })))
                      .shownIf(shown),
                  filter(&Options::physicalLocation, pick("CmbLocaFisi", {}, physicalList(session)))
                      .shownIf(shown)
                      .enabledIf(when(&Options::physical))};
}

/// The workbook's box and its path, shown where the workbooks are saved; the box gives the detailed kind.
Item workbookFilters(const WorkbookFolder& settings, bool byBudget) {
    // The callbacks copy the settings and byBudget because they run after this function ends, when
    // the reference received may no longer be valid.
    return Fields{filter(&Options::workbook, check("chkcolumnarexcel", "Reporte columnar de bodegas a Excel")
                                                 .onChange(changing<Options>([settings, byBudget](Options& options) {
                                                     // Unticking leaves the detailed kind and the path as
                                                     // they are; it only lets the user choose the kind
                                                     // again.
                                                     if (!options.workbook)
                                                         return;
                                                     options.kind = StockKind::Detailed;
                                                     // The kind has just been set in code, so the order
                                                     // is reset by a direct call: coming from a summary
                                                     // by warehouse, that order would not suit the
                                                     // detailed kind. While the box stays ticked the kind
                                                     // is disabled, so the pair holds.
                                                     kindChanged(options, byBudget);
                                                     // A path of blanks counts as none, and any other is
                                                     // kept. The name is joined without a separator, so
                                                     // the folder has to bring one.
                                                     if (options.path.trimmed().isEmpty())
                                                         options.path = settings.folder + "ExistenciasExcel";
                                                 }))),
                  filter(&Options::path, entry("txtArchivoExc", "Ruta y Nombre")
                                             .width(40)
                                             .tip("Ingrese la ruta y el nombre del archivo a generar en Excel"))
                      .shownIf(when<Options>(
                          [cloud = settings.cloud](const Options& options) { return cloud && options.workbook; }))
                      .search([folder = settings.folder](Form& form) {
                          // The search opens in the configured folder or, when that is blank, in
                          // the general output folder, which is looked up at the click and not
                          // when the form is built.
                          const QString chosen = form.session.devices->dialogs->chooseFolder(
                              folder.trimmed().isEmpty() ? outputFolder(form.session.settings) : folder.trimmed(),
                              "Buscar un subdirectorio");
                          // An empty answer changes nothing. Otherwise the file name is fixed and
                          // only the folder is the user's: "D:/stock" gives
                          // "D:/stock/ExistenciasExcel".
                          if (!chosen.isEmpty())
                              reportOptions<Options>(form).path = QDir(chosen).filePath("ExistenciasExcel");
                      })};
}

} // namespace

std::unique_ptr<Form> stockReportForm(Workspace& workspace) {
    Session& session = workspace.session;
    const bool byBudget = session.startsAs(stockByBudget);
    const bool priceLists = session.startsAs(stockPriceLists);
    const bool physical = physicalLocations(session);
    // "Bodega": every warehouse by name after "TODAS"; at the installation by budget code only the user's, without it.
    const Choices warehouses =
        warehouseList(session, byBudget ? WarehouseList{.of = WarehouseList::Of::UsersByRoutine,
                                                        .order = WarehouseList::Order::None,
                                                        .refused = noWarehouses}
                                        : WarehouseList{.first = Choice{"TODAS", ""}, .refused = noWarehouses});
    const Choices categories = categoryList(session);
    // The two lists differ only in the table: this one has the locations of the stock, for the
    // filter by warehouse, and the next has those kept with the product.
    const Choices locations = locationList(session, "inexistenc");
    const Choices productLocations = locationList(session, "inproducto");
    // A failed read of the folder is told, and the form opens without it.
    WorkbookFolder settings;
    // Has to run before the fields are built, as they copy the settings. If the read throws, the
    // assignment does not happen and settings keeps its default values.
    guarded(session, [&] { settings = workbookFolder(session); });
    const Condition detailed =
        when<Options>([](const Options& options) { return options.kind == StockKind::Detailed; });

    const Condition summary = when<Options>([](const Options& options) { return options.kind == StockKind::Summary; });
    // front() needs at least one entry, and both ways of reading the warehouses are given
    // noWarehouses as their refusal. The filter writes only warehouse, so firstWarehouse goes on
    // holding the list's first entry after the user picks another.
    Options start{.firstWarehouse = warehouses.front().value.text(), .cloud = settings.cloud};
    start.warehouse = start.firstWarehouse;
    // Makes the initial order agree with the initial kind and the installation. It has to come
    // before the screen is made, because .options takes a copy of start.
    kindChanged(start, byBudget);
    ReportScreen<Options> screen{
        .name = "inreexiste",
        .caption = "Reporte de Existencia",
        .options = start,
        .filters =
            Fields{filter(&Options::warehouse, pick("ccodbodega", "Bodega", warehouses)),
                   filter(&Options::category, pick("ccateprodu", "Tipo producto", categories)),
                   filterIf(
                       priceLists,
                       filter(&Options::priceList,
                              pick("clistaprec", "Lista de precios",
                                   listOf(session, "select cnomtipcli, ccodtipcli from intipclien order by cnomtipcli",
                                          Choice{"TODAS", ""}))
                                  .tip("TODAS muestra el precio de venta de cada producto; una lista, los "
                                       "precios asignados a los productos en esa lista"))
                           .shownIf(detailed)),
                   filter(&Options::location,
                          pick("cmbLocalizaciones", "Localización por bodega:", locations)
                              .tip("Localización por bodega. Esta es la funcionalidad actual, en la cual, en el "
                                   "filtro, se muestra la localización de los productos por bodega.")),
                   filter(&Options::productLocation,
                          pick("cmbLocalproducto", "Localización por producto:", productLocations)
                              .tip("Filtro que muestra la localización por producto.")),
                   oneOf(&Options::supplier, oneSupplier()), stockAmountFilter(session),
                   filter(&Options::reorder,
                          option("optexiste", "Punto reorden", {{"Todos", 1}, {"Bajo Mínimo", 2}, {"En Exceso", 3}})),
                   filter(&Options::expiredOnly, check("chk_vencidos", "Mostrar solo productos vencidos")),
                   closingFilter(),
                   filter(&Options::kind,
                          option("Opgtiporeport", "Tipo de reporte", {{"Detallado", 1}, {"Resumido", 2}})
                              .onChange(
                                  changing<Options>([byBudget](Options& options) { kindChanged(options, byBudget); })))
                       .enabledIf(when<Options>([](const Options& options) { return !options.workbook; })),
                   // The label says what the order does for the kind.
                   Across{shownIf(detailed, etiqueta("Ordenado por", "lblorden")),
                          shownIf(summary, etiqueta("Agrupado y ordenado por  ", "lblagrupado")),
                          choicesEnabledIf<Options>(filter(&Options::order, pick("cmborden", {}, orderList(byBudget))),
                                                    [](const Options& options, const Value& choice) {
                                                        // A choice is open when both sides agree. For the
                                                        // detailed kind, "Bodega" gives true against false
                                                        // and is closed, while "Localización" gives false
                                                        // against false and is open; the summary reverses
                                                        // both.
                                                        return summaryOrder(StockOrder(choice.integer())) ==
                                                               (options.kind == StockKind::Summary);
                                                    })},
                   filter(&Options::descending, check("chkdescendente", "Ordenar de forma descendente")),
                   filter(&Options::showCost, check("chkMosCost", "Mostrar costo")),
                   workbookFilters(settings, byBudget), filterIf(byBudget, budgetFilters(session)),
                   filterIf(physical, physicalFilters(session))},
        .report = stockReport,
        .workbook = {.ticked = &Options::workbook,
                     .write = [](Session& session, const Report& report, const Options& options) {
                         stockWorkbook(session, report, options);
                     }}};
    return std::make_unique<ReportForm>(workspace, std::move(screen));
}

} // namespace nivar
