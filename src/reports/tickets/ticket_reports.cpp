/*
 * Turns a form's choices into a `Report`: the choices are checked, a lambda writes the select for
 * a given set of period tables, `overBothPeriods` makes the whole statement of it, and the rows go
 * out with a layout's name and two texts, `vlcc_title` and `vlcc_detfiltro`. Names tie the parts
 * together: `ticketReportLayouts` must hold a layout under the name that a report returns, with
 * columns that its rows carry. The distribution counts its figures here, while the payments and
 * sales take theirs from the database. `ticketSalesWorkbook` needs the sales report's columns and
 * writes them cell by cell under one running row number.
 */
#include "reports/tickets/ticket_reports.h"

#include "base/dates.h"
#include "core/report_query.h"
#include "core/session.h"
#include "db/dialect.h"
#include "registers/register_family.h"
#include "reports/kit/sheet_writer.h"

namespace nivar {
namespace {

using namespace banded;

// For the texts a person reads; the statements take the `QDate` itself, so the order of day and
// month cannot change which rows are found.
QString dayText(QDate day, bool monthFirst = false) {
    return day.toString(monthFirst ? "MM/dd/yyyy" : "dd/MM/yyyy");
}

/// The half's tickets: their headers, and the other tables of the ticket beside them in the same half.
QString documents(const PeriodTables& in) {
    return in(ticketRegisters().documents);
}

// Completes a join on the ticket number. In the history the closing's number must agree too, or a
// ticket would also pick up the lines or payments that another closing holds under the same
// number. The text starts with " and ", so it has to follow a condition, and the documents' table
// must have the alias `d`.
QString sameClosing(const PeriodTables& in, const QString& alias) {
    return in.history() ? " and " + alias + ".nconscierr = d.nconscierr" : QString();
}

// The dates are tested for validity before they are compared because an invalid `QDate` sorts
// before every valid one: a missing start would otherwise pass as an early date.
void refuseWrongRange(QDate from, QDate to, const QString& title = "Error") {
    refuseIf(!from.isValid() || !to.isValid() || from > to, {"El rango de fechas es incorrecto.", Icon::Stop, title});
}

bool sold(const Row& row, const char* column) {
    return row.text(column) == "S";
}

// Gives one row per schedule code, in the order of the codes because the map sorts by key. A line
// adds up to two trips, its entry and its exit: an entry on Friday at 22:00 and an exit on
// Saturday at 06:00 make two trips, one of them a Saturday's. The schedule's entry is made before
// the flags are looked at, so a schedule whose lines have neither flag still gets a row, with
// zeros.
Table tripsBySchedule(const Table& lines) {
    std::map<QString, std::tuple<QString, int, int>> schedules;
    for (const Row& line : lines) {
        auto& [name, trips, saturdays] = schedules[line.text("cidhorario")];
        name = line.text("cdehorario");
        // A trip counts on the day it runs, so a night shift that ends on Saturday counts as a Saturday trip.
        for (const auto& [flag, moment] : {std::pair{"centrada", "dhoraentra"}, std::pair{"csalida", "dhorasalid"}}) {
            if (!sold(line, flag))
                continue;
            ++trips;
            if (line.dateTime(moment).date().dayOfWeek() == Qt::Saturday)
                ++saturdays;
        }
    }
    Table rows({"cdehorario", "totviajes", "sabados"});
    for (const auto& [code, figures] : schedules)
        rows.add({std::get<0>(figures), std::get<1>(figures), std::get<2>(figures)});
    return rows;
}

// Counts the trips that share both direction and exact date and time: three entries at the same
// moment become one row with 3, and one a minute later gets a row of its own. The map's order puts
// the "ENTRADAS" before the "SALIDAS" and each in order of time, which keeps together the rows
// that `fpredistr2` groups by `tipo`. Unlike `tripsBySchedule`, a line with neither flag leaves no
// trace.
Table tripsByMoment(const Table& lines) {
    std::map<std::pair<QString, QDateTime>, int> trips;
    for (const Row& line : lines) {
        if (sold(line, "centrada"))
            ++trips[{"ENTRADAS", line.dateTime("dhoraentra")}];
        if (sold(line, "csalida"))
            ++trips[{"SALIDAS", line.dateTime("dhorasalid")}];
    }
    Table rows({"tipo", "dia", "dhoraentra", "totviajes"});
    for (const auto& [key, count] : trips)
        rows.add({key.first, diasemana(key.second.date()).leftJustified(9), key.second, count});
    return rows;
}

/// Column C of the workbook's heading and labels: blue and bold.
void label(Worksheet& sheet, int row, int column, const QString& text, int size = 10) {
    sheet.write(row, column, text);
    sheet.restyle({row, column}, [size](CellStyle& style) {
        style.colour = sheetBlue;
        style.bold = true;
        style.size = size;
    });
}

// Writes any value with its format, not just figures: the workbook also passes texts, with the
// text format "@", and dates through it.
void number(Worksheet& sheet, int row, int column, const Value& value, const QString& format) {
    sheet.write(row, column, value);
    sheet.numberFormat({row, column}, format);
}

// The frame the ticket layouts share. The title and the filter text are placeholders, so a report
// that uses one of these layouts has to supply `vlcc_title` and `vlcc_detfiltro` among its values.
Layout reportLayout(const QString& name, std::vector<Column> columns, std::vector<Group> groups = {},
                    QString total = "Total") {
    return {.names = {name},
            .title = "{vlcc_title}",
            .header = {paragraph("{vlcc_detfiltro:lines}").muted()},
            .groups = std::move(groups),
            .columns = std::move(columns),
            .total = std::move(total)};
}

} // namespace

// Reads the ticket lines one by one and leaves the counting to `tripsBySchedule` or
// `tripsByMoment`, so both types start from the same statement and differ only in how they gather
// its rows.
Report distributionReport(Session& session, const DistributionOptions& options) {
    refuseWrongRange(options.from, options.to);
    refuseIf(options.cidempresa.isEmpty(), {"Debe seleccionar la empresa transportista.", Icon::Stop, "Error"});
    QStringList heading{"Reporte de Distribución de Tiquetes de Buses", "Empresa de Transporte: " + options.carrierName,
                        "Desde: " + dayText(options.from) + " Hasta: " + dayText(options.to),
                        "Ruta : " + (options.cidruta.isEmpty() ? QString("TODAS LAS RUTAS") : options.routeName)};
    const Sql statement = overBothPeriods([&](const PeriodTables& in) {
        const HistoryTwins& lines = ticketRegisters().documentLines;
        Sql select("select d.cidempresa, e.cdeempresa, l.cidhorario, l.dfecha, l.centrada, l.csalida, l.dhoraentra, "
                   "l.dhorasalid, h.cdehorario, d.cidruta, r.cderuta from " +
                   documents(in) + " d join " + in(lines) + " l on l.cnumdocume = d.cnumdocume" + sameClosing(in, "l") +
                   " join fpemptrans e on e.cidempresa = d.cidempresa join fphorarios h on h.cidhorario = "
                   "l.cidhorario join fprutas r on r.cidruta = d.cidruta");
        // The period is that of the line's own day, `l.dfecha`, not of the ticket's creation as in
        // the other two reports: a ticket made in March with a line in April belongs to April
        // here.
        Sql condition = Sql("d.cstatdocum = 'N'") && equal({{"d.cidempresa", options.cidempresa}}) &&
                        withinDays("l.dfecha", options.from, options.to);
        if (!options.cidruta.isEmpty())
            condition = condition && equal({{"d.cidruta", options.cidruta}});
        return select + where(condition);
    });
    const Table lines = session.db.orSay({"{error}", Icon::Stop, "Error"}).query(statement);
    // Returned before a layout or any text is set, so an empty result carries nothing but its
    // empty table.
    if (lines.empty())
        return {.rows = lines};
    // Anything but 1 counts as the type by date and hour. The heading's last line depends on it
    // and is therefore added here, before the lines are joined by carriage returns into the single
    // value that the layout shows with `:lines`.
    const bool bySchedule = options.type == 1;
    heading << (bySchedule ? "REPORTE RESUMIDO POR HORARIOS" : "REPORTE RESUMIDO POR FECHA Y HORA DE VIAJE");
    return {.layout = bySchedule ? "fpredistr1" : "fpredistr2",
            .rows = bySchedule ? tripsBySchedule(lines) : tripsByMoment(lines),
            .values = Row({{"vlcc_title", "Distribución de tiquetes"}, {"vlcc_detfiltro", heading.join('\r')}})};
}

// Gathers conditions and their wording side by side in `filters`, so that the caption printed
// follows the conditions applied. The same conditions go into whichever select the view needs;
// they may name `d`, `p` and `f`, which every view joins, but not `c` or `b`, which some views
// leave out.
Report ticketPaymentsReport(Session& session, const TicketPaymentsOptions& options) {
    // Each date is checked on its own before the two are compared, so that the message and the
    // field named belong to the date that is wrong; an invalid end date would otherwise be
    // reported as one that comes before the start.
    refuseIf(!options.from.isValid(), {"La fecha inicial es incorrecta", Icon::Stop}, "dfechainic");
    refuseIf(!options.to.isValid(), {"La fecha final es incorrecta", Icon::Stop}, "dfechafina");
    refuseIf(options.from > options.to, {"La fecha final debe ser mayor o igual a la nacional", Icon::Stop},
             "dfechafina");
    // The period counts whole days: a ticket sold at the end date's last minute is in it.
    ReportFilters filters;
    filters.add(withinDays("d.dfechacrea", options.from, options.to) && Sql("d.cstatdocum = 'N'"),
                "Pagos recibidos en el periodo desde el " + dayText(options.from) + " hasta el " + dayText(options.to) +
                    ". ");
    if (!options.customer.trimmed().isEmpty())
        filters.add(dialect::contains("d.cnombrecli", options.customer.trimmed()),
                    "Solo tiquetes que el nombre de cliente contenga " + options.customer.trimmed() + ". ");
    if (const auto& tickets = options.tickets) {
        // Ticket numbers are compared as text, where "9" comes after "10"; filled with zeros to
        // ten places, "9" becomes "0000000009" and "10" becomes "0000000010", and the order is
        // that of the numbers. A longer number is left whole. The caption turns them back into
        // plain numbers.
        const auto padded = [](const QString& typed) { return typed.trimmed().rightJustified(10, '0'); };
        filters.add(Sql("d.cnumdocume between :desde and :hasta",
                        {{"desde", padded(tickets->first)}, {"hasta", padded(tickets->second)}}),
                    "Tiquetes desde " + QString::number(tickets->first.toLongLong()) + " hasta " +
                        QString::number(tickets->second.toLongLong()) + ". ");
    }
    // No value means every register, while a value with a blank code is refused rather than taken
    // as no filter.
    if (const std::optional<Chosen>& register_ = options.register_) {
        refuseIf(register_->code.trimmed().isEmpty(), {"Debe seleccionar la caja.", Icon::Warning});
        filters.add(equal({{"d.ccodigocaj", register_->code}}),
                    "Pagos recibidos en la caja " + register_->code + "-" + register_->name + ". ");
    }
    if (!options.ccodformpa.isEmpty())
        filters.add(equal({{"p.ccodformpa", options.ccodformpa}}));

    const TicketPaymentsView view = options.view;
    const Sql statement = overBothPeriods(
        [&](const PeriodTables& in) {
            // Shared by the three views, so they read the same payments and differ only in columns
            // and grouping. The join to `faformapag` is an inner one: a payment whose form is not
            // in that table is in none of them.
            const QString from = " from " + in(ticketRegisters().payments) + " p join " + documents(in) +
                                 " d on d.cnumdocume = p.cnumdocume" + sameClosing(in, "p") +
                                 " join faformapag f on f.ccodformpa = p.ccodformpa";
            // Register and bank are left joins because they only add names: a payment without a
            // bank must keep its row.
            if (view == TicketPaymentsView::Detailed)
                return Sql("select p.ccodigocaj, coalesce(c.cnombrecaj, '') as cnombrecaj, d.cnumdocume, "
                           "d.dfechacrea, f.cdetacorto, d.cidasociad, d.cidcliente, p.ccodformpa, p.cdocumento, "
                           "p.ccodibanca, b.cnombbanca, p.nmontoreci, p.nmontoapli, p.ccodigolin" +
                           from +
                           " left join fpcajas c on c.ccodigocaj = d.ccodigocaj "
                           "left join cainstbanc b on b.ccodibanca = p.ccodibanca") +
                       where(filters.condition());
            // Each half sums apart, so that a group with payments in both comes twice.
            if (view == TicketPaymentsView::ByRegisterAndForm)
                return Sql("select p.ccodigocaj, coalesce(c.cnombrecaj, '') as cnombrecaj, f.cdetacorto, "
                           "sum(p.nmontoreci) as nmontoreci, sum(p.nmontoapli) as nmontoapli" +
                           from + " left join fpcajas c on c.ccodigocaj = p.ccodigocaj") +
                       where(filters.condition()) + " group by p.ccodigocaj, c.cnombrecaj, f.cdetacorto";
            // Grouped by the form's short text and not by its code, so two forms with the same
            // text are summed as one.
            return Sql("select f.cdetacorto, sum(p.nmontoreci) as nmontoreci, sum(p.nmontoapli) as nmontoapli" + from) +
                   where(filters.condition()) + " group by f.cdetacorto";
        },
        view == TicketPaymentsView::Detailed            ? "cnombrecaj, cnumdocume, dfechacrea"
        : view == TicketPaymentsView::ByRegisterAndForm ? "cnombrecaj, cdetacorto"
                                                        : "cdetacorto");
    const Table rows = session.db.orSay({"{error}", Icon::Stop}).query(statement);
    // Has to follow the same choice as the select above, since each layout shows columns that its
    // own view selects.
    const QString layout = view == TicketPaymentsView::Detailed            ? "fprepagos1"
                           : view == TicketPaymentsView::ByRegisterAndForm ? "fprepagos2"
                                                                           : "fprepagos3";
    return {.layout = layout,
            .rows = rows,
            .values = Row({{"vlcc_title", "Pagos de tiquetes"}, {"vlcc_detfiltro", filters.caption()}})};
}

// Finds the tickets by the day they were made and gives each a single row, reaching their days
// through subqueries instead of a join, which would repeat the ticket and its amounts for each
// day.
Report ticketSalesReport(Session& session, const TicketSalesOptions& options) {
    refuseWrongRange(options.from, options.to);
    QStringList heading{
        "Reporte de Ventas de Tiquetes de Buses", "Empresa de Transporte: " + options.carrierText,
        "Desde: " + dayText(options.from, options.monthFirst) + " Hasta: " + dayText(options.to, options.monthFirst),
        "Horario: " + (options.cidhorario.isEmpty() ? QString("TODOS LOS HORARIOS") : options.scheduleName),
        "Ruta : " + (options.cidruta.isEmpty() ? QString("TODAS LAS RUTAS") : options.routeName)};
    if (options.customers == TicketSalesOptions::Customers::Members)
        heading << "Solo asociados.";
    if (options.customers == TicketSalesOptions::Customers::Others)
        heading << "No asociados.";

    const Sql statement = overBothPeriods(
        [&](const PeriodTables& in) {
            const QString lines = in(ticketRegisters().documentLines);
            // A ticket is one row whatever its days: the schedule asked for, else the lowest of its days'.
            const QString ofTicket = " from " + lines + " l where l.cnumdocume = d.cnumdocume" + sameClosing(in, "l");
            // With days on schedules "03" and "01" and none asked for, the ticket shows "01"; when
            // "03" is asked for, it shows "03", and the condition below makes sure that it has
            // such a day.
            Sql schedule = options.cidhorario.isEmpty() ? Sql("(select min(l.cidhorario)" + ofTicket + ")")
                                                        : Sql(":horario", {{"horario", options.cidhorario}});
            // Needed even when no schedule is asked for: a ticket without any line is then left
            // out.
            Sql days = Sql("exists (select 1" + ofTicket) +
                       (options.cidhorario.isEmpty() ? Sql(")")
                                                     : Sql(" and l.cidhorario = :dia)", {{"dia", options.cidhorario}}));
            Sql condition = Sql("d.cstatdocum = 'N'") && withinDays("d.dfechacrea", options.from, options.to) && days;
            if (!options.cidempresa.isEmpty())
                condition = condition && equal({{"d.cidempresa", options.cidempresa}});
            if (!options.cidruta.isEmpty())
                condition = condition && equal({{"d.cidruta", options.cidruta}});
            // Type 'A' marks a member. A null type would satisfy neither this test nor the next,
            // as SQL compares it to nothing, and such a ticket would come only under `All`.
            if (options.customers == TicketSalesOptions::Customers::Members)
                condition = condition && "d.ctipoclien = 'A'";
            if (options.customers == TicketSalesOptions::Customers::Others)
                condition = condition && "d.ctipoclien <> 'A'";
            // The trips are worked out from the amounts: a total of 10000 at a unit price of 2500
            // gives 4. A price of zero becomes null in `nullif`, which avoids the division by
            // zero, and `coalesce` then makes it 0 trips. The total is selected twice because the
            // layout reads it as `nmontototag` and the workbook as `nmontotota`.
            return Sql("select d.cnumdocume, d.ctipoclien, d.cidasociad, d.cidcliente, d.cnombrecli, d.dfechacrea, "
                       "r.cderuta, e.cdeempresa, d.nmontotota as nmontototag, d.ncostotota, "
                       "coalesce(round(d.nmontotota / nullif(d.npreciouni, 0)), 0) as viajes, "
                       "d.nmontotota - d.ncostotota as nrentabili, ") +
                   schedule +
                   Sql(" as cidhorario, d.nmontotota from " + documents(in) +
                       " d join fprutas r on r.cidruta = d.cidruta "
                       "join fpemptrans e on e.cidempresa = d.cidempresa") +
                   where(condition);
        },
        "cdeempresa, cderuta, " + QString(options.byCustomerName ? "cnombrecli" : "cnumdocume"));
    const Table rows = session.db.orSay({"{error}", Icon::Stop, "Error"}).query(statement);
    session.user.copyToClipboard(statement.text());
    return {.layout = "fpreventas",
            .rows = rows,
            .values = Row({{"vlcc_title", "Ventas de tiquetes"}, {"vlcc_detfiltro", heading.join('\r')}})};
}

// Fills the sheet from top to bottom with `row` as the last row used. A new row is taken with
// `++row` in the first call that writes to it, and the calls after it reuse `row`, so their order
// matters. An empty table still gives the heading, and totals of zero.
Workbook ticketSalesWorkbook(Session& session, const Table& sales) {
    Workbook workbook;
    Worksheet& sheet = workbook.sheet();
    sheet.name = "Venta de tiquetes";
    label(sheet, 3, 3, "Compañia: " + session.values().vpbc_nomempresa.trimmed(), 14);
    label(sheet, 4, 3, "Reporte de Venta de Tiquetes", 12);
    label(sheet, 5, 3, "Preparado por: " + session.vpbc_nomusuario.trimmed(), 12);
    const QStringList headings{"Tiquete", "Identificación", "Nombre", "Tipo", "Fecha", "Viajes", "Monto"};
    for (int column = 0; column < headings.size(); ++column)
        label(sheet, 10, column + 1, headings[column]);

    int row = 10;
    Decimal total;
    // The carrier and route pairs, each once. Sorting brings equal pairs together, so comparing
    // with the last one kept is enough to drop repeats. The pair is compared whole, as two
    // carriers may have a route of the same name.
    std::vector<std::pair<QString, QString>> groups;
    for (const Row& sale : sales.sorted({"cdeempresa", "cderuta"})) {
        const std::pair group{sale.text("cdeempresa"), sale.text("cderuta")};
        if (groups.empty() || groups.back() != group)
            groups.push_back(group);
    }
    for (qsizetype index = 0; index < qsizetype(groups.size()); ++index) {
        const auto& [carrier, route] = groups[index];
        // Whole percentages, counted with the group about to be written: three groups show 33, 66
        // and 100.
        session.user.notice("Creando archivo adjunto..." + QString::number(100 * (index + 1) / groups.size()) + " %");
        label(sheet, ++row, 1, "Empresa");
        number(sheet, row, 2, carrier.trimmed(), "@");
        label(sheet, ++row, 1, "Ruta");
        number(sheet, row, 2, route.trimmed(), "@");
        Decimal subtotal;
        // Goes through the table as it came, not the sorted copy, so within a route the tickets
        // keep the order by number or customer that the report gave them.
        for (const Row& sale : sales) {
            if (sale.text("cdeempresa") != carrier || sale.text("cderuta") != route)
                continue;
            // Decides both the identification shown and the wording of the type: members are
            // identified by `cidasociad`, everyone else by `cidcliente`.
            const bool member = sale.text("ctipoclien") == "A";
            ++row;
            number(sheet, row, 1, sale.text("cnumdocume").trimmed(), "###000");
            number(sheet, row, 2, member ? sale.text("cidasociad") : sale.text("cidcliente"), "@");
            number(sheet, row, 3, sale.text("cnombrecli"), "@");
            number(sheet, row, 4, member ? "Asociado" : "No Asociado", "@");
            number(sheet, row, 5, sale.dateTime("dfechacrea").date(), "dd/mm/yyyy");
            number(sheet, row, 6, sale["viajes"], "###000");
            number(sheet, row, 7, sale["nmontotota"], amountFormat);
            subtotal += sale.number("nmontotota");
        }
        // Leaves a blank row before the subtotal, and the step after it leaves another. A first
        // group with two tickets takes row 11 for the carrier, 12 for the route, 13 and 14 for the
        // tickets and 16 for the subtotal; the next group starts at 18.
        ++row;
        label(sheet, ++row, 6, "SubTotal por ruta");
        number(sheet, row, 7, subtotal, "###0.00");
        ++row;
        total += subtotal;
    }
    label(sheet, ++row, 6, "Total General");
    number(sheet, row, 7, total, amountFormat);
    ++row;

    // Gives the number of tickets of one kind and the sum of a column over them; the count is the
    // same whatever the column. Two members with 2 and 4 trips and one other customer with 1 give
    // {2, 6} for members and {1, 1} for the others. Any type but "A" falls among the others, so
    // the two kinds together cover the whole table.
    const auto summed = [&](bool members, const QString& column) {
        Decimal sum;
        int count = 0;
        for (const Row& sale : sales) {
            if ((sale.text("ctipoclien") == "A") == members) {
                sum += sale.number(column);
                ++count;
            }
        }
        return std::pair{count, sum};
    };
    for (const bool members : {true, false}) {
        label(sheet, ++row, 1, members ? "Cant. Socios" : "Cant. No Socios");
        number(sheet, row, 2, summed(members, "viajes").first, amountFormat);
        label(sheet, row, 4, "Tiquetes");
        number(sheet, row, 5, summed(members, "viajes").second, amountFormat);
        label(sheet, row, 7, "Monto");
        number(sheet, row, 8, summed(members, "nmontotota").second, amountFormat);
    }
    // What is owed is the sum of the costs, and the gain below it the sum of total less cost per
    // ticket, so the two add up to the general total: 10000 sold at a cost of 9000 leaves 1000.
    label(sheet, ++row, 1, "Total a Pagar");
    number(sheet, row, 2, sales.sum("ncostotota"), amountFormat);
    label(sheet, ++row, 1, "Ganancias");
    number(sheet, row, 2, sales.sum("nrentabili"), amountFormat);
    for (int column = 1; column <= 12; ++column)
        sheet.setWidth(column, 17);
    // An empty notice takes the place of the last percentage once the sheet is complete.
    session.user.notice({});
    return workbook;
}

// The names here are the ones that the reports return in `layout`, and the column and group names
// are those of their rows, so a rename has to be made on both sides. The sales rows are ordered by
// carrier and route before anything else, matching the group of `fpreventas`; another leading
// order would scatter a route's tickets.
std::vector<Layout> ticketReportLayouts() {
    return {
        reportLayout("fpredistr1",
                     {column("cdehorario", "Horario"), quantity("totviajes", "Viajes").decimals(0).total(),
                      quantity("sabados", "Sábados").decimals(0).total()}),
        reportLayout("fpredistr2",
                     {column("dia", "Día"), column("dhoraentra", "Fecha y hora"),
                      quantity("totviajes", "Viajes").decimals(0).total()},
                     {{.by = {"tipo"}, .title = "{tipo}", .total = "Total"}}),
        reportLayout("fprepagos1",
                     {column("cnumdocume", "Tiquete"), date("dfechacrea", "Fecha"), column("cdetacorto", "Forma"),
                      column("{cidasociad}{cidcliente}", "Cliente"), column("cdocumento", "Documento"),
                      column("cnombbanca", "Banco"), column("ccodigolin", "Línea"),
                      amount("nmontoreci", "Recibido").total(), amount("nmontoapli", "Aplicado").total()},
                     {{.by = {"ccodigocaj"}, .title = "Caja {ccodigocaj} {cnombrecaj}", .total = "Total de la caja"}}),
        reportLayout("fprepagos2",
                     {column("cdetacorto", "Forma de pago"), amount("nmontoreci", "Recibido").total(),
                      amount("nmontoapli", "Aplicado").total()},
                     {{.by = {"ccodigocaj"}, .title = "Caja {ccodigocaj} {cnombrecaj}", .total = "Total de la caja"}}),
        reportLayout("fprepagos3", {column("cdetacorto", "Forma de pago"), amount("nmontoreci", "Recibido").total(),
                                    amount("nmontoapli", "Aplicado").total()}),
        reportLayout(
            "fpreventas",
            {column("cnumdocume", "Tiquete"), column("cnombrecli", "Cliente"), date("dfechacrea", "Fecha"),
             column("cidhorario", "Horario"), quantity("viajes", "Viajes").decimals(0).total(),
             amount("nmontototag", "Monto").total(), amount("ncostotota", "Costo").total(),
             amount("nrentabili", "Rentabilidad").total()},
            {{.by = {"cdeempresa", "cderuta"}, .title = "{cdeempresa} — {cderuta}", .total = "Total de la ruta"}},
            "Total general"),
    };
}

} // namespace nivar
