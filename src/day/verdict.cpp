#include "day/day.h"
#include "day/day_log.h"
#include "db/connection.h"
#include "registers/register_family.h"
#include "sales/posting/supplier_payables.h"
#include "stock/movements.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace nivar {
namespace {

/// Every invoice, open or of a closed period, with what it consists of.
constexpr auto invoices = R"(
    select d.nconsdocum, d.cnumdocume, d.ccodigocaj,
           (select count(*) from fadetadocu l where l.nconsdocum = d.nconsdocum)
           + (select count(*) from fahdetadoc l where l.nconsdocum = d.nconsdocum) as lines,
           (select count(*) from fapagodocu p where p.nconsdocum = d.nconsdocum)
           + (select count(*) from fahpagodoc p where p.nconsdocum = d.nconsdocum) as payments,
           (select count(*) from codesgnoapli e where e.ctipasient = d.ctipasient and e.cnumasient = d.cnumasient)
           as entry_lines
    from (select nconsdocum, cnumdocume, ccodigocaj, ctipasient, cnumasient from fadocument
          union all select nconsdocum, cnumdocume, ccodigocaj, ctipasient, cnumasient from fahdocumen) as d)";

/// Every voided invoice, and every invoice that something of a void refers to, with what its voids left. A void
/// marks the header, writes one entry that mirrors the invoice's, gives each line back by a movement that names that
/// entry, marks every payment, draws back what the client's balance gave and gives each loan at most one credit note
/// under that entry (none where the loan was left as it was).
constexpr auto voids = R"(
    with invoice as (
        select nconsdocum, cnumdocume, cstatdocum, ctipasient, cnumasient from fadocument
        union all select nconsdocum, cnumdocume, cstatdocum, ctipasient, cnumasient from fahdocumen),
    reversal as (
        select ctipasient, cnumasient, left(substr(cdescrip01, 26), -1) as cnumdocume from coasientos
        where left(cdescrip01, 25) = 'Anulación de Factura No. '),
    movement as (
        select ctipasient, cnumasient, cllavedocu from inmovinven where ctipodocum = 'AF' and cdescripci <> 'Anulación'
        union all select ctipasient, cnumasient, cllavedocu from inhmovinve
        where ctipodocum = 'AF' and cdescripci <> 'Anulación'),
    payment as (
        select nconsdocum, count(*) as payments, count(*) filter (where cestadoact = 'A') as voided,
               count(*) filter (where ccodformpa = '99') as loans
        from (select nconsdocum, cestadoact, ccodformpa from fapagodocu
              union all select nconsdocum, cestadoact, ccodformpa from fahpagodoc) as p group by nconsdocum),
    line as (
        select nconsdocum, count(*) as lines
        from (select nconsdocum from fadetadocu union all select nconsdocum from fahdetadoc) as l group by nconsdocum),
    debit as (
        select ctipasient, cnumasient, sum(nmontomovi) as amount from codesgnoapli where ctipomovim = 'DB'
        group by ctipasient, cnumasient),
    undone as (
        select r.cnumdocume, count(*) as reversals, sum(m.given_back) as given_back, sum(c.amount) as credits_back,
               sum(n.notes) as loan_notes
        from reversal r
        left join (select ctipasient, cnumasient, count(*) as given_back from movement
                   group by ctipasient, cnumasient) as m on m.ctipasient = r.ctipasient and m.cnumasient = r.cnumasient
        left join (select ctipasient, cnumasient, sum(nmontomovi) as amount from codesgnoapli where ctipomovim = 'CR'
                   group by ctipasient, cnumasient) as c on c.ctipasient = r.ctipasient and c.cnumasient = r.cnumasient
        left join (select ctipasient, cnumasient, count(*) as notes from crregitran where ccodtipabo = '0013'
                   group by ctipasient, cnumasient) as n on n.ctipasient = r.ctipasient and n.cnumasient = r.cnumasient
        group by r.cnumdocume),
    taken as (
        select substr(cllavedocu, 3, 15) as cnumdocume, string_agg(distinct substr(cllavedocu, 18), ',') as consecutives
        from movement group by substr(cllavedocu, 3, 15)),
    balance as (
        select nconsdocum, sum(nsignotran * nmontotran) as amount from cctranscxp group by nconsdocum)
    select d.nconsdocum, d.cnumdocume, d.cstatdocum, coalesce(l.lines, 0) as lines,
           coalesce(u.reversals, 0) as reversals, coalesce(u.given_back, 0) as given_back, t.consecutives,
           coalesce(p.payments, 0) as payments, coalesce(p.voided, 0) as voided_payments,
           coalesce(b.amount, 0) as client_balance, coalesce(p.loans, 0) as loans,
           coalesce(u.loan_notes, 0) as loan_notes, coalesce(e.amount, 0) as debits,
           coalesce(u.credits_back, 0) as credits_back
    from invoice d
    left join line l on l.nconsdocum = d.nconsdocum
    left join payment p on p.nconsdocum = d.nconsdocum
    left join undone u on u.cnumdocume = d.cnumdocume
    left join taken t on t.cnumdocume = d.cnumdocume
    left join balance b on b.nconsdocum = d.nconsdocum
    left join debit e on e.ctipasient = d.ctipasient and e.cnumasient = d.cnumasient
    where d.cstatdocum = 'A' or u.cnumdocume is not null or t.cnumdocume is not null or p.voided > 0)";

/// Every restaurant bill that is voided or that a void refers to, with what its voids left: one entry that mirrors
/// the bill's, every payment marked. A restaurant void's movements carry the text "Anulación" alone, and its entry
/// names the ticket number without zeros; the restaurant's register is the only one of the day that sells bills.
constexpr auto restaurantVoids = R"(
    with bill as (
        select nconsfactu, nnumdocume, cestado, ctipasient, cnumasient from fafactsoda where ccodigocaj = '0090'
        union all
        select nconsfactu, nnumdocume, cestado, ctipasient, cnumasient from fahfacsoda where ccodigocaj = '0090'),
    reversal as (
        select ctipasient, cnumasient, rtrim(rtrim(substr(cdescrip01, 26)), '.') as nnumdocume from coasientos
        where left(cdescrip01, 25) = 'Anulación de Factura No. ' and substr(cdescrip01, 26, 1) <> '0'),
    payment as (
        select nconsfactu, count(*) as payments, count(*) filter (where cestadoact = 'A') as voided
        from (select nconsfactu, cestadoact from fapagosoda union all select nconsfactu, cestadoact from fahpagsoda) p
        group by nconsfactu),
    debit as (
        select ctipasient, cnumasient, sum(nmontomovi) as amount from codesgnoapli where ctipomovim = 'DB'
        group by ctipasient, cnumasient),
    undone as (
        select r.nnumdocume, count(*) as reversals, sum(c.amount) as credits_back
        from reversal r
        left join (select ctipasient, cnumasient, sum(nmontomovi) as amount from codesgnoapli where ctipomovim = 'CR'
                   group by ctipasient, cnumasient) as c on c.ctipasient = r.ctipasient and c.cnumasient = r.cnumasient
        group by r.nnumdocume)
    select b.nconsfactu, b.nnumdocume, b.cestado, coalesce(u.reversals, 0) as reversals,
           coalesce(p.payments, 0) as payments, coalesce(p.voided, 0) as voided_payments,
           coalesce(e.amount, 0) as debits, coalesce(u.credits_back, 0) as credits_back
    from bill b
    left join payment p on p.nconsfactu = b.nconsfactu
    left join undone u on u.nnumdocume = cast(b.nnumdocume as varchar)
    left join debit e on e.ctipasient = b.ctipasient and e.cnumasient = b.cnumasient
    where b.cestado = 'A' or u.nnumdocume is not null or p.voided > 0)";

/// Movements that give stock back under an entry that is no void's.
constexpr auto strayReturns = R"(
    select cllavedocu from (select ctipasient, cnumasient, cllavedocu, ctipodocum from inmovinven
                            union all select ctipasient, cnumasient, cllavedocu, ctipodocum from inhmovinve) as m
    where ctipodocum = 'AF' and not exists (select 1 from coasientos a where a.ctipasient = m.ctipasient
                                            and a.cnumasient = m.cnumasient
                                            and left(a.cdescrip01, 25) = 'Anulación de Factura No. '))";

/// Lines and payments whose invoice is nowhere.
constexpr auto orphans = R"(
    select 'fadetadocu' as tabla, nconsdocum from fadetadocu union all select 'fahdetadoc', nconsdocum from fahdetadoc
    union all select 'fapagodocu', nconsdocum from fapagodocu union all select 'fahpagodoc', nconsdocum from fahpagodoc
    except
    select t, nconsdocum from (select nconsdocum from fadocument union all select nconsdocum from fahdocumen) as d,
                              unnest(array['fadetadocu', 'fahdetadoc', 'fapagodocu', 'fahpagodoc']) as t)";

/// Associates who owe more on a line than the line's maximum.
constexpr auto overLimit = R"(
    select l.cidasociad, l.ccodigolin, sum(l.nsaldocred) as owed, c.nmontomaxi
    from crprestamo l join crcodlinea c on c.ccodigolin = l.ccodigolin
    group by l.cidasociad, l.ccodigolin, c.nmontomaxi having sum(l.nsaldocred) > c.nmontomaxi)";

/// Invoices whose lines or payments lie in another period than their header: open (0) or a closing's number.
constexpr auto splitInvoices = R"(
    with header as (
        select nconsdocum, 0 as period from fadocument
        union all select nconsdocum, coalesce(nconscierr, 0) from fahdocumen),
    part as (
        select nconsdocum, 0 as period from fadetadocu
        union all select nconsdocum, coalesce(nconscierr, 0) from fahdetadoc
        union all select nconsdocum, 0 from fapagodocu
        union all select nconsdocum, coalesce(nconscierr, 0) from fahpagodoc)
    select h.nconsdocum, string_agg(distinct cast(p.period as text), ',') as periods
    from header h join part p on p.nconsdocum = h.nconsdocum
    group by h.nconsdocum having count(distinct p.period) > 1 or min(p.period) <> min(h.period))";

/// Every ticket with what it consists of, and what its void left: a voided ticket has every payment voided, one entry
/// that mirrors the sale's, and under it a credit note for the loan that an associate's credit charged.
constexpr auto ticketRows = R"(
    with reversal as (
        select ctipasient, cnumasient, rtrim(rtrim(substr(cdescrip01, 36)), '.') as cnumdocume from coasientos
        where left(cdescrip01, 35) = 'Anulación de Factura de Pasaje No. ')
    select d.cnumdocume, d.ccodigocaj, d.cstatdocum, d.ctipoclien,
           (select count(*) from fpdetadocu l where l.cnumdocume = d.cnumdocume) as days,
           (select count(*) from fppagodocu p where p.cnumdocume = d.cnumdocume) as payments,
           (select count(*) from fppagodocu p where p.cnumdocume = d.cnumdocume and p.cestadoact = 'A')
           as voided_payments,
           (select count(*) from fppagodocu p where p.cnumdocume = d.cnumdocume and p.ccodformpa = '99') as credits,
           (select count(*) from codesgnoapli e where e.ctipasient = d.ctipasient and e.cnumasient = d.cnumasient)
           as entry_lines,
           (select count(*) from reversal r where r.cnumdocume = d.cnumdocume) as reversals,
           (select count(*) from crregitran n join reversal r on r.ctipasient = n.ctipasient
                                                             and r.cnumasient = n.cnumasient
            where r.cnumdocume = d.cnumdocume and n.ccodtipabo = '0013') as loan_notes
    from (select cnumdocume, ccodigocaj, cstatdocum, ctipoclien, ctipasient, cnumasient from fpdocument
          union all
          select cnumdocume, ccodigocaj, cstatdocum, ctipoclien, ctipasient, cnumasient from fphdocumen) d)";

/// The processed counts whose entry number has no entry, with the net cost of their movements, surpluses less
/// shortfalls, rounded as each movement is.
constexpr auto countsWithoutEntry = R"(
    select h.nconfisico, h.ctipasient, h.cnumasient,
           coalesce(sum(case when m.ccodmovinv = p.centrafisi then m.npreciotot else -m.npreciotot end), 0) as net
    from inhencfisi h cross join inparametr p
    left join inmovinven m on m.ctipodocum = 'IF' and m.cllavedocu = 'IF' || h.nconfisico
    where h.cnumasient <> '' and not exists (select 1 from coasientos a where a.ctipasient = h.ctipasient
                                                                            and a.cnumasient = h.cnumasient)
    group by h.nconfisico, h.ctipasient, h.cnumasient)";

/// Numbers in use that leave a hole below them, each with the first number of the hole.
/// Numbers used twice, and those missing between the least and the greatest, beyond `unseen` numbers that were taken
/// where nothing records them.
QStringList gaps(const QList<qint64>& numbers, const QString& what, qint64 unseen = 0) {
    QStringList found, missing;
    qint64 missed = 0;
    QList<qint64> sorted = numbers;
    std::ranges::sort(sorted);
    for (qsizetype i = 1; i < sorted.size(); ++i) {
        if (sorted[i] == sorted[i - 1]) {
            found += QString("%1 %2 usado dos veces").arg(what).arg(sorted[i]);
        } else if (sorted[i] != sorted[i - 1] + 1) {
            missing += QString("%1: faltan del %2 al %3").arg(what).arg(sorted[i - 1] + 1).arg(sorted[i] - 1);
            missed += sorted[i] - sorted[i - 1] - 1;
        }
    }
    return missed > unseen ? found + missing : found;
}

/// The server's deadlocks that struck one of the day's connections.
QStringList deadlocksInServerLog(const QString& path, const QSet<QString>& backends) {
    QStringList found;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {"No se pudo leer el registro del servidor " + path};
    static const QRegularExpression process(R"(\[(\d+)\])");
    for (const QByteArray& bytes : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(bytes);
        if (!line.contains("deadlock detected"))
            continue;
        const QRegularExpressionMatch match = process.match(line);
        if (match.hasMatch() && backends.contains(match.captured(1)))
            found += "Bloqueo mutuo en el servidor: " + line;
    }
    return found;
}

/// Each void whole or not at all, and once; each reported one done.
/// `unreported`: the bills found voided whose void was not reported, the workstation having stopped between its commit
/// and its report.
QStringList judgeRestaurantVoids(Connection& db, const std::map<qint64, int>& reported, int& unreported) {
    QStringList faults;
    unreported = 0;
    std::set<qint64> done;
    for (const auto& [id, times] : reported) {
        if (times > 1)
            faults += QString("La anulación de la factura de restaurante %1 se informó %2 veces").arg(id).arg(times);
    }
    for (const Row& bill : db.query(restaurantVoids)) {
        const qint64 id = bill.integer("nconsfactu");
        const bool marked = bill.text("cestado") == u"A";
        if (marked)
            done.insert(id);
        if (marked && !reported.contains(id))
            ++unreported;
        const bool whole = marked && bill.integer("reversals") == 1 &&
                           bill.integer("voided_payments") == bill.integer("payments") &&
                           bill.number("credits_back") == bill.number("debits");
        if (!whole)
            faults += QString("La anulación de la factura de restaurante %1 (%2) no está completa o se hizo más de una "
                              "vez: estado %3, %4 asientos de anulación, %5 de %6 pagos anulados, %7 devuelto de %8")
                          .arg(id)
                          .arg(bill.text("nnumdocume"), bill.text("cestado"), bill.text("reversals"),
                               bill.text("voided_payments"), bill.text("payments"), bill.text("credits_back"),
                               bill.text("debits"));
    }
    for (const auto& [id, times] : reported) {
        if (!done.contains(id))
            faults += QString("La factura de restaurante %1 se informó anulada y no lo está").arg(id);
    }
    return faults;
}

/// The restaurant's voids take the void's consecutive too, and only their reports tell which: `restaurantUnreported`
/// of them took one that no report gives.
QStringList judgeVoids(Connection& db, const std::map<qint64, int>& reported, const QList<qint64>& restaurantTaken,
                       int restaurantUnreported) {
    QStringList faults;
    for (const auto& [id, times] : reported) {
        if (times > 1)
            faults += QString("La anulación de la factura %1 se informó %2 veces").arg(id).arg(times);
    }
    std::set<qint64> done;
    // The restaurant's voids take the same consecutive, whether or not they move stock.
    QList<qint64> consecutives = restaurantTaken;
    for (const Row& invoice : db.query(voids)) {
        const qint64 id = invoice.integer("nconsdocum");
        const bool marked = invoice.text("cstatdocum") == u"A";
        if (marked)
            done.insert(id);
        const QStringList taken = invoice.text("consecutives").split(',', Qt::SkipEmptyParts);
        for (const QString& consecutive : taken)
            consecutives += consecutive.toLongLong();
        const qint64 lines = invoice.integer("lines");
        const bool whole = marked && invoice.integer("reversals") == 1 && invoice.integer("given_back") == lines &&
                           taken.size() == 1 && invoice.integer("voided_payments") == invoice.integer("payments") &&
                           invoice.number("client_balance").isZero() &&
                           invoice.integer("loan_notes") <= invoice.integer("loans") &&
                           invoice.number("credits_back") == invoice.number("debits");
        if (!whole)
            faults +=
                QString("La anulación de la factura %1 (%2) no está completa o se hizo más de una vez: estado "
                        "%3, %4 asientos de anulación, %5 de %6 líneas devueltas, consecutivos %7, %8 de %9 pagos "
                        "anulados, saldo del cliente %10, %11 devuelto de %12, %13 notas de crédito de %14 préstamos")
                    .arg(id)
                    .arg(invoice.text("cnumdocume"), invoice.text("cstatdocum"), invoice.text("reversals"),
                         invoice.text("given_back"), invoice.text("lines"), invoice.text("consecutives"),
                         invoice.text("voided_payments"), invoice.text("payments"), invoice.text("client_balance"),
                         invoice.text("credits_back"), invoice.text("debits"), invoice.text("loan_notes"),
                         invoice.text("loans"));
    }
    for (const Row& stray : db.query(strayReturns))
        faults += "Devolución al inventario sin su anulación: " + stray.text("cllavedocu");
    for (const auto& [id, times] : reported) {
        if (!done.contains(id))
            faults += QString("La factura %1 se informó anulada y no lo está").arg(id);
    }
    faults += gaps(consecutives, "Consecutivo de anulación", restaurantUnreported);
    if (!consecutives.empty()) {
        const qint64 next = db.value("select t.nconmovinv from intipmovin t join faparametr p on p.cmovidevol = "
                                     "t.ccodmovinv")
                                .integer();
        const qint64 last = *std::ranges::max_element(consecutives);
        if (next < last + 1 || next > last + 1 + restaurantUnreported)
            faults += QString("El consecutivo de anulaciones está en %1 tras la anulación %2").arg(next).arg(last);
    }
    return faults;
}

struct ReportedTicket {
    QString register_;
    int days = 0;
    int payments = 0;
};

/// Each ticket reported as sold exists once with its days and payments, open or closed (its days and payments stay
/// live), none exists in part, each reported void is done, and every voided ticket was voided whole and once; ticket
/// numbers have no gap.
QStringList judgeTickets(Connection& db, const std::map<QString, std::vector<ReportedTicket>>& sold,
                         const std::map<QString, int>& voided) {
    QStringList faults;
    std::map<QString, Row> stored;
    QList<qint64> numbers;
    for (const Row& ticket : db.query(ticketRows)) {
        const QString number = ticket.text("cnumdocume");
        stored.emplace(number, ticket);
        numbers += number.toLongLong();
        if (ticket.integer("days") == 0 || ticket.integer("payments") == 0 || ticket.integer("entry_lines") == 0)
            faults += QString("El pasaje %1 existe en parte: %2 días, %3 pagos, %4 líneas de asiento")
                          .arg(number, ticket.text("days"), ticket.text("payments"), ticket.text("entry_lines"));
        const bool marked = ticket.text("cstatdocum") == u"A";
        const qint64 loans = ticket.text("ctipoclien") == u"A" ? ticket.integer("credits") : 0;
        const bool whole = marked ? ticket.integer("reversals") == 1 &&
                                        ticket.integer("voided_payments") == ticket.integer("payments") &&
                                        ticket.integer("loan_notes") == loans
                                  : ticket.integer("reversals") == 0 && ticket.integer("voided_payments") == 0;
        if (!whole)
            faults += QString("La anulación del pasaje %1 no está completa o se hizo más de una vez: estado %2, %3 "
                              "asientos de anulación, %4 de %5 pagos anulados, %6 notas de crédito")
                          .arg(number, ticket.text("cstatdocum"), ticket.text("reversals"),
                               ticket.text("voided_payments"), ticket.text("payments"), ticket.text("loan_notes"));
    }
    for (const auto& [number, reports] : sold) {
        const auto found = stored.find(number);
        if (reports.size() > 1)
            faults += QString("El pasaje %1 se informó vendido %2 veces").arg(number).arg(reports.size());
        if (found == stored.end()) {
            faults += QString("El pasaje %1 de la caja %2 se informó vendido y no existe")
                          .arg(number, reports.front().register_);
            continue;
        }
        const Row& row = found->second;
        const ReportedTicket& report = reports.front();
        if (row.text("ccodigocaj") != report.register_ || row.integer("days") != report.days ||
            row.integer("payments") != report.payments)
            faults += QString("El pasaje %1 no es el que se informó: de la caja %2 con %3 días y %4 pagos")
                          .arg(number, row.text("ccodigocaj"), row.text("days"), row.text("payments"));
    }
    for (const auto& [number, times] : voided) {
        if (times > 1)
            faults += QString("La anulación del pasaje %1 se informó %2 veces").arg(number).arg(times);
        const auto found = stored.find(number);
        if (found == stored.end() || found->second.text("cstatdocum") != u"A")
            faults += QString("El pasaje %1 se informó anulado y no lo está").arg(number);
    }
    faults += gaps(numbers, "Número de pasaje");
    if (!numbers.empty()) {
        const qint64 next = db.value("select nnumdocume from fpparametr").integer();
        if (next != *std::ranges::max_element(numbers) + 1)
            faults += QString("El consecutivo de pasajes está en %1 tras el pasaje %2")
                          .arg(next)
                          .arg(*std::ranges::max_element(numbers));
    }
    return faults;
}

/// Each deposit reported as saved exists once with its lines, open or closed; `reported` holds, by the table of a
/// family's open deposits, the identities of the deposits saved there.
QStringList judgeDeposits(Connection& db, const std::map<QString, QList<qint64>>& reported) {
    QStringList faults;
    for (const auto& [table, identities] : reported) {
        const auto families = {&shopRegisters(), &ticketRegisters(), &restaurantRegisters()};
        const auto family =
            std::ranges::find_if(families, [&](const RegisterFamily* each) { return each->deposits.live == table; });
        if (family == families.end()) {
            faults += QString("Se informaron depósitos en la tabla %1, que no es de ninguna caja").arg(table);
            continue;
        }
        const QString count = "(select count(*) from %1 x where x.niddeposit = :id) + (select count(*) from %2 x "
                              "where x.niddeposit = :id)";
        const QString stored = "select " + count.arg((*family)->deposits.live, (*family)->deposits.history) +
                               " as headers, " +
                               count.arg((*family)->depositLines.live, (*family)->depositLines.history) + " as lines";
        for (const qint64 identity : identities) {
            const Row found = db.row(stored, {{"id", identity}}).value_or(Row());
            if (found.integer("headers") != 1 || found.integer("lines") == 0)
                faults += QString("El depósito %1 de %2 se informó guardado y existe %3 veces con %4 líneas")
                              .arg(identity)
                              .arg(table, found.text("headers"), found.text("lines"));
        }
    }
    return faults;
}

} // namespace

/// The commissions' rates after the day's conversions, each of which writes every waiting line or none: the local lines
/// at 1.00 and the dollar lines at the day's buy rate, or all of them still waiting where no conversion took, and
/// never a rate of its own.
QStringList judgeCommissions(Connection& db, int converted) {
    const Table rates = db.query(
        "select c.ccodmoneda, c.ntipocambi, count(*) as lines, (select round(ntipocamco, 2) from cotipocambio where "
        "ccodmoneda = '002' and dfechatipo = current_date) as rate from cppagocomi c group by c.ccodmoneda, "
        "c.ntipocambi order by 1, 2");
    QStringList held;
    bool waiting = false, done = false, stray = false;
    for (const Row& row : rates) {
        const Decimal rate = row.number("ntipocambi");
        held += QString("%1 a %2: %3").arg(row.text("ccodmoneda"), rate.toString(), row.text("lines"));
        const Decimal expected = row.text("ccodmoneda") == u"001" ? Decimal(1) : row.number("rate");
        waiting = waiting || rate.isZero();
        done = done || rate == expected;
        stray = stray || (!rate.isZero() && rate != expected);
    }
    if (stray || (waiting && done) || (converted > 0 && waiting))
        return {QString("La conversión de las comisiones se informó %1 veces y dejó: %2")
                    .arg(converted)
                    .arg(held.join(", "))};
    return {};
}

/// The bank documents of the day's applications: each one reported is there, and every deposit document of the account
/// is whole, its debit the sum of its credits, with its journal entry.
QStringList judgeBankApplications(Connection& db, const QStringList& applied) {
    QStringList faults;
    for (const QString& number : applied)
        if (!db.exists("select 1 from baencadocu where ctipodocum = 'DEP' and nnumdocume = :number",
                       {{"number", number.toLongLong()}}))
            faults += QString("El documento bancario %1 se informó aplicado y no existe").arg(number);
    for (
        const Row& broken : db.query(
            "select d.nnumdocume from baencadocu d where d.ctipodocum = 'DEP' and d.cbenefbanc collate \"C\" like 'Dep. Cajas del día%' and "
            "(coalesce((select sum(case l.ctipomovim when 'DB' then l.nmontomovi else -l.nmontomovi end) from "
            "badetadocu l where l.cctabancar = d.cctabancar and l.ctipodocum = d.ctipodocum and l.nnumdocume = "
            "d.nnumdocume), -1) <> 0 or not exists (select 1 from coasientos a where a.ctipasient = d.ctipasient "
            "and a.cnumasient = d.cnumasient))"))
        faults += QString("El documento bancario %1 quedó a medias").arg(broken.text("nnumdocume"));
    return faults;
}

namespace {

/// What the registers' logs say that the day did, by kind of operation.
struct Reported {
    struct Saved {
        QString register_;
        QString number;
        int lines = 0;
        int payments = 0;
    };
    std::map<qint64, std::vector<Saved>> saved;
    std::map<qint64, int> voided;
    std::map<qint64, int> restaurantVoided;
    QList<qint64> restaurantTaken;
    /// The entries of the storekeeper's postings, with the movement rows each reported.
    std::map<QStringList, int> adjusted;
    QList<QStringList> costed;
    /// Each transfer's key, with the movement rows it reported.
    std::map<QString, int> transferred;
    /// Each processed count sheet, with the lines it reported moved.
    std::map<QString, int> counted;
    std::map<QString, std::vector<ReportedTicket>> tickets;
    std::map<QString, int> ticketsVoided;
    /// Each saved requisition, with its lines; and the voided ones.
    std::map<QString, int> requisitioned;
    QSet<QString> requisitionsVoided, requisitionsVoiding;
    /// Each purchase document reported applied, and those whose application may have been cut short, with their lines.
    std::map<QString, int> purchased, purchasesApplying;
    /// The movements of each return reported posted, and the documents that the day's returns took goods from.
    QStringList returnedMovements;
    QSet<QString> returnedFrom;
    /// Each saved consignment, with its lines; and the voided ones.
    std::map<QString, int> consigned;
    QSet<QString> consignmentsVoided, consignmentsVoiding;
    int converted = 0;
    QStringList applied;
    std::map<QString, QList<qint64>> deposited;
    QSet<QString> backends;
};

/// Every register's log in `folder`, read; the refusals and the faults that the registers met go to the verdict.
Reported readLogs(const QString& folder, DayVerdict& verdict) {
    Reported reported;
    for (const QFileInfo& file : QDir(folder).entryInfoList({"caja-*.log"}, QDir::Files)) {
        const QString code = file.baseName().section('-', 1);
        for (const QStringList& line : DayLog::read(file.filePath())) {
            const QString& event = line[0];
            if (event == "PID")
                reported.backends.insert(line.value(1));
            else if (event == "SAVED")
                reported.saved[line.value(2).toLongLong()].push_back(
                    {code, line.value(3), line.value(4).toInt(), line.value(5).toInt()});
            else if (event == "VOIDED")
                ++reported.voided[line.value(2).toLongLong()];
            else if (event == "SODAVOIDED") {
                ++reported.restaurantVoided[line.value(2).toLongLong()];
                reported.restaurantTaken += line.value(3).toLongLong();
            } else if (event == "TICKET")
                reported.tickets[line.value(2)].push_back({code, line.value(3).toInt(), line.value(4).toInt()});
            else if (event == "TICKETVOIDED")
                ++reported.ticketsVoided[line.value(2)];
            else if (event == "ADJUSTED")
                reported.adjusted[{line.value(2), line.value(3)}] += line.value(4).toInt();
            else if (event == "TRANSFERRED")
                reported.transferred[line.value(2)] += line.value(3).toInt() * line.value(4).toInt();
            else if (event == "COUNTED")
                reported.counted[line.value(2)] += line.value(3).toInt();
            else if (event == "REQUISITIONED")
                reported.requisitioned[line.value(2)] += line.value(3).toInt();
            else if (event == "REQUISITIONVOIDING")
                reported.requisitionsVoiding.insert(line.value(2));
            else if (event == "REQUISITIONVOIDED")
                reported.requisitionsVoided.insert(line.value(2));
            else if (event == "PURCHASED")
                reported.purchased[line.value(2)] = line.value(3).toInt();
            else if (event == "PURCHASEAPPLYING")
                reported.purchasesApplying[line.value(2)] = line.value(3).toInt();
            else if (event == "RETURNING")
                reported.returnedFrom.insert(line.value(2));
            else if (event == "RETURNED")
                reported.returnedMovements += line.value(3).split(',', Qt::SkipEmptyParts);
            else if (event == "CONSIGNED")
                reported.consigned[line.value(2)] += line.value(3).toInt();
            else if (event == "CONSIGNMENTVOIDING")
                reported.consignmentsVoiding.insert(line.value(2));
            else if (event == "CONSIGNMENTVOIDED")
                reported.consignmentsVoided.insert(line.value(2));
            else if (event == "CONVERTED")
                ++reported.converted;
            else if (event == "DEPOSITED")
                reported.deposited[line.value(2)] += line.value(3).toLongLong();
            else if (event == "APPLIED")
                reported.applied += line.value(2);
            else if (event == "COSTED")
                reported.costed += QStringList{line.value(2), line.value(3)};
            else if (event == "REFUSED")
                ++verdict.refusals[line.value(2)];
            else if (event == "FAULT" || event == "DEADLOCK")
                verdict.faults += QString("%1 en la caja %2, operación %3: %4 %5")
                                      .arg(event == "FAULT" ? "Error" : "Bloqueo mutuo", code, line.value(1),
                                           line.value(2), line.value(3));
        }
    }
    return reported;
}

/// Each invoice reported as saved exists once, as it was reported; no invoice exists in part or lies in two periods,
/// no line or payment lacks its invoice, no associate owes past a line's maximum, and the invoice numbers have no gap
/// and end where the counter stands.
QStringList judgeInvoices(Connection& db, const std::map<qint64, std::vector<Reported::Saved>>& saved) {
    QStringList faults;
    std::map<qint64, std::vector<Row>> stored;
    QList<qint64> numbers;
    for (const Row& invoice : db.query(invoices)) {
        stored[invoice.integer("nconsdocum")].push_back(invoice);
        if (invoice.integer("cnumdocume") > 0)
            numbers += invoice.integer("cnumdocume");
        if (invoice.integer("lines") == 0 || invoice.integer("payments") == 0 || invoice.integer("entry_lines") == 0)
            faults += QString("La factura %1 existe en parte: %2 líneas, %3 pagos, %4 líneas de asiento")
                          .arg(invoice.text("cnumdocume"), invoice.text("lines"), invoice.text("payments"),
                               invoice.text("entry_lines"));
    }
    for (const Row& orphan : db.query(orphans))
        faults += QString("Filas de %1 sin su factura %2").arg(orphan.text("tabla"), orphan.text("nconsdocum"));
    for (const Row& split : db.query(splitInvoices))
        faults += QString("La factura %1 está repartida entre los periodos %2")
                      .arg(split.text("nconsdocum"), split.text("periods"));
    for (const Row& associate : db.query(overLimit))
        faults += QString("El asociado %1 debe %2 en la línea %3, cuyo máximo es %4")
                      .arg(associate.text("cidasociad"), associate.text("owed"), associate.text("ccodigolin"),
                           associate.text("nmontomaxi"));

    for (const auto& [id, reports] : saved) {
        const auto found = stored.find(id);
        const Reported::Saved& report = reports.front();
        if (reports.size() > 1)
            faults += QString("La factura %1 se informó guardada %2 veces").arg(id).arg(reports.size());
        if (found == stored.end()) {
            faults += QString("La factura %1 (%2) de la caja %3 se informó guardada y no existe")
                          .arg(id)
                          .arg(report.number, report.register_);
            continue;
        }
        const std::vector<Row>& rows = found->second;
        if (rows.size() != 1)
            faults += QString("La factura %1 existe %2 veces").arg(id).arg(rows.size());
        const Row& row = rows.front();
        if (row.text("cnumdocume") != report.number || row.text("ccodigocaj") != report.register_ ||
            row.integer("lines") != report.lines || row.integer("payments") != report.payments)
            faults += QString("La factura %1 no es la que se informó: %2 de la caja %3 con %4 líneas y %5 pagos")
                          .arg(id)
                          .arg(row.text("cnumdocume"), row.text("ccodigocaj"), row.text("lines"), row.text("payments"));
    }
    faults += gaps(numbers, "Número de factura");
    if (!numbers.empty()) {
        const qint64 next = db.value("select nnumdocume from faparametr").integer();
        if (next != *std::ranges::max_element(numbers) + 1)
            faults += QString("El consecutivo de facturas está en %1 tras la factura %2")
                          .arg(next)
                          .arg(*std::ranges::max_element(numbers));
    }
    return faults;
}

/// Each adjustment, transfer and count has the movements that it reported; an adjustment its entry, a count its place
/// in the history.
QStringList judgeStockDocuments(Connection& db, const Reported& reported) {
    QStringList faults;
    for (const auto& [entry, movements] : reported.adjusted) {
        const Bindings key{{"type", entry[0]}, {"number", entry[1]}};
        const qint64 rows = db.value("select count(*) from inmovinven where ctipodocum = 'AJ' and ctipasient = :type "
                                     "and cnumasient = :number",
                                     key)
                                .integer();
        if (rows != movements ||
            !db.exists("select 1 from coasientos where ctipasient = :type and cnumasient = :number", key))
            faults += QString("El ajuste del asiento %1 %2 se informó con %3 movimientos y tiene %4, o le falta "
                              "su asiento")
                          .arg(entry[0], entry[1])
                          .arg(movements)
                          .arg(rows);
    }
    for (const auto& [key, movements] : reported.transferred) {
        const qint64 rows =
            db.value("select count(*) from inmovinven where ctipodocum = 'IN' and cllavedocu = :key", {{"key", key}})
                .integer();
        if (rows != movements)
            faults +=
                QString("El traslado %1 se informó con %2 movimientos y tiene %3").arg(key).arg(movements).arg(rows);
    }
    for (const auto& [number, movements] : reported.counted) {
        const Bindings key{{"number", number.toLongLong()}, {"key", "IF" + number}};
        const qint64 rows =
            db.value("select count(*) from inmovinven where ctipodocum = 'IF' and cllavedocu = :key", key).integer();
        if (rows != movements || !db.exists("select 1 from inhencfisi where nconfisico = :number", key) ||
            db.exists("select 1 from inencfisic where nconfisico = :number", key))
            faults += QString("La toma física %1 se informó procesada con %2 movimientos y tiene %3, o no está en el "
                              "histórico")
                          .arg(number)
                          .arg(movements)
                          .arg(rows);
    }
    return faults;
}

/// Each requisition has its lines' movements, and a void reported, or one that a kill cut short and that took, its
/// movements back and its state.
QStringList judgeRequisitions(Connection& db, const Reported& reported) {
    QStringList faults;
    for (const auto& [number, lines] : reported.requisitioned) {
        const Bindings key{{"number", number.toLongLong()}};
        const qint64 rows =
            db.value("select count(*) from inmovinven where ctipodocum = 'RE' and nconsrequi = :number", key).integer();
        const qint64 given =
            db.value("select count(*) from inmovinven where ctipodocum = 'AR' and nconsrequi = :number", key).integer();
        const QString state = db.value("select cstatusreq from inrequisic where nconsrequi = :number", key).text();
        // A void that a kill left unreported may have been committed or not, but never in part.
        const bool voidedOnce = reported.requisitionsVoided.contains(number) ||
                                (reported.requisitionsVoiding.contains(number) && state == "A");
        if (rows != lines || state != (voidedOnce ? "A" : "N") || given != (voidedOnce ? lines : 0))
            faults += QString("La requisición %1 se informó con %2 líneas%3 y tiene %4 movimientos, %5 de "
                              "anulación y el estado '%6'")
                          .arg(number)
                          .arg(lines)
                          .arg(voidedOnce ? ", anulada" : "")
                          .arg(rows)
                          .arg(given)
                          .arg(state);
    }
    return faults;
}

/// Each purchase document was applied wholly or not at all, and each return has its movements and gave back what they
/// took.
QStringList judgePurchases(Connection& db, const Reported& reported) {
    QStringList faults;
    for (const auto& [key, lines] : reported.purchasesApplying) {
        const Bindings bound{{"key", key}};
        const Table document = db.query("select cstatdocum, cnumasient from cpdocument where cllavedocu = :key", bound);
        const qint64 rows =
            db.value("select count(*) from inmovinven where ctipodocum = 'FA' and cllavedocu = :key", bound).integer();
        const QString state = document.empty() ? QString() : document.front().text("cstatdocum");
        // Applied wholly, with one movement per line and its entry, or not at all; and applied when it said so.
        const bool whole = state == "V" && rows == lines && !document.front().text("cnumasient").isEmpty();
        const bool untouched = state == "D" && rows == 0;
        if (!(whole || untouched) || (reported.purchased.contains(key) && !whole))
            faults += QString("La compra %1 se informó%2 con %3 líneas y tiene %4 movimientos y el estado '%5'")
                          .arg(key, reported.purchased.contains(key) ? " aplicada" : "")
                          .arg(lines)
                          .arg(rows)
                          .arg(state);
    }
    for (const QString& key : reported.returnedMovements) {
        if (!db.exists("select 1 from inmovinven where ctipodocum = 'DC' and cllavedocu = :key", {{"key", key}}))
            faults += QString("La devolución %1 se informó y no tiene movimiento").arg(key);
    }
    // Each line gave back, wholly, what its return movements took: its quantity, and no more than it held.
    for (const QString& key : reported.returnedFrom) {
        const std::optional<PayableKeyParts> parts = readPayableKey(key);
        const QString prefix = "DE" + (parts ? parts->number : QString());
        for (const Row& row : db.query(
                 "select l.cnumproduc, l.ncantidad, l.ncantdevol, coalesce((select sum(m.ncantidad) from inmovinven m "
                 "where m.ctipodocum = 'DC' and m.cnumproduc = l.cnumproduc and left(m.cllavedocu, :width) = "
                 ":prefix), 0) as taken from cpdetadocu l where l.cllavedocu = :key order by l.cllavedeta",
                 {{"key", key}, {"prefix", prefix}, {"width", int(prefix.size())}}))
            if (row.number("ncantdevol") != row.number("taken") || row.number("ncantidad") < 0)
                faults += QString("La línea %1 de la compra %2 devolvió %3 y sus movimientos %4")
                              .arg(row.text("cnumproduc"), key, row.number("ncantdevol").toString(),
                                   row.number("taken").toString());
    }
    return faults;
}

/// Each consignment has its lines and their movements in, and a void its movements out and its state.
QStringList judgeConsignments(Connection& db, const Reported& reported) {
    QStringList faults;
    for (const auto& [id, lines] : reported.consigned) {
        const Bindings key{{"id", id.toLongLong()}};
        const qint64 stored = db.value("select count(*) from cpdeconsig where nconsecuti = :id", key).integer();
        const QString movementKey = consignmentMovementKey(id.toLongLong());
        const qint64 entered = db.value("select count(*) from inmovinven where ctipodocum = 'CO' and cllavedocu = :key",
                                        {{"key", movementKey}})
                                   .integer();
        const qint64 left = db.value("select count(*) from inmovinven where ctipodocum = 'AO' and cllavedocu = :key",
                                     {{"key", movementKey}})
                                .integer();
        const QString state = db.value("select cstatdocum from cpconsigna where nconsecuti = :id", key).text();
        const bool voidedOnce =
            reported.consignmentsVoided.contains(id) || (reported.consignmentsVoiding.contains(id) && state == "A");
        if (stored != lines || entered != lines || state != (voidedOnce ? "A" : "N") ||
            left != (voidedOnce ? lines : 0))
            faults += QString("La consignación %1 se informó con %2 líneas%3 y tiene %4 líneas, %5 entradas, "
                              "%6 salidas de anulación y el estado '%7'")
                          .arg(id)
                          .arg(lines)
                          .arg(voidedOnce ? ", anulada" : "")
                          .arg(stored)
                          .arg(entered)
                          .arg(left)
                          .arg(state);
    }
    return faults;
}

/// Each cost note reported as applied exists.
QStringList judgeCostNotes(Connection& db, const Reported& reported) {
    QStringList faults;
    for (const QStringList& entry : reported.costed) {
        if (!db.exists("select 1 from inmovcosto where ctipasient = :type and cnumasient = :number",
                       {{"type", entry[0]}, {"number", entry[1]}}))
            faults +=
                QString("La nota de costo del asiento %1 %2 se informó aplicada y no existe").arg(entry[0], entry[1]);
    }
    return faults;
}

/// The entry numbers of each type have no gap, a count that took a number and wrote no entry standing for one only
/// where its differences cancel.
QStringList judgeEntryNumbers(Connection& db) {
    QStringList faults;
    QMap<QString, QList<qint64>> entries;
    for (const Row& entry : db.query("select ctipasient, cnumasient from coasientos"))
        entries[entry.text("ctipasient")] += entry.integer("cnumasient");
    // A count whose differences cancel takes its number and writes no entry; any other count must have written one.
    for (const Row& count : db.query(countsWithoutEntry)) {
        if (count.number("net").isZero())
            entries[count.text("ctipasient")] += count.integer("cnumasient");
        else
            faults += QString("La toma física %1 tomó el asiento %2 %3 y no lo escribió; sus diferencias suman %4")
                          .arg(count.integer("nconfisico"))
                          .arg(count.text("ctipasient"), count.text("cnumasient"), count.number("net").toString(2));
    }
    for (const auto& [type, list] : entries.asKeyValueRange())
        faults += gaps(list, "Asiento " + type);

    return faults;
}

} // namespace

DayVerdict judgeDay(Connection& db, const DayRun& run) {
    DayVerdict verdict;
    const Reported reported = readLogs(run.folder, verdict);
    for (const auto& [text, times] : verdict.refusals.asKeyValueRange())
        verdict.refused += times;
    for (const auto& [id, reports] : reported.saved)
        verdict.saved += int(reports.size());
    for (const auto& [number, reports] : reported.tickets)
        verdict.saved += int(reports.size());
    for (const auto& [number, times] : reported.ticketsVoided)
        verdict.voided += times;
    for (const auto& [id, times] : reported.voided)
        verdict.voided += times;

    verdict.faults += judgeInvoices(db, reported.saved);
    int restaurantUnreported = 0;
    const QStringList restaurantFaults = judgeRestaurantVoids(db, reported.restaurantVoided, restaurantUnreported);
    verdict.faults += judgeVoids(db, reported.voided, reported.restaurantTaken, restaurantUnreported);
    verdict.faults += restaurantFaults;
    verdict.faults += judgeTickets(db, reported.tickets, reported.ticketsVoided);
    verdict.faults += judgeStockDocuments(db, reported);
    verdict.faults += judgeRequisitions(db, reported);
    verdict.faults += judgePurchases(db, reported);
    verdict.faults += judgeConsignments(db, reported);
    verdict.faults += judgeCostNotes(db, reported);
    verdict.faults += judgeCommissions(db, reported.converted);
    verdict.faults += judgeBankApplications(db, reported.applied);
    verdict.faults += judgeDeposits(db, reported.deposited);
    verdict.faults += judgeEntryNumbers(db);
    if (!run.serverLog.isEmpty())
        verdict.faults += deadlocksInServerLog(run.serverLog, reported.backends);
    return verdict;
}

} // namespace nivar
