/*
 * Builds the screen that asks for the options of the price list report and hands it to a
 * ReportForm. The lists for the filters are read from the database first, then the filters are
 * declared over one PriceListOptions. Two installation quirks decide which filters exist and how
 * they behave. The format, the brand, the model and the three specifications act on one another:
 * change actions rewrite the options, and conditions read them to enable or show the boxes, so a
 * new dependency usually touches both sides.
 */
#include "core/errors.h"
#include "core/session_core.h"
#include "forms/grid.h"
#include "forms/report_filters.h"
#include "forms/report_form.h"
#include "reports/stock/price_list_report.h"
#include "reports/ui/report_forms.h"
#include "reports/ui/stock_filters.h"

namespace nivar {
namespace {

/// The price lists, all ticked, by name, or by code at the installation with format 4.
Table priceLists(Session& session) {
    // Declared outside the guarded block, which fills it by reference, so that there is a table to
    // return, with no rows, if the query never completes.
    Table lists;
    guarded(session, [&] {
        // The constant 1 selected as seleccion is what ticks the rows, since the grid's row reader
        // takes a 1 in that column as ticked.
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
    // The column is looked for before it is read: && stops at the first false, so the select does
    // not run against a faparametr without ccodicabys.
    const bool cabys = byStatus && session.catalogue.fnc_existecampotabla("faparametr", "ccodicabys") &&
                       session.db.value("select ccodicabys from faparametr").yes();
    const Choices categories =
        listOf(session, "select cdesccateg, ccateprodu from incateprod order by ccateprodu", Choice{"Todos", ""},
               {"No estan definidas las categorías de productos", Icon::Warning});
    const Choices warehouses = warehouseList(
        session, {.order = WarehouseList::Order::ByCode, .first = Choice{"Todas", ""}, .none = noWarehouses});
    const Choices suppliers =
        listOf(session, "select ccompania, ccodprovee from cpprovedor order by ccodprovee", Choice{"Todos", ""},
               {"No estan definidas los proveedores del sistema", Icon::Warning});
    const Table lists = priceLists(session);
    // At the installation with format 4 an option switch clears the format; the brand does everywhere, and the
    // format stays locked while they are on.
    const Action switched = changing<Options>([byStatus](Options& options) {
        // Zero is none of the offered formats, so none is left chosen. The flag is captured by
        // value because the action runs after this function has returned.
        if (byStatus)
            options.format = 0;
    });
    const bool modelSwitch = byStatus || session.startsAs(priceListsWithSpecifications);
    // Tells whether the format may be picked. The brand locks it everywhere, the model at either
    // quirk's installation and a specification only where format 4 is offered: with just
    // specification 2 ticked, the list is locked there and stays open elsewhere.
    const Condition formatFree = when<Options>([byStatus, modelSwitch](const Options& options) {
        const bool specified = options.specification1 || options.specification2 || options.specification3;
        return !options.brand && !(modelSwitch && options.model) && !(byStatus && specified);
    });
    // Format 4 has to be in this list wherever byStatus holds, because the options of the screen
    // start on it there and on 1 elsewhere.
    Choices formats{{"1", 1}, {"2", 2}, {"3", 3}};
    if (byStatus)
        formats.push_back({"4", 4});
    // Outside the priceListsWithSpecifications installation this is true at once, and filterIf
    // alone decides about the boxes. At that one they show while the format is 0 or 1 and neither
    // model nor brand is ticked, so choosing format 2 hides them.
    const Condition specificationsShown = [](Form& form) {
        const Options& options = reportOptions<Options>(form);
        return !form.session.startsAs(priceListsWithSpecifications) ||
               (options.format <= 1 && !options.model && !options.brand);
    };
    ReportScreen<Options> screen{
        .name = "inreprecio",
        .caption = "Listas de precios",
        .options = Options{.format = byStatus ? 4 : 1, .saleAllowed = byStatus, .cabys = cabys},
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
                                                             // Each change of the box puts the comparison back to
                                                             // "at least" and the amount to zero, so ticking it
                                                             // again does not bring back an earlier limit.
                                                             options.comparison = StockComparison::AtLeast;
                                                             options.amount = Decimal();
                                                         }))),
                       filter(&Options::comparison, pick("cmbOperaMonto", {}, {{">=", 1}, {"<=", 2}, {"=", 3}}))
                           .enabledIf(when(&Options::stockFilter)),
                       filter(&Options::amount, numero("nmontotota", {}, "9,999,999,999.9999")
                                                    .alwaysEditable()
                                                    .width(20)
                                                    .onLeave(changing<Options>([](Options& options) {
                                                        // A negative amount is raised to zero when the box
                                                        // is left: -5 becomes 0, while 0 and 12.5 stay.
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
                           // The format goes to 0 whether the brand is being ticked or cleared.
                           // Where specificationsShown hides the specifications under a ticked
                           // brand, they are cleared too, or a hidden box would stay in force.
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
                        // Ticking the model removes the format and clearing it brings back format
                        // 1, not the one chosen before: from format 3, a tick and an untick end at
                        // 1. The 1 also meets the format limit in specificationsShown, so the
                        // boxes can show again.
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

} // namespace nivar
