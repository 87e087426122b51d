#include "core/reports.h"
#include "core/session.h"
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
NIVAR_QUIRK(newerTicketSalesWithColumns, "0379");

/// A list read when the form opens: the blank entry, if any, and the rows; a failed read keeps the form closed.
Choices listOf(Session& session, const QString& select, const std::optional<Choice>& first, const QString& title) {
    Choices choices;
    if (first)
        choices.push_back(*first);
    std::ranges::move(choicesOf(session.db.orSay({"{error}", Icon::Stop, title}).query(select)),
                      std::back_inserter(choices));
    return choices;
}

Item ticketDates() {
    return Across{fecha("dfechainic", "Rango de fechas desde").alwaysEditable().unbound(),
                  fecha("dfechafina", "hasta").alwaysEditable().unbound()};
}

QString chosen(Form& form, const QString& name) {
    return form[name].text();
}

std::unique_ptr<Form> distributionForm(Workspace& workspace) {
    Session& session = workspace.session;
    const Choices carriers =
        listOf(session, "select cdeempresa, cidempresa from fpemptrans order by cdeempresa", {}, "Error");
    ReportScreen screen{
        .name = "fpfrdistri",
        .caption = "Reporte de Distribución de Tiquetes",
        .filters = Fields{ticketDates(),
                          combos("cidempresa", "Empresa Transportista", carriers)
                              .alwaysEditable()
                              .unbound()
                              .width(40)
                              .initially(carriers.empty() ? Value("") : carriers.front().value),
                          combos("cidruta", "Ruta de Viaje",
                                 listOf(session, "select cderuta, cidruta from fprutas order by cderuta",
                                        Choice{"TODAS LAS RUTAS", ""}, "Error"))
                              .alwaysEditable()
                              .unbound()
                              .width(40)
                              .initially(""),
                          combos("ntiporepo", "Tipo de Reporte",
                                 {{"REPORTE POR HORARIOS DE ENTRADA Y SALIDA", 1}, {"REPORTE POR FEHCA Y HORA", 2}})
                              .alwaysEditable()
                              .unbound()
                              .width(40)
                              .initially(1)},
        .report = [](Form& form) {
            return distributionReport(form.session, {.from = form["dfechainic"].date(),
                                                     .to = form["dfechafina"].date(),
                                                     .cidempresa = chosen(form, "cidempresa"),
                                                     .carrierName = form["cidempresa"].caption(),
                                                     .cidruta = chosen(form, "cidruta"),
                                                     .routeName = form["cidruta"].caption(),
                                                     .type = int(form["ntiporepo"].number().toInteger())});
        }};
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
    const auto enableRange = [](Form& form) {
        if (!form["chkRango"].yes()) {
            form["cnumdesde"].set("");
            form["cnumhasta"].set("");
        }
    };
    const auto ranged = [](Form& form) { return form["chkRango"].yes(); };
    ReportScreen screen{
        .name = "fpfrpagos",
        .caption = "Reporte de Pagos de Tiquetes",
        .filters =
            Fields{Across{fecha("dfechainic", "Rango de fechas, Inicio").alwaysEditable().unbound(),
                          fecha("dfechafina", "Fecha final").alwaysEditable().unbound()},
                   combos("ccodformpa", "Forma de Pago",
                          listOf(session,
                                 "select cdetformpa, ccodformpa from faformapag where ccodformpa in ('01', '99') "
                                 "order by cdetformpa",
                                 Choice{"TODAS", ""}, "Mensaje del sistema"))
                       .alwaysEditable()
                       .unbound()
                       .initially(""),
                   campo("cnombrecli", "Nombre del cliente (que contenga)")
                       .alwaysEditable()
                       .unbound()
                       .width(40)
                       .onLeave([](Form& form) { form["cnombrecli"].set(form["cnombrecli"].text().trimmed()); }),
                   oneOf(oneTicketRegister()),
                   Across{check_si_no("chkRango", "Rango de tiquetes")
                              .alwaysEditable()
                              .unbound()
                              .initially("N")
                              .onChange(enableRange),
                          campo("cnumdesde").digits(10).width(12).alwaysEditable().unbound().enabledIf(ranged),
                          campo("cnumhasta").digits(10).width(12).alwaysEditable().unbound().enabledIf(ranged)},
                   optgroup(
                       "opgVista", "Vista",
                       {{"Detallado", 1}, {"Resumido por caja y forma de pago", 2}, {"Resumido por forma de pago", 3}})
                       .alwaysEditable()
                       .unbound()
                       .vertical()
                       .initially(1)},
        .report = [](Form& form) {
            const QString code = chosenCode(form, oneTicketRegister(), {"Debe seleccionar la caja.", Icon::Warning});
            return ticketPaymentsReport(
                form.session, {.from = form["dfechainic"].date(),
                               .to = form["dfechafina"].date(),
                               .customer = form["cnombrecli"].text(),
                               .ticketRange = form["chkRango"].yes(),
                               .firstTicket = form["cnumdesde"].text(),
                               .lastTicket = form["cnumhasta"].text(),
                               .oneRegister = form["chkCaja"].yes(),
                               .ccodigocaj = code,
                               .cnombrecaj = form["cnombrecaj"].text(),
                               .ccodformpa = form["ccodformpa"].text(),
                               .view = static_cast<TicketPaymentsView>(form["opgVista"].number().toInteger() - 1)});
        }};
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
    static ReportScreen screen(TicketSalesForm* self, Session& session) {
        return {.name = "fpfrventas",
                .caption = "Reporte de Ventas de Tiquetes",
                .filters =
                    Fields{ticketDates(),
                           combos("cidempresa", "Empresa Transportista",
                                  listOf(session, "select cdeempresa, cidempresa from fpemptrans order by 1",
                                         Choice{"TODAS LAS EMPRESAS", ""}, "Error"))
                               .alwaysEditable()
                               .unbound()
                               .width(40)
                               .initially(""),
                           combos("cidruta", "Ruta de Viaje",
                                  listOf(session, "select cderuta, cidruta from fprutas order by 1",
                                         Choice{"TODAS LAS RUTAS", ""}, "Error"))
                               .alwaysEditable()
                               .unbound()
                               .width(40)
                               .initially(""),
                           combos("cidhorario", "Horario",
                                  listOf(session, "select cdehorario, cidhorario from fphorarios order by 1",
                                         Choice{"TODOS LOS HORARIOS", ""}, "Error"))
                               .alwaysEditable()
                               .unbound()
                               .width(40)
                               .initially(""),
                           combos("norden", "Oden del Reporte", {{"NUMERO DE TIQUETE", 1}, {"NOMBRE DEL CLIENTE", 2}})
                               .alwaysEditable()
                               .unbound()
                               .initially(1),
                           optgroup("opgClientes", "Clientes", {{"Todos", 1}, {"Socios", 2}, {"No Socios", 3}})
                               .alwaysEditable()
                               .unbound()
                               .initially(1),
                           Buttons{comando("cmdExportar", "&Exportar", [self] { self->exportSales(); })
                                       .icon("file-earmark-spreadsheet")
                                       .tip("Exportar a Excel")}},
                .report = [self](Form&) { return self->sales(); }};
    }

    Report sales() {
        TicketSalesOptions options{.from = (*this)["dfechainic"].date(),
                                   .to = (*this)["dfechafina"].date(),
                                   .cidempresa = chosen(*this, "cidempresa"),
                                   .carrierText = (*this)["cidempresa"].caption(),
                                   .cidruta = chosen(*this, "cidruta"),
                                   .routeName = (*this)["cidruta"].caption(),
                                   .cidhorario = chosen(*this, "cidhorario"),
                                   .scheduleName = (*this)["cidhorario"].caption(),
                                   .byCustomerName = (*this)["norden"].number() == 2};
        const int customers = int((*this)["opgClientes"].number().toInteger());
        options.customers = customers == 2   ? TicketSalesOptions::Customers::Members
                            : customers == 3 ? TicketSalesOptions::Customers::Others
                                             : TicketSalesOptions::Customers::All;
        // Past the check of the range the form turns to month, day and year for the rest of its life: its date
        // fields and every heading from this one on.
        if (!datesMonthFirst && options.from.isValid() && options.to.isValid() && options.from <= options.to) {
            datesMonthFirst = true;
            (*this)["dfechainic"].set(options.from);
            (*this)["dfechafina"].set(options.to);
        }
        options.monthFirst = datesMonthFirst;
        return ticketSalesReport(session, options);
    }

    void exportSales() {
        commitField();
        const Report report = sales();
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
