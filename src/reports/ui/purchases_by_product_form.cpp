/*
 * Assembles the screen for the report of purchases by product. The filters are bound to members of
 * one options object, and their change handlers rewrite related members so that a blank code
 * accompanies a filter that is off. The report step checks the dates and then passes the same
 * options to purchasesByProduct. One flag, shared by the product checkbox and the search button,
 * lives outside the options.
 */
#include "core/session_core.h"
#include "forms/lookup_dialog.h"
#include "forms/report_filters.h"
#include "forms/report_form.h"
#include "reports/purchases/purchases_by_product.h"
#include "reports/ui/report_forms.h"

namespace nivar {
namespace {

using Options = PurchasesByProductOptions;

const Chosen all{" ", "Todos"};

// The search button reads cnumproduc from the picked row by name, so that column has to stay in
// the list.
const Lookup products{
    .title = "Buscar producto",
    .source = Sql("inproducto"),
    .columns = {{"cnumproduc", "Código del producto", 120}, {"cnomproduc", "Descripción del producto", 350}},
    .initialOrder = 1};

/// "Todos" and every warehouse, as they are read.
Choices warehousesOf(Session& session) {
    return warehouseList(session,
                         {.order = WarehouseList::Order::None, .first = Choice{"Todos", " "}, .none = noWarehouses});
}

} // namespace

// The flag is held by a shared pointer because the handlers that capture it run after this
// function has returned.
std::unique_ptr<Form> purchasesByProductForm(Workspace& workspace) {
    Session& session = workspace.session;
    // The search is offered at first, and then while "Solo un producto" is ticked.
    const auto searchOffered = std::make_shared<bool>(true);
    ReportScreen<Options> screen{
        .name = "inrecompra",
        .caption = "Compras por productos",
        .filters =
            Fields{
                dateRange(&Options::from, &Options::to, {.from = "Rango Fechas, Inicio", .to = "Final"}),
                Across{filter(&Options::categoryTicked,
                              check("chkTipo", "Tipo de Producto").onChange(changing<Options>([](Options& options) {
                                  options.category = all;
                                  if (options.categoryTicked)
                                      options.cnumproduc.clear();
                              }))),
                       filter(&Options::category,
                              pick("tipoproducto", {},
                                   listOf(session, "select cdesccateg, ccateprodu from incateprod order by cdesccateg",
                                          Choice{"Todos", " "},
                                          {"No estan definidas las categorías de productos", Icon::Warning,
                                           "Mensaje del sistema"})))
                           .enabledIf(when(&Options::categoryTicked))},
                Across{filter(&Options::oneProduct, check("chkproducto", "Solo un producto")
                                                        .onChange(changing<Options>([searchOffered](Options& options) {
                                                            *searchOffered = options.oneProduct;
                                                            // Unticking leaves a single blank as the product
                                                            // number, whereas ticking keeps what is there until
                                                            // a search replaces it.
                                                            if (!options.oneProduct)
                                                                options.cnumproduc = " ";
                                                        })))
                           .enabledIf(when<Options>([](const Options& options) { return !options.categoryTicked; })),
                       filter(&Options::cnumproduc, entry("cnumproduc").readOnly().width(18)),
                       comando("cmdBuscaProd", "...",
                               [](Form& form) {
                                   Options& options = reportOptions<Options>(form);
                                   // The button is enabled when the form opens, before the box has
                                   // been touched, so the click itself has to check the box.
                                   if (!options.oneProduct)
                                       return;
                                   // A search that ends without a row leaves the previous number
                                   // in place.
                                   if (const std::optional<Row> picked = lookUp(form.workspace, products))
                                       options.cnumproduc = picked->text("cnumproduc");
                               })
                           .enabledIf([searchOffered](Form&) { return *searchOffered; })},
                Across{filter(&Options::warehouseTicked,
                              check("chkbodega", "Bodega").onChange(changing<Options>([](Options& options) {
                                  options.warehouse = options.warehouseTicked ? all : Chosen{" ", {}};
                              }))),
                       filter(&Options::warehouse, pick("ccodbodega", {}, warehousesOf(session)))
                           .enabledIf(when(&Options::warehouseTicked))},
                filter(&Options::order,
                       pick("orden", "Orden del reporte",
                            {{"CÓDIGO DEL PRODUCTO", 1}, {"FECHA DE COMPRA", 24}, {"NOMBRE DEL PRODUCTO", 25}}))},
        .report =
            [](Session& session, const Options& options) {
                // Nothing is returned from this check, so only an exception can stop the report
                // here; it has to come before the query.
                checkDateRange(options.from, options.to);
                return purchasesByProduct(session, options);
            },
        .printTip = "Generar Reporte"};
    return std::make_unique<ReportForm>(workspace, std::move(screen));
}

} // namespace nivar
