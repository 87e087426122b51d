/*
 * Builds the screen of the purchase analysis, whose one product is a spreadsheet. Three lists and
 * the other filters fill a PurchaseAnalysisOptions; running it reads the analysis once, refuses an
 * empty one, and then writes either a plain copy of the rows or a formatted sheet. Both ways share
 * the same rows, so a change to what is read shows in each.
 */
#include "core/errors.h"
#include "core/installations.h"
#include "core/reports.h"
#include "core/server_time.h"
#include "core/session_core.h"
#include "core/suite_lookups.h"
#include "forms/lookup_buttons.h"
#include "forms/report_filters.h"
#include "forms/report_form.h"
#include "reports/purchases/purchase_analysis.h"
#include "reports/stock/stock_spreadsheets.h"
#include "reports/ui/report_forms.h"
#include "reports/ui/report_quirks.h"

namespace nivar {
namespace {

using Options = PurchaseAnalysisOptions;

// Serves as the window's caption and as the title of the message that refuses an empty analysis.
const QString caption = "Análisis de Compras en Unidades.";

Choices listed(Session& session, const Sql& select, const Message& none) {
    return listOf(session, select, Choice{"Todos", " "}, none);
}

} // namespace

std::unique_ptr<Form> purchaseAnalysisForm(Workspace& workspace) {
    Session& session = workspace.session;
    // The seller list passes this empty Message where the other two pass a warning.
    const Message none = {};
    ReportScreen<Options> screen{
        .name = "inreanacom",
        .caption = caption,
        // "Todos" chosen in each list.
        .options = Options{.category = {" ", "Todos"}, .supplier = {" ", "Todos"}, .seller = {" ", "Todos"}},
        .filters =
            Fields{
                filter(&Options::category,
                       pick("tipoproducto", "Tipo de producto",
                            listed(session, "select cdesccateg, ccateprodu from incateprod order by cdesccateg",
                                   {"No estan definidas las categorías de productos", Icon::Warning,
                                    "Mensaje del sistema"}))),
                filter(&Options::supplier,
                       pick("tipoproveedor", "Proveedor",
                            listed(session, "select ccompania, ccodprovee from cpprovedor order by ccodprovee",
                                   {"No estan definidas los proveedores del sistema", Icon::Warning,
                                    "Mensaje del sistema"}))),
                filter(&Options::seller,
                       pick("tipovendedor", "Vendedor",
                            listed(session,
                                   "select cnomusuari, ccodigousu from geadminusu where cstatususu = 'A' and "
                                   "cesungrupo = 'N' order by ccodigousu",
                                   none))),
                productRange(&Options::products, &Options::firstProduct, &Options::lastProduct, "Rango de Productos",
                             "hasta", {}),
                clientFilter(&Options::client, &Options::clientName,
                             {.caption = "Cliente",
                              .tip = "Busca el cliente (F2)",
                              .byIdentity = &clientByIdentity,
                              .capitals = true}),
                filter(&Options::months, entry("spmeses", "Número de Meses para realizar el análisis:")
                                             .width(4)
                                             .onLeave(changing<Options>([](Options& options) {
                                                 // Keeps the months between 1 and 99 when the box is
                                                 // left: 0 becomes 1, 120 becomes 99 and 12 stays.
                                                 options.months = std::clamp(options.months, 1, 99);
                                             }))),
                filter(&Options::plain, check("ChkNewForExc", "Migrar a Excel sin Formato")
                                            .tip("Esta opcion sirve para migrar los Datos a Excel mas rapidamente"))},
        .workbookOnly = [](Session& session, const Options& options) {
            PurchaseAnalysis analysis = purchaseAnalysis(session, options);
            // Comes before the choice of sheet, so neither way goes on with no rows.
            refuseIf(analysis.rows.empty(), {"No hay datos para imprimir.", Icon::Stop, caption});
            if (options.plain) {
                showWorkbook(session, purchaseAnalysisCopy(session, analysis.rows), "Reportes01");
            } else {
                // The months are clamped here too, so the layout's range does not hang on the box
                // having been left. The reference month comes from the server's clock, so
                // workstations set to different dates get the same one.
                const SpreadsheetLayout layout = purchaseAnalysisLayout(session, analysis.rows,
                                                                        {.filter = analysis.filter,
                                                                         .months = std::clamp(options.months, 1, 99),
                                                                         .referenceMonth = serverNow(session).date()});
                runSpreadsheetReport(session, analysis.rows, layout, "AnalisisCompras");
            }
        }};
    return std::make_unique<ReportForm>(workspace, std::move(screen));
}

} // namespace nivar
