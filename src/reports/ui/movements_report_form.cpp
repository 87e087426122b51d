/*
 * Builds the inventory movements screen and runs its report to print, with a workbook first when
 * one is asked for. Lists that depend on the direction of the movement are held as DirectedList,
 * which tells the form which entries to leave open. The change handlers clear options whose fields
 * close or hide, because the report reads the options and not the screen. A run checks the dates
 * and the workbook path, reads the rows, and with the workbook ticked passes them to
 * writeAndPrint. An installation that starts by service gets extra budget and service filters.
 */
#include "base/texts.h"
#include "core/output_files.h"
#include "core/reports.h"
#include "core/session_core.h"
#include "db/db_error.h"
#include "forms/lookup_buttons.h"
#include "forms/report_filters.h"
#include "forms/report_form.h"
#include "output/devices.h"
#include "reports/inventory/movements_report.h"
#include "reports/inventory/movements_workbook.h"
#include "reports/ui/report_forms.h"

#include <QDir>
#include <QFile>

namespace nivar {
namespace {

using Options = MovementsOptions;

/// "Origen del Movimiento": each kind and the direction it belongs to; the counts and adjustments only under "Todos".
struct DocumentKind {
    QString caption;
    // Key of the direction map, so a code may stand only once in the table.
    QString code;
    // One of the letters E, S or I, or empty for a kind that no single direction offers.
    QString direction;
};
const std::vector<DocumentKind> documentKinds{{"COMPRA A PROVEEDORES", "FA", "E"},
                                              {"REQUISICIONES", "RE", "S"},
                                              {"ANULAR REQUISICIONES", "AR", "E"},
                                              {"MOVIMIENTO ENTRE BODEGAS", "IN", "I"},
                                              {"VENTAS", "VE", "S"},
                                              {"DEVOLUCIONES DE CLIENTES", "DE", "E"},
                                              {"ANULACION DE FACTURAS DE VENTAS", "AF", "E"},
                                              {"TOMA DE INVENTARIO FISICO", "IF", ""},
                                              {"AJUSTES DE INVENTARIO", "AJ", ""},
                                              {"COMPRAS EN CONSIGNACION", "CO", "E"}};

/// A list under "TODOS", sorted by caption, with each choice's direction.
struct DirectedList {
    Choices choices;
    std::map<QString, QString> directions;

    // A repeated code would stay twice in the choices but keep only the last direction, which
    // would then govern both entries.
    void add(const QString& caption, const QString& code, const QString& direction) {
        choices.push_back({caption, code});
        directions[code] = direction;
    }
    DirectedList sorted() && {
        choices.push_back({"TODOS", ""});
        std::ranges::sort(choices, [](const Choice& a, const Choice& b) { return a.caption < b.caption; });
        return std::move(*this);
    }
    /// Whether the choice belongs to the direction: every one under "Todos", "TODOS" under each.
    bool offered(MovementDirection direction, const Value& choice) const {
        const QString code = choice.text();
        if (code.isEmpty() || direction == MovementDirection::All)
            return true;
        const auto found = directions.find(code);
        // Relies on the directions counting 1, 2, 3 in the order E, S, I. With "Salidas", value 2,
        // mid(1, 1) gives "S", so "VE" is offered and "FA", which holds "E", is not. A code
        // missing from the map is not offered.
        return found != directions.end() && found->second == QString("ESI").mid(int(direction) - 1, 1);
    }
};

DirectedList kindList() {
    DirectedList list;
    for (const DocumentKind& kind : documentKinds)
        list.add(kind.caption, kind.code, kind.direction);
    return std::move(list).sorted();
}

DirectedList typeList(Session& session) {
    DirectedList list;
    const Table types = session.db.orSay({"Inconsistencia cargando tipos de movimientos", Icon::Stop})
                            .query("select cdesmovimi, ccodmovinv, ctipoperad from intipmovin");
    // The direction is trimmed because it is compared with a single letter, and a padded one would
    // never match. The code is kept exactly as read, both in the choice and as the map key, so the
    // lookup finds it.
    for (const Row& row : types)
        list.add(row.text("cdesmovimi").trimmed(), row.text("ccodmovinv"), row.text("ctipoperad").trimmed());
    return std::move(list).sorted();
}

/// The warehouses of the list by name, each with its code: every one after "TODAS", or at the installation by service
/// the user's alone.
Choices warehousesOf(Session& session) {
    // Only this branch adds an entry for all the warehouses; the one by service passes none.
    if (!session.startsAs(movementsByService))
        return warehouseList(session, {.withCode = true,
                                       .first = Choice{"TODAS", ""},
                                       .firstAlone = false,
                                       .none = everyWarehouse.none,
                                       .failure = everyWarehouse.failure});
    return warehouseList(session, {.of = WarehouseList::Of::Users, .withCode = true, .none = noWarehouses});
}

/// "Filtrar por servicio" ticked: the services that the user may report on, read again by the installation's
/// routine into the list, whose first entry is chosen. A failure or no service is told, and the filter unticked.
void loadServices(Session& session, Options& options) {
    // The handler runs on unticking too, when there is nothing to load.
    if (!options.service)
        return;
    // Declared outside the try so that a failed read and an empty one both reach the same check
    // below with an empty list.
    Choices services;
    try {
        services = choicesOf(session.db.query(
            Sql("select cdesservic, ccodiservi from usp_sel_inventario_cargaservicxusu_filter(:usuario)",
                {{"usuario", session.vpbc_codusuario}})));
        if (services.empty())
            session.user.tell({"Se produjo una inconsistencia al consultar los servicios autorizados al usuario.",
                               Icon::Stop, "Mensaje"});
    } catch (const DbError&) {
        session.user.tell(
            {"Se produjo una inconsistencia al ejecutar el procedimiento USP_Sel_Inventario_CargaServicxUsu_Filter.",
             Icon::Stop, "Mensaje"});
    }
    // Emptying the optional is what unticks the filter, and it also hides the list of services.
    if (services.empty()) {
        options.service.reset();
        return;
    }
    // Without this, ticking a second time would append the services to those already there.
    options.services.clear();
    for (const Choice& service : services)
        options.services.push_back({service.value.text(), service.caption});
    // Replaces whatever the tick put in the option with a real code and caption; the list is known
    // not to be empty here.
    options.service = options.services.front();
}

/// A list bound to an optional code and caption: it shows the code while the option holds one, and a choice fills
/// it while it does.
FieldSpec chosenList(std::optional<Chosen> Options::*member, const FieldSpec& spec) {
    // The first function gives the value the field shows, the second takes the user's choice into
    // the option.
    return boundFilter(
        spec,
        [member](Form& form, const Field& field) {
            const std::optional<Chosen>& held = reportOptions<Options>(form).*member;
            // The held code wins when it differs from the field: with "07" held and "03" showing,
            // the field moves to "07". Otherwise the field keeps its own value.
            return held && field.text() != held->code ? Value(held->code) : field.value();
        },
        [member](Form& form, const Field& field) {
            // Writes only into an option that already holds something, so a choice in the list can
            // never tick the filter by itself.
            if (std::optional<Chosen>& held = reportOptions<Options>(form).*member)
                *held = {field.text(), field.caption()};
        });
}

/// "Cliente": the code typed stays, and its name is that of `ClienteFac`, or none.
Item consignedClient() {
    const auto find = [](Session& session, const QString& typed) -> std::optional<PickedCustomer> {
        // A blank code is answered without a query.
        if (typed.trimmed().isEmpty())
            return std::nullopt;
        const std::optional<Row> found =
            session.db.orSay({"{error}", Icon::Stop})
                .row("select cnombre, ctipoclien from ClienteFac where cid = :cid", {{"cid", typed.trimmed()}});
        // The search uses the trimmed code, but the one handed back is as typed.
        return found ? std::optional(PickedCustomer{.code = typed, .name = found->text("cnombre").trimmed()})
                     : std::nullopt;
    };
    // The client search puts the code and the name of the client picked, and the cursor back in the code.
    return clientFilter(&Options::client, &Options::clientName,
                        {.caption = "Cliente",
                         .name = "cnombrecli",
                         .nameLength = 200,
                         .button = "Buscasocio1",
                         .buttonTip = "Busca el cliente (F2)",
                         .enabledIf = when(&Options::consigned),
                         .find = find,
                         .keepsCode = true,
                         .backToCode = true});
}

/// "¿Desea emitir el Reporte en Excel?", the workbook of the report type and its message, then the print; No ends
/// the run.
void writeAndPrint(Session& session, const Report& report, const Options& options) {
    const QString title = "Exportar a Excel";
    const QString failure = "Hubo problemas para exportar los datos del Reporte a MS Excel.";
    // "Detallado 2" has no workbook unless the accounting format is on, so it goes straight to
    // print with no question.
    if (options.analytic || options.type != MovementsType::Detailed2) {
        const QString question = options.analytic ? "¿Desea enviar el Reporte de Excel?" : movementsQuestion(session);
        if (session.user.ask({{question, Icon::Question, title}}) != Answer::Yes)
            return;
        // The accounting format takes precedence over the report type.
        const bool written =
            options.analytic ? analyticWorkbook(session, report, options) : movementsWorkbook(session, report, options);
        // Stops the run on a failed write, so neither the success message nor the print follows.
        refuseIf(!written, {failure, Icon::Stop, "Mensaje del Sistema"});
        session.user.tell({"Los datos del reporte fueron exportados exitosamente", Icon::Question,
                           "Reporte Movimientos de Inventario"});
    }
    param_impresion(session, report);
}

/// The checks of a workbook asked for, before anything is read: a name, and a file of that name replaced or kept.
void checkWorkbookPath(Session& session, const Options& options) {
    if (!options.workbook)
        return;
    refuseIf(options.path.trimmed().isEmpty(), {"No se han indicado ni el nombre la ubicación del archivo de excel",
                                                Icon::Warning, "Mensaje del Sistema"});
    // The extension is added here for the check on disk, while the question below shows the path
    // without it.
    const QString file = workbookPath(options) + ".xlsx";
    if (!QFile::exists(file))
        return;
    // Any answer but Yes ends the run with an empty message, as the user has just decided it. The
    // removal below depends on this refusal not returning.
    refuseIf(session.user.ask({{"¿El archivo " + workbookPath(options) + " ya existe, desea reemplazarlo?",
                                Icon::Question, "Mensaje del Sistema"}}) != Answer::Yes,
             Message());
    QFile::remove(file);
}

} // namespace

std::unique_ptr<Form> movementsReportForm(Workspace& workspace) {
    Session& session = workspace.session;
    const bool byService = session.startsAs(movementsByService);
    // Shared because the enabling functions further down outlive this call; each captures its own
    // pointer to the list, where a reference to a local would dangle.
    const auto kinds = std::make_shared<DirectedList>(kindList());
    const auto types = std::make_shared<DirectedList>(typeList(session));
    // Gives both the initial path and the folder where the search starts.
    const KeptFolder kept = keptFolder(session);
    const auto direction = [](const Options& options) { return options.direction; };
    // The accounting format closes the fields under this condition but does not clear them. The
    // dates, the product and document ranges and the supplier stay open.
    const Condition filtersOn = when<Options>([](const Options& options) { return !options.analytic; });
    const Condition transfers =
        when<Options>([](const Options& options) { return options.direction == MovementDirection::Transfers; });

    ReportScreen<Options> screen{
        .name = "inremovinv",
        .caption = "Movimientos de Inventario",
        .options = Options{.path = kept.orDefault() + "MovimientosInventario"},
        .filters =
            Fields{dateRange(&Options::from, &Options::to, {.to = "Fecha final", .toTip = {}}),
                   filter(&Options::direction,
                          option("Optgroup1", "Movimientos",
                                 {{"Entradas", 1}, {"Salidas", 2}, {"Entre Bodegas", 3}, {"Todos", 4}})
                              .onChange(changing<Options>([](Options& options) {
                                  options.kind.clear();
                                  options.movementType.clear();
                                  // Both boxes can be ticked only for transfers, so leaving that
                                  // direction has to untick them; the client field closes with the
                                  // second.
                                  if (options.direction != MovementDirection::Transfers)
                                      options.destinationOnly = options.consigned = false;
                              })))
                       .enabledIf(filtersOn),
                   choicesEnabledIf<Options>(
                       filter(&Options::kind, pick("ctipodocum", "Origen del Movimiento", kinds->choices))
                           .enabledIf(filtersOn),
                       [kinds, direction](const Options& options, const Value& choice) {
                           return kinds->offered(direction(options), choice);
                       }),
                   choicesEnabledIf<Options>(
                       filter(&Options::movementType, pick("ccodmovinv", "Tipo de Movimiento", types->choices))
                           .enabledIf(filtersOn),
                       [types, direction](const Options& options, const Value& choice) {
                           return types->offered(direction(options), choice);
                       }),
                   filter(&Options::category,
                          pick("tipoproducto", "Tipo de producto",
                               categoryChoices(session, "No estan definidas las categorías de productos")))
                       .enabledIf(filtersOn),
                   codeRange(&Options::products, "chkProducto", "Rango  productos", {"cnumproduc1", "cnumproduc2"},
                             {QString(15, '0'), QString(15, '9')}, 15, when(&Options::productBoxes),
                             changing<Options>(
                                 [](Options& options) { options.productBoxes = options.products.has_value(); })),
                   filter(&Options::warehouse, pick("ccodbodega", "Bodega", warehousesOf(session)))
                       .enabledIf(filtersOn),
                   codeRange(&Options::keys, "chkDocumentos", "Rango  documentos",
                             {"txtDocumentoIncial", "txtDocumentoFinal"}, {QString(21, '0'), QString(22, '9')},
                             0, when<Options>([](const Options& options) { return options.keys.has_value(); })),
                   oneOf(&Options::supplier, oneSupplier()),
                   // The boxes stand in pairs, so that the rows that a workbook shows keep the form on the screen.
                   Across{filter(&Options::destinationOnly, check("Chkmovdestino", "Solo movimientos bodega destino"))
                              .enabledIf(transfers),
                          filter(&Options::consigned, check("chkconsignados", "Productos consignados"))
                              .enabledIf(transfers)},
                   consignedClient(),
                   filter(&Options::type,
                          option("Opgtiporeport", "Tipo de Reporte",
                                 {{"Detallado", 1}, {"Resumido 1", 2}, {"Resumido 2", 3}, {"Detallado 2", 4}})
                              .onChange(changing<Options>([](Options& options) {
                                  // The workbook box is disabled for this type, so a tick left on
                                  // could not be removed by the user.
                                  if (options.type == MovementsType::Detailed2)
                                      options.workbook = false;
                              })))
                       .enabledIf(when<Options>(
                           [](const Options& options) { return !options.invoiceNumbers && !options.analytic; })),
                   filter(&Options::order, pick("orden", "Orden del reporte",
                                                {{"CÓDIGO DEL PRODUCTO", 1},
                                                 {"FECHA DEL MOVIMIENTO", 6},
                                                 {"NOMBRE DEL PRODUCTO", 21},
                                                 {"ORIGEN DEL MOVIMIENTO", 3},
                                                 {"TIPO DE MOVIMIENTO", 2},
                                                 {"DOCUMENTO", 20}}))
                       .enabledIf(filtersOn),
                   Across{filter(&Options::invoiceNumbers,
                                 check("chkmostrarnufact", "Mostrar Número de Factura")
                                     .tip("Muestra el número de factura de los movimientos de facturación")
                                     .onChange(changing<Options>([](Options& options) {
                                         // Sets "Resumido 1", and the type option stays closed
                                         // until this box is unticked.
                                         if (options.invoiceNumbers)
                                             options.type = MovementsType::Summary1;
                                     })))
                              .enabledIf(filtersOn),
                          filter(&Options::workbook, check("chkExportarExcel", "Exportar Datos a Excel")
                                                         .onChange(changing<Options>([](Options& options) {
                                                             // Dropped on ticking and on unticking alike. The
                                                             // accounting box is hidden without the workbook, and
                                                             // a tick left in it would keep the other filters
                                                             // closed.
                                                             options.analytic = false;
                                                             if (!options.workbook)
                                                                 options.productBoxes = false;
                                                         })))
                              .enabledIf(when<Options>(
                                  [](const Options& options) { return options.type != MovementsType::Detailed2; }))},
                   filter(&Options::path, entry("txtarchivo", "Ruta y Nombre").width(50))
                       .shownIf(when(&Options::workbook))
                       .search([start = kept.orDefault()](Form& form) {
                           // The search starts from the kept folder, not from the path now in the
                           // box. An empty answer leaves the path alone; a chosen folder replaces
                           // all of it, a typed file name included, with the default name.
                           const QString chosen =
                               form.session.devices->dialogs->chooseFolder(start, "Buscar un subdirectorio");
                           if (!chosen.isEmpty())
                               reportOptions<Options>(form).path = QDir(chosen).filePath("MovimientosInventario");
                       }),
                   filter(&Options::analytic,
                          check("chkAnalitico", "Formato de Análitico Contable")
                              .tip("Muestra el número de factura de los movimientos de facturación")
                              .onChange(changing<Options>([](Options& options) { options.productBoxes = false; })))
                       .shownIf(when(&Options::workbook)),
                   filterIf(byService, Fields{filterTicked(&Options::budget,
                                                           check("chkPresup", "Filtrar por código presupuestario")),
                                              chosenList(&Options::budget, pick("cmbPresup", {},
                                                                                listOf(
                                                                                    session,
                                                                                    "select cdescodpre, ccodpresup from incodpresu order by cdescodpre",
                                                                                    std::nullopt)))
                                                  .shownIf(when<Options>(
                                                      [](const Options& o) { return o.budget.has_value(); })),
                                              filterTicked(
                                                  &Options::service, check("chkServicio", "Filtrar por servicio")
                                                                         .tip(
                                                                             "Seleccione  el filtro del servicio para emitir el reporte")
                                                                         .onChange(changing<Options>(
                                                                             [&session](Options& options) {
                                                                                 loadServices(session, options);
                                                                             })))
                                                  .shownIf(when<Options>([](const Options& o) {
                                                      // Services are offered only for "Resumido 2".
                                                      return o.type == MovementsType::Summary2;
                                                  })),
                                              listedFrom(&Options::services,
                                                         chosenList(&Options::service,
                                                                    pick("cmbservicios", {}, Choices()))
                                                             .shownIf(when<Options>([](const Options& o) {
                                                                 // Needs the tick as well as the type, so the list
                                                                 // disappears when loadServices finds nothing and
                                                                 // empties the option.
                                                                 return o.service.has_value() &&
                                                                        o.type == MovementsType::Summary2;
                                                             })))})},
        .report =
            [](Session& session, const Options& options) {
                // The dates come first, so that a wrong range is refused before the user is asked
                // about replacing a file.
                checkDateRange(options.from, options.to);
                checkWorkbookPath(session, options);
                Report report = movementsReport(session, options);
                // Only a workbook run refuses an empty result here; without one the empty report
                // is returned as it is.
                refuseIf(options.workbook && report.rows.empty(),
                         {"Hubo problemas para exportar los datos del Reporte a MS Excel.", Icon::Stop,
                          "Mensaje del Sistema"});
                return report;
            },
        .workbook = {.ticked = &Options::workbook, .write = writeAndPrint}};
    return std::make_unique<ReportForm>(workspace, std::move(screen));
}

} // namespace nivar
