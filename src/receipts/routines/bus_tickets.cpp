#include "base/texts.h"
#include "core/reports.h"
#include "receipts/blocks.h"
#include "receipts/registry.h"
#include "receipts/tape.h"
#include "receipts/texts.h"

namespace nivar::receipt {
namespace {

const QString underscores(39, '_');

/// The ticket's travel days, as the voucher reads them: every day line with its route, seller and carrier.
Table ticketDays(Session& session, const QString& cnumdocume) {
    return session.db.orSay({"{error}", Icon::Stop, "Error"})
        .query("select d.cnumdocume, r.cderuta, d.cnombrecli, d.dfechacrea, l.dfecha, l.centrada, l.csalida "
               "from fpdocument d join fpdetadocu l on l.cnumdocume = d.cnumdocume "
               "join fprutas r on r.cidruta = d.cidruta join geadminusu u on u.ccodigousu = d.ccodigousu "
               "join fpemptrans e on e.cidempresa = d.cidempresa where d.cnumdocume = :numero "
               "order by l.dhoraentra, l.dfecha",
               {{"numero", cnumdocume}});
}

/// One trip per inbound trip bought, then one per outbound trip, each group by travel date: each its day's row.
std::vector<Row> trips(const Table& days) {
    std::vector<Row> inbound, outbound;
    for (const Row& day : days.sorted({"dfecha"})) {
        if (day.yes("centrada"))
            inbound.push_back(day);
        if (day.yes("csalida"))
            outbound.push_back(day);
    }
    inbound.insert(inbound.end(), outbound.begin(), outbound.end());
    return inbound;
}

/// The days of the ticket to print, or nothing after telling the cashier that there is no ticket or nothing in it.
std::optional<Table> daysToPrint(Session& session, const ReceiptCall& call) {
    if (call.plcc_nconsdocum <= 0) {
        session.user.tell(nivar::stop("Debe seleccionar el pasaje que desea imprimir.", "Error"));
        return std::nullopt;
    }
    Table days = ticketDays(session, zeroPadded(call.plcc_nconsdocum, 10));
    if (days.empty()) {
        session.user.tell(nivar::stop("No existen datos para imprimir.", "Error"));
        return std::nullopt;
    }
    return days;
}

/// One voucher per bus trip of a ticket: `plcc_nconsdocum` the ticket, `extra` the customer's name and
/// `vlcc_cidasociad` the customer's identifier, as the sale shows them.
bool busTickets(Session& session, const ReceiptCall& call) {
    const std::optional<Table> found = daysToPrint(session, call);
    if (!found)
        return true;
    const Table& days = *found;
    const QString association =
        (QString(9, ' ') + plain(session.db.value("select cnombrecom from gecompania order by ccodiclien").text()))
            .toUpper()
            .left(36);
    const QString number = QString::number(call.plcc_nconsdocum);
    const QString customer = plain(call.extra) + "    No:" + plain(call.vlcc_cidasociad);
    Tape tape;
    int consecutive = 1;
    for (const Row& trip : trips(days)) {
        const QDate travel = trip.date("dfecha");
        tape.line(underscores);
        tape.line(underscores);
        tape.commandLine("\x01",
                         association + ' ' + number + " - " + QString::number(consecutive++).rightJustified(2, '0'));
        tape.line(QString(10, ' ') + "Tiquete de Autobus");
        tape.line();
        tape.line(customer.left(80));
        tape.line();
        tape.line((QString(10, ' ') + "Fecha: " + travel.toString("dd/MM/yyyy")).left(30));
        tape.line((QString(5, ' ') + "RUTA: " + plain(days.front().text("cderuta")).toUpper()).left(40));
        tape.line(underscores);
        tape.line(QString(5, ' ') + "VALE POR UN PASAJE DE AUTOBUS");
        tape.emptyLines(9);
        tape.commandLine("\x1bi");
        tape.commandLine("\n");
    }
    const QString printer = choosePrinter(session);
    if (printer.isEmpty())
        return true;
    return printRaw(session, printer, tape.bytes());
}
// One voucher per trip of a bus ticket.
NIVAR_RECEIPT("TIQUETES", busTickets);

/// The same through the label layout `fprepasaj4`, one label per trip on the receipt printer.
bool busTicketLabels(Session& session, const ReceiptCall& call) {
    const std::optional<Table> days = daysToPrint(session, call);
    if (!days)
        return true;
    for (const Row& trip : trips(*days)) {
        Table one(days->columns());
        one.append(trip);
        Report label{"fprepasaj4", std::move(one)};
        label.values.set("vlcc_tiquete", trip.text("cnumdocume").trimmed());
        label.values.set("vlcc_cnombrecli", call.extra.trimmed());
        label.values.set("vlcc_cidasociad", call.vlcc_cidasociad.trimmed());
        label.values.set("vlcc_cnumdocume", QString::number(call.plcc_nconsdocum).rightJustified(10));
        label.values.set("vlcc_fecha", trip.date("dfecha").toString("dd/MM/yyyy"));
        label.values.set("vlcc_ruta", trip.text("cderuta").trimmed());
        printOnReceiptPrinter(session, std::move(label));
    }
    return true;
}
// One label per trip of a bus ticket.
NIVAR_RECEIPT("TIQUETEGRAF", busTicketLabels);

} // namespace
} // namespace nivar::receipt
