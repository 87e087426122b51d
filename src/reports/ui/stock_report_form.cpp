#include "base/texts.h"
#include "core/errors.h"
#include "core/reports.h"
#include "core/session.h"
#include "forms/grid.h"
#include "forms/lookup_dialog.h"
#include "forms/report_filters.h"
#include "forms/report_form.h"
#include "output/devices.h"
#include "reports/stock/price_list_report.h"
#include "reports/stock/stock_report.h"
#include "reports/stock/stock_workbook.h"
#include "reports/stock/valuation_report.h"
#include "reports/ui/product_range_filter.h"
#include "reports/ui/report_forms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace nivar {
namespace {

using Options = StockOptions;

const Message noWarehouses{"No han sido definidas las bodegas", Icon::Warning};

/// "Bodega": every warehouse by name after "TODAS"; at the installation by budget code only the user's, without it.
Choices warehouseList(Session& session) {
    const bool byBudget = session.startsAs(stockByBudget);
    Choices choices = listOf(session,
                             byBudget ? Sql("select cdesbodega, ccodbodega from "
                                            "usp_sel_inventario_cargarbodegausu_filter(:usuario)",
                                            {{"usuario", session.vpbc_codusuario}})
                                      : Sql("select cdesbodega, ccodbodega from inbodegas order by cdesbodega"),
                             byBudget ? std::nullopt : std::optional<Choice>({"TODAS", ""}));
    refuseIf(choices.size() <= (byBudget ? 0U : 1U), noWarehouses);
    return choices;
}

Choices categoryList(Session& session) {
    Choices choices = listOf(session, "select cdesccateg, ccateprodu from incateprod order by cdesccateg",
                             Choice{"TODOS LOS TIPOS", ""});
    refuseIf(choices.size() <= 1, {"No estan definidas las categorías de productos", Icon::Warning});
    return choices;
}

/// The distinct locations of a table, in the order read, then "Todas". A failed read stops the opening.
Choices locationList(Session& session, const QString& table) {
    Choices choices;
    for (const Row& row : session.db.orSay({"{error}", Icon::Stop, "Cargar_Localizaciones"})
                              .query("select distinct clocalizac from " + table))
        choices.push_back({row.text("clocalizac"), row.text("clocalizac")});
    choices.push_back({allLocations, allLocations});
    return choices;
}

/// "Rango de nombres, desde la letra": one letter each, enabled while ticked.
template <class Options>
Item letterRange() {
    return Across{
        filter(&Options::letters, check("chkLetras", "Rango de nombres, desde la letra")),
        filter(&Options::firstLetter, entry("letraini").width(3).maxLength(1)).enabledIf(when(&Options::letters)),
        etiqueta("hasta"),
        filter(&Options::lastLetter, entry("letrafin").width(3).maxLength(1)).enabledIf(when(&Options::letters))};
}

/// The categories after "Todos"; none is told, and the list keeps "Todos" alone.
Choices categoriesOrAll(Session& session) {
    return listOf(session, "select cdesccateg, ccateprodu from incateprod order by cdesccateg", Choice{"Todos", ""},
                  {"No estan definidas las categorías de productos", Icon::Warning});
}

/// The physical locations, after "TODAS LAS LOCALIZACIONES" with a blank id, by id.
Choices physicalList(Session& session) {
    Choices choices{{"TODAS LAS LOCALIZACIONES", ""}};
    for (const Row& row :
         session.db
             .orSay(
                 {"Estimado usuario: Se presentó un inconveniente al consultar las bodegas registradas.", Icon::Stop})
             .query("select cdescripci, cidlocaliz from inlocafisi order by cidlocaliz"))
        choices.push_back({row.text("cdescripci"), row["cidlocaliz"]});
    return choices;
}

/// `prp_ceslanube` and `prp_crutaimpre`: whether workbooks are saved where the user says, and the default folder
/// ("c:\didori\" when none is set). A failed read is told, and the form opens without them.
struct OutputSettings {
    bool cloud = false;
    QString folder;
};
OutputSettings outputSettings(Session& session) {
    OutputSettings settings;
    guarded(session, [&] {
        const bool withFlag = session.catalogue.fnc_existecampotabla("geparamgen", "ceslanubec");
        const std::optional<Row> row =
            session.db
                .orSay({"Se produjo una inconsistencia al evaluar la ruta por defecto para emitir los reportes a "
                        "Excel.",
                        Icon::Stop})
                .row(withFlag ? "select ceslanubec, crutaimpre from geparamgen order by ceslanubec desc"
                              : "select crutaimpre from geparamgen");
        const QString folder = row ? row->text("crutaimpre").trimmed() : QString();
        settings = {.cloud = withFlag && row && row->yes("ceslanubec"),
                    .folder = folder.isEmpty() ? "c:\\didori\\" : folder};
    });
    return settings;
}

/// "Ordenar por" of the detailed kind, the installation's, and of the summary.
Choices orderList(bool byBudget) {
    Choices choices;
    if (byBudget)
        choices = {{"Código producto", int(StockOrder::ProductCode)},
                   {"Nombre del producto", int(StockOrder::ProductName)}};
    else
        choices = {{"Nombre del producto", int(StockOrder::ProductName)},
                   {"Código producto", int(StockOrder::ProductCode)}};
    choices.push_back({"Localización", int(StockOrder::Location)});
    choices.push_back({"Bodega", int(StockOrder::ByWarehouse)});
    choices.push_back({"Tipo Productos", int(StockOrder::ByCategory)});
    return choices;
}
bool summaryOrder(StockOrder order) {
    return order == StockOrder::ByWarehouse || order == StockOrder::ByCategory;
}

/// The kind change: the first order entry of the kind.
void kindChanged(Options& options, bool byBudget) {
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
                        const QDateTime& closing = reportOptions<Options>(form).closing;
                        return Value(closing.isValid() ? closing.toString("dd/MM/yyyy HH:mm:ss") : QString());
                    },
                    {});
    return Across{
        filter(&Options::atClosing,
               check("chkCierre", "Utilizar datos al cierre").onChange(changing<Options>([](Options& options) {
                   options.closing = {};
               }))),
        shown,
        comando("cmdBuscar", "...",
                [](Form& form) {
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
    FieldSpec amount = keepsNegative ? numero("nmontotota") : numero("nmontotota", {}, "9,999,999,999.9999");
    return Across{
        filter(&Options::stockFilter,
               check("chkexistencia", "Existencia").onChange(changing<Options>([](Options& options) {
                   options.comparison = StockComparison::AtLeast;
                   if (!options.stockFilter)
                       options.amount = Decimal();
               }))),
        filter(&Options::comparison, pick("cmbOperaMonto", {}, {{">=", 1}, {"<=", 2}, {"=", 3}}))
            .enabledIf(when(&Options::stockFilter)),
        filter(&Options::amount, amount.alwaysEditable().width(20).onLeave(changing<Options>([keepsNegative](
                                                                                                 Options& options) {
            if (!keepsNegative && options.amount < Decimal())
                options.amount = Decimal();
        }))).enabledIf(when(&Options::stockFilter))};
}

/// The budget codes of the installation by budget code: one of the user's, or all of them with their descriptions.
Item budgetFilters(Session& session) {
    const Choices budgets =
        listOf(session,
               Sql("select cdescodpre, ccodpresup from usp_sel_inventario_cargacodpresupu_filter(:usuario)",
                   {{"usuario", session.vpbc_codusuario}}),
               std::nullopt);
    return Fields{filter(&Options::budgetFilter, check("chkPresup", "Filtrar por código presupuestario")),
                  filter(&Options::budget, pick("cmbPresup", {}, budgets)).shownIf(when(&Options::budgetFilter)),
                  filter(&Options::allBudgets, check("chk_codpresu", "Todos los códigos presupuestarios")
                                                   .onChange(changing<Options>([](Options& options) {
                                                       options.budgetFilter = !options.allBudgets;
                                                   })))};
}

/// The physical locations for the count, shown with the workbook where the installation has them.
Item physicalFilters(Session& session) {
    const Condition shown = when(&Options::workbook);
    return Fields{filter(&Options::physical,
                         check("ChkLocaFisi", "Emite localizaciones para toma fisica")
                             .onChange(changing<Options>([](Options& options) { options.physicalLocation.clear(); })))
                      .shownIf(shown),
                  filter(&Options::physicalLocation, pick("CmbLocaFisi", {}, physicalList(session)))
                      .shownIf(shown)
                      .enabledIf(when(&Options::physical))};
}

/// The workbook's box and its path, shown where the workbooks are saved; the box gives the detailed kind.
Item workbookFilters(const OutputSettings& settings, bool byBudget) {
    return Fields{filter(&Options::workbook, check("chkcolumnarexcel", "Reporte columnar de bodegas a Excel")
                                                 .onChange(changing<Options>([settings, byBudget](Options& options) {
                                                     if (!options.workbook)
                                                         return;
                                                     options.kind = StockKind::Detailed;
                                                     kindChanged(options, byBudget);
                                                     if (options.path.trimmed().isEmpty())
                                                         options.path = settings.folder + "ExistenciasExcel";
                                                 }))),
                  filter(&Options::path, entry("txtArchivoExc", "Ruta y Nombre")
                                             .width(40)
                                             .tip("Ingrese la ruta y el nombre del archivo a generar en Excel"))
                      .shownIf(when<Options>(
                          [cloud = settings.cloud](const Options& options) { return cloud && options.workbook; }))
                      .search([folder = settings.folder](Form& form) {
                          const QString chosen = form.session.devices->dialogs->chooseFolder(
                              folder.trimmed().isEmpty() ? "C:\\Didori" : folder.trimmed(), "Buscar un subdirectorio");
                          if (!chosen.isEmpty())
                              reportOptions<Options>(form).path = QDir(chosen).filePath("ExistenciasExcel");
                      })};
}

/// The rotation's workbook: its name and the questions asked before anything is written, and a file replaced only
/// by a whole one.
void exportRotation(Session& session, const Report& report, const RotationOptions& options) {
    const QString title = "Mensaje del Sistema";
    if (options.path.trimmed().isEmpty()) {
        session.user.tell({"No se ha indicado el nombre ni la ubicación del archivo de excel", Icon::Warning, title});
        return;
    }
    const QFileInfo typed(QDir::fromNativeSeparators(options.path.trimmed()));
    const QString name = QDir(typed.path()).filePath(typed.completeBaseName());
    session.user.notice("Exportando el reporte a Excel\nUn momento por favor...");
    const Workbook workbook = rotationWorkbook(session, report);
    session.user.notice({});
    QTemporaryDir scratch;
    if (!workbookCanBeMade(workbook, scratch)) {
        session.user.tell(workbookNotMade);
        return;
    }
    if (QFile::exists(name + ".xlsx") && session.user.ask({{"¿El archivo " + name + " ya existe, desea reemplazarlo?",
                                                            Icon::Question, title}}) != Answer::Yes)
        return;
    if (session.user.ask({{"¿Desea enviar el Reporte de Excel?", Icon::Question, "Exportar a Excel"}}) != Answer::Yes)
        return;
    try {
        workbook.save(name + ".xlsx");
    } catch (const Refusal&) {
        session.user.tell({"Hubo problemas para exportar los datos del Reporte a MS Excel.", Icon::Stop, title});
        return;
    }
    session.user.tell(
        {"Los datos del reporte fueron exportados exitosamente", Icon::Question, "Reporte Movimientos de Inventario"});
}

} // namespace

std::unique_ptr<Form> valuationReportForm(Workspace& workspace) {
    using Options = ValuationOptions;
    Session& session = workspace.session;
    const bool byBudget = session.startsAs(stockByBudget);
    const Choices warehouses =
        listOf(session,
               byBudget ? Sql("select cdesbodega, ccodbodega from usp_sel_inventario_cargarbodegausu_filter(:usuario)",
                              {{"usuario", session.vpbc_codusuario}})
                        : Sql("select cdesbodega, ccodbodega from inbodegas order by cdesbodega"),
               std::nullopt, noWarehouses);
    Choices locations{{allLocations, allLocations}};
    guarded(session, [&] { locations = locationList(session, "inexistenc"); });
    Options start;
    if (!warehouses.empty())
        start.warehouse = {warehouses.front().value.text(), warehouses.front().caption};
    ReportScreen<Options> screen{
        .name = "inrevaluac",
        .caption = "Valuación de Inventarios",
        .options = start,
        .filters =
            Fields{
                filter(&Options::warehouse, pick("ccodbodega", "Bodega", warehouses))
                    .enabledIf(when<Options>([](const Options& options) { return !options.allWarehouses; })),
                filter(&Options::allWarehouses, check("Check_si_no1", "Todas las bodegas.")),
                filter(&Options::category, pick("tipoproducto", "Tipo de producto", categoriesOrAll(session))),
                filter(&Options::location, pick("cmbLocalizaciones", "Localización:", locations)),
                letterRange<Options>(),
                productRange(&Options::products, &Options::firstProduct, &Options::lastProduct, "Id Productos, desde",
                             "hasta", {}),
                filterIf(byBudget, Fields{filter(&Options::budgetFilter, check("chkPresup", "Código presupuestario")),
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

std::unique_ptr<Form> rotationReportForm(Workspace& workspace) {
    using Options = RotationOptions;
    Session& session = workspace.session;
    const Choices warehouses = listOf(session, "select cdesbodega, ccodbodega from inbodegas order by cdesbodega",
                                      Choice{"Todos", ""}, noWarehouses);
    using Range = std::pair<QString, QString>;
    ReportScreen<Options> screen{
        .name = "inrerotaci",
        .caption = "Rotación de Inventario",
        .filters =
            Fields{dateRange(&Options::from, &Options::to, {.to = "Fecha final", .toTip = {}}),
                   filter(&Options::category, pick("tipoproducto", "Tipo de producto", categoriesOrAll(session))),
                   filter(&Options::warehouse, pick("ccodbodega", "Bodega", warehouses)),
                   Across{filterTicked(&Options::products, check("chkProducto", "Rango  productos"),
                                       Range{QString(15, '0'), QString(15, '9')}),
                          filterPart(&Options::products, &Range::first, entry("cnumproduc1").width(18).maxLength(15))
                              .enabledIf(when<Options>([](const Options& o) { return o.products.has_value(); })),
                          etiqueta("hasta"),
                          filterPart(&Options::products, &Range::second, entry("cnumproduc2").width(18).maxLength(15))
                              .enabledIf(when<Options>([](const Options& o) { return o.products.has_value(); }))},
                   filter(&Options::order,
                          pick("orden", "Orden del reporte", {{"CÓDIGO DEL PRODUCTO", 1}, {"NOMBRE DEL PRODUCTO", 2}})),
                   filter(&Options::daysOfStock, check("ChkCalcuInven", "Calcula inventario basado en movimientos")),
                   filter(&Options::workbook, check("Chkexporexcel", "Exporta a excel")),
                   filter(&Options::path, entry("txtarchivo").width(40))
                       .enabledIf(when(&Options::workbook))
                       .search([](Form& form) {
                           const QString chosen =
                               chooseSavePath(form.session, "Rotacion", "xlsx", "Archivo a Exportar:");
                           if (chosen.isEmpty())
                               form.session.user.tell(
                                   {"No ha definido la Ruta del Archivo de salida", Icon::Stop, "ERROR I/O"});
                           else
                               reportOptions<Options>(form).path = chosen;
                       })},
        .report = rotationReport,
        .workbook = {.ticked = &Options::workbook, .write = exportRotation}};
    return std::make_unique<ReportForm>(workspace, std::move(screen));
}

namespace {

/// The price lists, all ticked, by name, or by code at the installation with format 4.
Table priceLists(Session& session) {
    Table lists;
    guarded(session, [&] {
        lists = session.db.orSay({"No fue posible cargar el tipo de cliente", Icon::Stop})
                    .query(QString("select 1 as seleccion, cnomtipcli, ccodtipcli from intipclien order by ") +
                           (session.startsAs(priceListsByStatus) ? "ccodtipcli" : "cnomtipcli"));
    });
    return lists;
}

} // namespace

std::unique_ptr<Form> priceListReportForm(Workspace& workspace) {
    using Options = PriceListOptions;
    Session& session = workspace.session;
    const bool byStatus = session.startsAs(priceListsByStatus);
    const bool specifications = byStatus || session.startsAs(priceListsWithSpecifications);
    const bool cabys = byStatus && session.catalogue.fnc_existecampotabla("faparametr", "ccodicabys") &&
                       session.db.value("select ccodicabys from faparametr").yes();
    const Choices categories =
        listOf(session, "select cdesccateg, ccateprodu from incateprod order by ccateprodu", Choice{"Todos", ""},
               {"No estan definidas las categorías de productos", Icon::Warning});
    const Choices warehouses = listOf(session, "select cdesbodega, ccodbodega from inbodegas order by ccodbodega",
                                      Choice{"Todas", ""}, noWarehouses);
    const Choices suppliers =
        listOf(session, "select ccompania, ccodprovee from cpprovedor order by ccodprovee", Choice{"Todos", ""},
               {"No estan definidas los proveedores del sistema", Icon::Warning});
    const Table lists = priceLists(session);
    // At the installation with format 4 an option switch clears the format; the brand does everywhere, and the
    // format stays locked while they are on.
    const Action switched = changing<Options>([byStatus](Options& options) {
        if (byStatus)
            options.format = 0;
    });
    const bool modelSwitch = byStatus || session.startsAs(priceListsWithSpecifications);
    const Condition formatFree = when<Options>([byStatus, modelSwitch](const Options& options) {
        const bool specified = options.specification1 || options.specification2 || options.specification3;
        return !options.brand && !(modelSwitch && options.model) && !(byStatus && specified);
    });
    Choices formats{{"1", 1}, {"2", 2}, {"3", 3}};
    if (byStatus)
        formats.push_back({"4", 4});
    const Condition specificationsShown = [](Form& form) {
        const Options& options = reportOptions<Options>(form);
        return !form.session.startsAs(priceListsWithSpecifications) ||
               (options.format <= 1 && !options.model && !options.brand);
    };
    ReportScreen<Options> screen{
        .name = "inreprecio",
        .caption = "Listas de precios",
        .options = {.format = byStatus ? 4 : 1, .saleAllowed = byStatus, .cabys = cabys},
        .filters =
            Fields{
                gridFilter<Options, TickedPriceList>(
                    &Options::lists, "grdlistas",
                    {{.column = "seleccion", .title = "Selección", .width = 70, .editable = true, .check = true},
                     {.column = "cnomtipcli", .title = "Nombre de lista", .width = 220},
                     {.column = "ccodtipcli", .title = "Código de lista", .width = 100}},
                    5, lists,
                    [](const Row& row) {
                        return TickedPriceList{row.text("ccodtipcli"), row.text("cnomtipcli"),
                                               row.integer("seleccion") == 1};
                    }),
                filter(&Options::category, pick("tipoproducto", "Tipo de producto", categories)),
                filter(&Options::warehouse, pick("ccodbodega", "Bodega", warehouses)),
                filter(&Options::supplier, pick("ccodprovee", "Proveedor", suppliers)), letterRange<Options>(),
                productRange(&Options::products, &Options::firstProduct, &Options::lastProduct, "Id Productos, desde",
                             "hasta", {QString(15, '0'), QString(15, '9')}),
                Across{filter(&Options::stockFilter, check("chkexistencia", "Mostrar existencias:")
                                                         .onChange(changing<Options>([](Options& options) {
                                                             options.comparison = StockComparison::AtLeast;
                                                             options.amount = Decimal();
                                                         }))),
                       filter(&Options::comparison, pick("cmbOperaMonto", {}, {{">=", 1}, {"<=", 2}, {"=", 3}}))
                           .enabledIf(when(&Options::stockFilter)),
                       filter(&Options::amount, numero("nmontotota", {}, "9,999,999,999.9999")
                                                    .alwaysEditable()
                                                    .width(20)
                                                    .onLeave(changing<Options>([](Options& options) {
                                                        if (options.amount < Decimal())
                                                            options.amount = Decimal();
                                                    })))
                           .enabledIf(when(&Options::stockFilter))},
                filter(&Options::order, pick("orden", "Orden del reporte",
                                             {{"CÓDIGO DEL PRODUCTO", 1}, {"LISTA", 16}, {"NOMBRE DEL PRODUCTO", 2}})),
                filter(&Options::format, pick("cmbFormato", "Formato:", formats)).enabledIf(formatFree),
                filter(&Options::costAndProfit, check("chkcostutil", "Emitir costo y utilidad del producto")),
                filterIf(
                    specifications,
                    Fields{
                        filter(&Options::specification1, check("chkcespeciuno", "Especificación 1").onChange(switched))
                            .shownIf(specificationsShown),
                        filter(&Options::specification2, check("chkcespecidos", "Especificación 2").onChange(switched))
                            .shownIf(specificationsShown),
                        filter(&Options::specification3, check("chkcespectres", "Especificación 3").onChange(switched))
                            .shownIf(specificationsShown)}),
                filter(&Options::brand,
                       check("chkcmarcaprod", "Marca del Producto").onChange([](Form& form) {
                           Options& options = reportOptions<Options>(form);
                           options.format = 0;
                           if (form.session.startsAs(priceListsWithSpecifications))
                               options.specification1 = options.specification2 = options.specification3 = false;
                       })),
                filter(
                    &Options::model, check("chkcmodelopro", "Modelo del Producto").onChange([byStatus](Form& form) {
                        Options& options = reportOptions<Options>(form);
                        if (byStatus)
                            options.format = 0;
                        if (!form.session.startsAs(priceListsWithSpecifications))
                            return;
                        options.specification1 = options.specification2 = options.specification3 = false;
                        options.format = options.model ? 0 : 1;
                    })),
                filterIf(byStatus,
                         filter(&Options::saleAllowed, check("chkcpermventa", "Emite productos que permitan ventas"))),
                filterIf(cabys, filter(&Options::cabys, check("chkmostrcabys", "Mostrar código CABYS"))
                                    .enabledIf(when<Options>([](const Options& o) { return o.format == 4; })))},
        .report = priceListReport,
        .printTip = "Generar Reporte",
        .workbook = {.ticked = &Options::workbook,
                     .offer = WorkbookOffer::InPlaceAsRead,
                     .write = [](Session& session, const Report& report,
                                 const Options& options) { priceListWorkbook(session, report, options); }},
        .asks = {.question = {"Desea generar los datos en una hoja de cálculo?", Icon::Question, "Listas de precios"},
                 .answer = &Options::workbook}};
    return std::make_unique<ReportForm>(workspace, std::move(screen));
}

std::unique_ptr<Form> stockReportForm(Workspace& workspace) {
    Session& session = workspace.session;
    const bool byBudget = session.startsAs(stockByBudget);
    const bool priceLists = session.startsAs(stockPriceLists);
    const bool physical = physicalLocations(session);
    const Choices warehouses = warehouseList(session);
    const Choices categories = categoryList(session);
    const Choices locations = locationList(session, "inexistenc");
    const Choices productLocations = locationList(session, "inproducto");
    const OutputSettings settings = outputSettings(session);
    const Condition detailed =
        when<Options>([](const Options& options) { return options.kind == StockKind::Detailed; });

    const Condition summary = when<Options>([](const Options& options) { return options.kind == StockKind::Summary; });
    Options start{.firstWarehouse = warehouses.front().value.text(), .cloud = settings.cloud};
    start.warehouse = start.firstWarehouse;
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
