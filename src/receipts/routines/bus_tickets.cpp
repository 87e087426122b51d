#include "base/texts.h"
#include "core/reports.h"
#include "receipts/routines.h"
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

/// One trip per inbound trip bought, then one per outbound trip, each group by travel date.
std::vector<QDate> trips(const Table& days) {
    std::vector<QDate> inbound, outbound;
    for (const Row& day : days.sorted({"dfecha"})) {
        if (day.yes("centrada"))
            inbound.push_back(day.date("dfecha"));
        if (day.yes("csalida"))
            outbound.push_back(day.date("dfecha"));
    }
    inbound.insert(inbound.end(), outbound.begin(), outbound.end());
    return inbound;
}

} // namespace

bool busTickets(Session& session, const ReceiptCall& call) {
    const QString cnumdocume = call.plcc_nconsdocum > 0 ? zeroPadded(call.plcc_nconsdocum, 10) : QString();
    if (cnumdocume.isEmpty()) {
        session.user.tell(stop("Debe seleccionar el pasaje que desea imprimir.", "Error"));
        return true;
    }
    const Table days = ticketDays(session, cnumdocume);
    if (days.empty()) {
        session.user.tell(stop("No existen datos para imprimir.", "Error"));
        return true;
    }
    const QString association =
        (QString(9, ' ') + plain(session.db.value("select cnombrecom from gecompania order by ccodiclien").text()))
            .toUpper()
            .left(36);
    const QString number = QString::number(call.plcc_nconsdocum);
    const QString customer = plain(call.extra) + "    No:" + plain(call.vlcc_cidasociad);
    Tape tape;
    int consecutive = 1;
    for (const QDate& travel : trips(days)) {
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

} // namespace nivar::receipt
