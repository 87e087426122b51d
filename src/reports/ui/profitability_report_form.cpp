/*
 * Builds the screen of the profitability report: small functions read the lists of categories,
 * suppliers, sellers and clients, and the form function sets them among the filters over one
 * ProfitabilityOptions. Running the screen passes those options to profitabilityReport, and the
 * spreadsheet, when ticked, is written from the rows of that report. The starting options repeat
 * the value and text of the first entry in these four lists, so the two have to be changed
 * together.
 */
#include "core/installations.h"
#include "core/reports.h"
#include "core/session_core.h"
#include "forms/report_filters.h"
#include "forms/report_form.h"
#include "reports/profitability/profitability_report.h"
#include "reports/ui/report_forms.h"

namespace nivar {
namespace {

/// The installation whose profitability is not filtered by client.
NIVAR_QUIRK(profitWithoutClients, "0183");

using Options = ProfitabilityOptions;

// The value of the first entry for suppliers, sellers and clients, and their starting option as
// well. Both sides use this one constant, so the values cannot drift apart.
const QString blank4 = "    ";

// The first entry here is a single space, not blank4, and the category in the starting options is
// the same single space.
Choices categories(Session& session) {
    return listOf(session, "select cdesccateg, ccateprodu from incateprod order by cdesccateg", Choice{"Todos", " "},
                  {"No estan definidas las categorías de productos", Icon::Warning, "Mensaje del sistema"});
}

// Passes two messages, one for a table without suppliers and one for a query that fails, the
// second with room for the cause in {error}.
Choices suppliers(Session& session) {
    return listOf(
        session, "select ccompania, ccodprovee from cpprovedor order by ccompania", Choice{"No definido", blank4},
        {"No se han definido los proveedores.", Icon::Stop, "farerentab.cargarproveedores"},
        {"{error}\rNo se pudo traer la información de proveedores.", Icon::Stop, "farerentab.cargarproveedores"});
}

// Only users with cstatususu 'A' and cesungrupo 'N' are offered, so a seller who loses that status
// can no longer be picked, even for past invoices.
Choices sellers(Session& session) {
    return listOf(session,
                  "select cnomusuari, ccodigousu from geadminusu where cstatususu = 'A' and cesungrupo = 'N' "
                  "order by cnomusuari",
                  Choice{"No definido", blank4},
                  {"No se han definido los vendedores.", Icon::Stop, "farerentab.cargarvendedores"},
                  {"Error cargando información de los vendedores.", Icon::Stop, "farerentab.cargarvendedores"});
}

// With withoutClients set, the warning about an empty client table gives way to an empty Message,
// since the list is disabled there anyway. The message for a failed query is passed in both cases.
Choices clients(Session& session, bool withoutClients) {
    return listOf(session, "select cdecliente, cidcliente from ccclientes order by cdecliente",
                  Choice{"TODOS LOS CLIENTES", blank4},
                  withoutClients ? Message{} : Message{"No se han definido Clientes.", Icon::Warning, "CONTROL"},
                  {"{error}\rNo se pudo consultar la Base de Datos.", Icon::Stop, "CONTROL"});
}

} // namespace

std::unique_ptr<Form> profitabilityReportForm(Workspace& workspace) {
    Session& session = workspace.session;
    const bool withoutClients = session.fnc_eselcliente(profitWithoutClients);
    ReportScreen<Options> screen{
        .name = "farerentab",
        .caption = "Reporte de Rentabilidad",
        // Each list starts on its first entry, which filters nothing.
        .options = Options{.category = {" ", "Todos"},
                           .supplier = {blank4, "No definido"},
                           .seller = {blank4, "No definido"},
                           .client = {blank4, "TODOS LOS CLIENTES"}},
        .filters = Fields(joined(
            {dateRange(&Options::from, &Options::to),
             filter(
                 &Options::grouping,
                 option("opgTipo", {},
                        {{"Total Período", 1}, {"Total por Categoría de Producto", 2}, {"Detallado por Producto", 3}}))
                 .vertical(),
             filter(&Options::category, pick("tipoproducto", "Tipo de producto", categories(session))),
             productRange(&Options::products, &Options::firstProduct, &Options::lastProduct, "Rango  productos",
                          "hasta", {QString(15, '0'), QString(15, '9')}),
             invoiceRange(&Options::numbers),
             // The report currency's block holds `ccodmoneda`.
             invoiceCurrency(&Options::invoiceCurrency, invoiceCurrencies(session)),
             filter(&Options::supplier, pick("ccodprovee", "Proveedor ", suppliers(session))),
             filter(&Options::seller, pick("ccodvendor", "Vendedor:", sellers(session))
                                          .tip("Utilizado para determinar el vendedor de la factura")),
             filter(&Options::client, pick("cmbClienteFil", "Cliente", clients(session, withoutClients)))
                 .enabledIf([withoutClients](Form&) { return !withoutClients; }),
             filter(&Options::states,
                    option("cestadoact", "Estado de la factura", {{"Anuladas", 1}, {"Normales", 2}, {"Ambas", 3}})),
             filter(&Options::others, option("optgrpOtrosMov", "Otros movimientos:",
                                             {{"Anulaciones", 1}, {"Devoluciones", 2}, {"Ambas", 3}, {"Ninguna", 4}})),
             filter(&Options::order,
                    pick("orden", "Orden del reporte", {{"CÓDIGO DEL PRODUCTO", 1}, {"NOMBRE DEL PRODUCTO", 2}})),
             filter(&Options::workbook, check("chkEmiteExcel", "Emitir a Excel."))},
            reportCurrencyFilter(&Options::currency))),
        .report = [](Session& session, const Options& options) { return profitabilityReport(session, options); },
        .workbook = {
            .ticked = &Options::workbook, .write = [](Session& session, const Report& report, const Options& options) {
                // Receives the report's own rows and the grouping of the same options, so the
                // sheet is built on what the report read.
                showWorkbook(session, profitabilityWorkbook(session, report.rows, options.grouping), "Rentabilidad");
            }}};
    return std::make_unique<ReportForm>(workspace, std::move(screen));
}

} // namespace nivar
