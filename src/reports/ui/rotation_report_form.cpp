/*
 * Builds the stock rotation screen and writes its report to an Excel workbook when that is asked
 * for. The screen binds its filters to RotationOptions and hands over two functions:
 * rotationReport produces the report, and exportRotation turns the finished report into a file.
 * The path typed or chosen on the screen reaches the export through the same options.
 */
#include "core/reports.h"
#include "core/session_core.h"
#include "forms/report_filters.h"
#include "forms/report_form.h"
#include "reports/stock/stock_workbook.h"
#include "reports/stock/valuation_report.h"
#include "reports/ui/report_forms.h"
#include "reports/ui/stock_filters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace nivar {
namespace {

/// The rotation's workbook: its name and the questions asked before anything is written, and a file replaced only
/// by a whole one.
void exportRotation(Session& session, const Report& report, const RotationOptions& options) {
    // Shared by most of the messages below; the final question and the success message carry
    // titles of their own.
    const QString title = "Mensaje del Sistema";
    // A path made only of spaces counts as missing, and the export ends before the workbook is
    // built.
    if (options.path.trimmed().isEmpty()) {
        session.user.tell({"No se ha indicado el nombre ni la ubicación del archivo de excel", Icon::Warning, title});
        return;
    }
    const QFileInfo typed(QDir::fromNativeSeparators(options.path.trimmed()));
    // The last extension typed is dropped and .xlsx is added at each use. On Windows,
    // C:\datos\rota.xls gives C:/datos/rota here and C:/datos/rota.xlsx on saving; a bare rota
    // lands in the current directory.
    const QString name = QDir(typed.path()).filePath(typed.completeBaseName());
    // Building the workbook may take a while, so the notice goes up first and is replaced by an
    // empty one afterwards.
    session.user.notice("Exportando el reporte a Excel\nUn momento por favor...");
    const Workbook workbook = rotationWorkbook(session, report);
    session.user.notice({});
    QTemporaryDir scratch;
    // The check receives a temporary directory and not the target name, and it comes before the
    // questions, so nobody is asked about replacing a file for a workbook that failed it. The
    // directory is removed when the function returns.
    if (!workbookCanBeMade(workbook, scratch)) {
        session.user.tell(workbookNotMade);
        return;
    }
    // The question is put only when the file exists, and any answer but yes leaves that file
    // untouched.
    if (QFile::exists(name + ".xlsx") && session.user.ask({{"¿El archivo " + name + " ya existe, desea reemplazarlo?",
                                                            Icon::Question, title}}) != Answer::Yes)
        return;
    // This is asked for new files too, so replacing an existing one takes two confirmations.
    if (session.user.ask({{"¿Desea enviar el Reporte de Excel?", Icon::Question, "Exportar a Excel"}}) != Answer::Yes)
        return;
    // Only a Refusal becomes a message here; any other exception goes on to the caller.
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

std::unique_ptr<Form> rotationReportForm(Workspace& workspace) {
    using Options = RotationOptions;
    Session& session = workspace.session;
    const Choices warehouses = warehouseList(session, {.first = Choice{"Todos", ""}, .none = noWarehouses});
    using Range = std::pair<QString, QString>;
    // The product range is optional. Its checkbox supplies the starting pair, fifteen zeros to
    // fifteen nines, which matches the 15 characters each entry accepts. The two entries edit the
    // halves of that pair, so they are enabled only while it holds a value.
    ReportScreen<Options> screen{
        .name = "inrerotaci",
        .caption = "Rotación de Inventario",
        .filters =
            Fields{dateRange(&Options::from, &Options::to, {.to = "Fecha final", .toTip = {}}),
                   filter(&Options::category,
                          pick("tipoproducto", "Tipo de producto",
                               categoryChoices(session, "No estan definidas las categorías de productos"))),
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
                           // Cancelling the dialog gives an empty path: the user is told, and the
                           // path already in the options is kept.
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

} // namespace nivar
