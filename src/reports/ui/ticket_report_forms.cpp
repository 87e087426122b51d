#include "core/reports.h"
#include "core/session_core.h"
#include "db/catalogue.h"
#include "forms/report_filters.h"
#include "forms/report_form.h"
#include "reports/tickets/ticket_reports.h"
#include "reports/ui/report_forms.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace nivar {
namespace {

/// Installations whose ticket sales report is the newer one, where its columns exist.
NIVAR_QUIRK(newerTicketSales, "0400");
/// Installations that take the newer ticket sales report where the database holds every column it reads.
NIVAR_QUIRK(newerTicketSalesWithColumns, "0379");

/// What the distribution and the sales of tickets say when nothing is found.
const Message nothingFound{"No existe información con las condiciones seleccionadas.", Icon::Information};

/// The dates as the ticket office's reports caption them.
template <class Options>
Item ticketDates(QDate Options::*from, QDate Options::*to, const QString& toCaption = "hasta") {
    return dateRange(from, to, {.from = "Rango de fechas desde", .to = toCaption, .toTip = {}});
}

/// A list of the ticket office's, with the entry for every row first, forty characters wide.
FieldSpec ticketList(Session& session, const QString& name, const QString& label, const Sql& select,
                     const std::optional<Choice>& every) {
    return pick(name, label, listOf(session, select, every, {}, {"{error}", Icon::Stop, "Error"})).width(40);
}

/// The carriers and the routes, with the entry for every one first where there is one.
template <class Options>
FieldSpec carriers(Session& session, QString Options::*code, QString Options::*name,
                   const std::optional<Choice>& every) {
    return filterNamed(code, name,
                       ticketList(session, "cidempresa", "Empresa Transportista",
                                  "select cdeempresa, cidempresa from fpemptrans order by 1", every));
}
template <class Options>
FieldSpec routes(Session& session, QString Options::*code, QString Options::*name) {
    return filterNamed(code, name,
                       ticketList(session, "cidruta", "Ruta de Viaje",
                                  "select cderuta, cidruta from fprutas order by 1", Choice{"TODAS LAS RUTAS", ""}));
}

std::unique_ptr<Form> distributionForm(Workspace& workspace) {
    Session& session = workspace.session;
    using Options = DistributionOptions;
    const FieldSpec carrier = carriers(session, &Options::cidempresa, &Options::carrierName, {});
    ReportScreen<Options> screen{
        .name = "fpfrdistri", .caption = "Reporte de Distribución de Tiquetes", .empty = nothingFound};
    // Without an entry for every carrier the list starts at the first.
    if (const Choices& listed = carrier.rules().choices; !listed.empty())
        screen.options.cidempresa = listed.front().value.text();
    screen.filters = Fields{
        ticketDates(&Options::from, &Options::to), carrier, routes(session, &Options::cidruta, &Options::routeName),
        filter(&Options::type, pick("ntiporepo", "Tipo de Reporte",
                                    {{"REPORTE POR HORARIOS DE ENTRADA Y SALIDA", 1}, {"REPORTE POR FEHCA Y HORA", 2}})
                                   .width(40))};
    screen.report = distributionReport;
    return std::make_unique<ReportForm>(workspace, std::move(screen));
}

OneOf oneTicketRegister() {
    OneOf filter = oneRegister();
    filter.lookup.source = Sql("fpcajas");
    filter.nameOf = nameIn("fpcajas", "ccodigocaj", "cnombrecaj");
    return filter;
}

std::unique_ptr<Form> ticketPaymentsForm(Workspace& workspace) {
    Session& session = workspace.session;
    using Options = TicketPaymentsOptions;
    using Tickets = std::pair<QString, QString>;
    const auto ticket = [](QString Tickets::*end, const QString& name) {
        return filterPart(&Options::tickets, end,
                          entry(name).digits(10).width(12).enabledIf(
                              when<Options>([](const Options& options) { return options.tickets.has_value(); })));
    };
    ReportScreen<Options> screen{.name = "fpfrpagos", .caption = "Reporte de Pagos de Tiquetes"};
    screen.filters = Fields{
        dateRange(&Options::from, &Options::to, {.to = "Fecha final", .toTip = {}}),
        filter(&Options::ccodformpa,
               pick("ccodformpa", "Forma de Pago",
                    listOf(session,
                           "select cdetformpa, ccodformpa from faformapag where ccodformpa in ('01', '99') "
                           "order by cdetformpa",
                           Choice{"TODAS", ""}, {}, {"{error}", Icon::Stop, "Mensaje del sistema"}))),
        clientName(&Options::customer, 40),
        oneOf(&Options::register_, oneTicketRegister()),
        Across{filterTicked(&Options::tickets, check("chkRango", "Rango de tiquetes")),
               ticket(&Tickets::first, "cnumdesde"), ticket(&Tickets::second, "cnumhasta")},
        filter(&Options::view,
               option("opgVista", "Vista",
                      {{"Detallado", 0}, {"Resumido por caja y forma de pago", 1}, {"Resumido por forma de pago", 2}})
                   .vertical())};
    screen.report = [](Session& session, const Options& options) {
        chosenCode(options.register_, oneTicketRegister(), {"Debe seleccionar la caja.", Icon::Warning});
        return ticketPaymentsReport(session, options);
    };
    return std::make_unique<ReportForm>(workspace, std::move(screen));
}

/// Whether this installation sells its tickets through the newer sales report.
bool hasNewerSalesReport(Session& session) {
    if (session.fnc_eselcliente(newerTicketSales))
        return true;
    if (!session.fnc_eselcliente(newerTicketSalesWithColumns))
        return false;
    const std::pair<const char*, const char*> columns[] = {{"fprutas", "cmanejasub"},    {"fpparametr", "nmaxrutxas"},
                                                           {"fpparametr", "nmaxtiqsub"}, {"fpdetadocu", "ncantiquet"},
                                                           {"fpdetadocu", "cidentruta"}, {"fpdetadocu", "cidempresa"},
                                                           {"fpdetadocu", "npreciouni"}, {"fpdetadocu", "ncostounit"}};
    return std::ranges::all_of(columns, [&](const auto& column) {
        return session.catalogue.fnc_existecampotabla(column.first, column.second);
    });
}

/// The sales report as the form's choices give it; from its first run on, its dates read month first.
class TicketSalesForm : public ReportForm {
public:
    explicit TicketSalesForm(Workspace& workspace) : ReportForm(workspace, screen(this, workspace.session)) {}

private:
    using Options = TicketSalesOptions;

    static ReportScreen<Options> screen(TicketSalesForm* self, Session& session) {
        ReportScreen<Options> screen{
            .name = "fpfrventas", .caption = "Reporte de Ventas de Tiquetes", .empty = nothingFound};
        screen.filters =
            Fields{ticketDates(&Options::from, &Options::to),
                   carriers(session, &Options::cidempresa, &Options::carrierText, Choice{"TODAS LAS EMPRESAS", ""}),
                   routes(session, &Options::cidruta, &Options::routeName),
                   filterNamed(&Options::cidhorario, &Options::scheduleName,
                               ticketList(session, "cidhorario", "Horario",
                                          "select cdehorario, cidhorario from fphorarios order by 1",
                                          Choice{"TODOS LOS HORARIOS", ""})),
                   filter(&Options::byCustomerName, pick("norden", "Oden del Reporte",
                                                         {{"NUMERO DE TIQUETE", "N"}, {"NOMBRE DEL CLIENTE", "S"}})),
                   filter(&Options::customers,
                          option("opgClientes", "Clientes", {{"Todos", 0}, {"Socios", 1}, {"No Socios", 2}})),
                   Buttons{comando("cmdExportar", "&Exportar", [self] { self->exportSales(); })
                               .icon("file-earmark-spreadsheet")
                               .tip("Exportar a Excel")}};
        screen.report = [self](Session&, const Options& options) { return self->sales(options); };
        return screen;
    }

    Report sales(Options options) {
        // Past the check of the range the form turns to month, day and year for the rest of its life: its date
        // fields and every heading from this one on.
        if (!datesMonthFirst && options.from.isValid() && options.to.isValid() && options.from <= options.to) {
            datesMonthFirst = true;
            showDatesAgain();
        }
        options.monthFirst = datesMonthFirst;
        return ticketSalesReport(session, options);
    }

    void exportSales() {
        commitField();
        requirePrintRight();
        const Report report = sales(options<Options>());
        refuseIf(report.rows.empty(), nothingFound);
        session.user.notice("Exportando a Excel\nUn momento por favor...");
        const Workbook workbook = ticketSalesWorkbook(session, report.rows);
        // The sheet is written before the user names it: a sheet that cannot be made is said before anything is asked.
        QTemporaryDir scratch;
        QString made;
        const bool created = workbookCanBeMade(workbook, scratch, &made);
        session.user.notice({});
        if (!created) {
            session.user.tell(workbookNotMade);
            return;
        }
        const QString path = chooseSavePath(session, "Reporte_Venta_Tiquetes", "xlsx");
        // A file already there is replaced without a question.
        if (!path.isEmpty() && (!QFileInfo::exists(path) || QFile::remove(path)))
            QFile::copy(made, path);
        refuseIf(path.isEmpty() || !QFileInfo::exists(path),
                 {"El usuario cancelo el proceso para guardar el archivo en Excel.", Icon::Stop});
        session.user.inform("Archivo de Excel generado correctamente en la siguiente ruta: \n\n" + path);
    }
};

std::unique_ptr<Form> ticketSalesForm(Workspace& workspace) {
    if (hasNewerSalesReport(workspace.session))
        workspace.handOverTo("fpfrventa1");
    return std::make_unique<TicketSalesForm>(workspace);
}

} // namespace

FormList ticketReportForms() {
    return {{"fpfrdistri", distributionForm}, {"fpfrpagos", ticketPaymentsForm}, {"fpfrventas", ticketSalesForm}};
}

} // namespace nivar
