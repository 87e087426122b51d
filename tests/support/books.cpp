#include "support/books.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace nivar {
namespace {

constexpr auto faultyEntries = R"(
    select ctipasient, cnumasient, sum(case ctipomovim when 'DB' then nmontomovi else -nmontomovi end) as excess_debit
    from codesgnoapli l group by ctipasient, cnumasient
    having sum(case ctipomovim when 'DB' then nmontomovi else -nmontomovi end) <> 0
        or not exists (select 1 from coasientos h where h.ctipasient = l.ctipasient and h.cnumasient = l.cnumasient))";

// Numbering by warehouse can repeat a number at one register; a register without a counter writes only zeros.
constexpr auto repeatedNumbers = R"(
    select cnumdocume, ccodigocaj, count(*) as times
    from (select cnumdocume, ccodigocaj, ccodbodega from fadocument
          union all select cnumdocume, ccodigocaj, ccodbodega from fahdocumen) as invoices
    where cnumdocume <> '000000000000000' group by cnumdocume, ccodigocaj, ccodbodega having count(*) > 1)";

// A movement's direction shows in its stock before and after. The outgoing row of a transfer names its own warehouse
// in ccodbodego; a transfer that writes only the destination's row (a posted request, and some installations' direct
// transfers) took that quantity out of the warehouse that the row names as the origin.
constexpr auto stockUnlikeMovements = R"(
    with movements as (select * from inmovinven union all select * from inhmovinve)
    select warehouse, cnumproduc, clote, sum(stock) as stock, sum(moved) as moved
    from (select ccodbodega as warehouse, cnumproduc, clote, nexistenci as stock, 0 as moved from inexistenc
          union all
          select case when ctipodocum = 'IN' and ncantidad < 0 then ccodbodego else ccodbodega end, cnumproduc, clote,
                 0, sign(nexistdesp - nexistante) * abs(ncantidad)
          from movements
          union all
          select m.ccodbodego, m.cnumproduc, m.clote, 0, -m.ncantidad from movements m
          where m.ctipodocum = 'IN' and m.ncantidad > 0 and not exists (
              select 1 from movements o where o.ctipodocum = 'IN' and o.cllavedocu = m.cllavedocu
              and o.cnumproduc = m.cnumproduc and o.clote = m.clote and o.ncantidad < 0)) as both_sides
    group by warehouse, cnumproduc, clote having sum(stock) <> sum(moved))";

constexpr auto totalsUnlikeStock = R"(
    select p.cnumproduc, p.nexistenci as total, sum(e.nexistenci) as stock
    from inproducto p left join inexistenc e on e.cnumproduc = p.cnumproduc
    group by p.cnumproduc having p.nexistenci <> coalesce(sum(e.nexistenci), 0))";

constexpr auto layersUnlikeTotals = R"(
    select p.cnumproduc, p.nexistenci as total, sum(v.nexistenci) as layers
    from inproducto p left join invalprodu v on v.cnumproduc = p.cnumproduc
    where p.ctipvaluac in ('F', 'L') and p.cmaneexist = 'S'
    group by p.cnumproduc having p.nexistenci <> coalesce(sum(v.nexistenci), 0) or min(v.nexistenci) < 0)";

// Per register and currency: what the period holds, less everything that explains it, the restaurant's bills among it.
// A restaurant bill of a closed period that was voided from history gave its applied amount back from the open period's
// cash, unless a later closing has carried that since. A void and a closing both start by locking the register's open
// period, so the transaction that wrote a history payment last committed after the register's latest closing exactly
// when it is a void from history that came after that closing: a bill voided before its closing has its payments
// written by the closing, and a void from history before a later closing committed before it. The order is that of
// the commits, never of the transactions' numbers: where two workstations insert a missing period at once, the server
// numbers both before either waits for the other, so the one that commits later may hold the lower number. A row
// whose commit the server no longer knows (frozen, or written before it tracked commits) is older than any it knows.
// A deposited document comes back from the cash alone.
constexpr auto unexplainedMoney = R"(
    select ccodigocaj, ccodmoneda, sum(total) as unexplained_total, sum(documents) as unexplained_documents
    from (select ccodigocaj, ccodmoneda, nsaldoefec + nsaldodocu - nmontoinic as total,
                 nsaldodocu - coalesce((select h.nsaldodocu from fahsaldoca h
                                        where h.ccodigocaj = s.ccodigocaj and h.ccodmoneda = s.ccodmoneda
                                        order by h.dfeccierre desc, h.nconscierr desc fetch first row only), 0) as documents
          from fasaldocaj s
          union all
          select d.ccodigocaj, d.ccodmoneda,
                 case when p.ccodformpa = '51' then greatest(p.nmontoreci - p.nmontoapli, 0) else -p.nmontoapli end,
                 case when p.ccodformpa in ('01', '95', '51') then 0 else -p.nmontoreci end
          from (select nconsdocum, ccodformpa, nmontoreci, nmontoapli, cestadoact from fapagodocu
                union all
                select p.nconsdocum, p.ccodformpa, p.nmontoreci, p.nmontoapli, p.cestadoact
                from fahpagodoc p join fahdocumen h on h.nconsdocum = p.nconsdocum where h.ccodmoneda <> '001') as p
          join (select nconsdocum, ccodigocaj, ccodmoneda, cidcliente from fadocument
                union all
                select nconsdocum, ccodigocaj, ccodmoneda, cidcliente from fahdocumen where ccodmoneda <> '001') as d
            on d.nconsdocum = p.nconsdocum
          where p.cestadoact <> 'A' and p.ccodformpa not in ('05', '98', '99')
            and not (p.ccodformpa = '50' and coalesce(d.cidcliente, '') <> '')
          union all
          select d.ccodigocaj, d.ccodmoneda, -p.nmontoapli, case p.ccodformpa when '01' then 0 else -p.nmontoreci end
          from fapagosoda p join fafactsoda d on d.nconsfactu = p.nconsfactu
          where p.cestadoact <> 'A' and p.ccodformpa not in ('05', '96', '98', '99')
          union all
          select d.ccodigocaj, d.ccodmoneda, p.nmontoapli, 0
          from fahpagsoda p join fahfacsoda d on d.nconsfactu = p.nconsfactu
          where d.cestado = 'A' and p.ccodformpa not in ('05', '96', '98', '99')
            and coalesce(pg_xact_commit_timestamp(p.xmin), '-infinity') >
                coalesce((select max(pg_xact_commit_timestamp(c.xmin)) from fahsaldoca c
                          where c.ccodigocaj = d.ccodigocaj and c.ccodmoneda = d.ccodmoneda), '-infinity')
          union all
          select ccodigocaj, '001', case ctipomovim when 'E' then -nmontotran else nmontotran end, 0
          from famovcajas where cestadoact <> 'A'
          union all
          select h.ccodigocaj, h.ccodmoneda, l.nmontoreci, case l.ccodformpa when '01' then 0 else l.nmontoreci end
          from (select niddeposit, ccodigocaj, ccodmoneda, cestadoact, nconscierr from faencadepo
                union all
                select niddeposit, ccodigocaj, ccodmoneda, cestadoact, nconscierr from fahencadep
                where ccodmoneda <> '001') as h
          join (select niddeposit, ccodformpa, nmontoreci from fadetadepo
                union all select niddeposit, ccodformpa, nmontoreci from fahdetadep) as l on l.niddeposit = h.niddeposit
          where h.cestadoact <> 'A' and (coalesce(h.nconscierr, 0) = 0 or h.ccodmoneda <> '001')
          union all
          select h.ccodigocaj, h.ccodmoneda, l.nmontomovi, case l.ccodformpa when '01' then 0 else l.nmontomovi end
          from faencadeso h join fadetadeso l on l.niddeposit = h.niddeposit
          where h.cestadoact <> 'A' and coalesce(h.nconscierr, 0) = 0) as money
    group by ccodigocaj, ccodmoneda)";

// The same at the ticket registers, over their own tables; their closings end every period.
constexpr auto unexplainedTicketMoney = R"(
    select ccodigocaj, sum(total) as unexplained_total, sum(documents) as unexplained_documents
    from (select ccodigocaj, nsaldoefec + nsaldodocu - nmontoinic as total,
                 nsaldodocu - coalesce((select h.nsaldodocu from fphsaldoca h
                                        where h.ccodigocaj = s.ccodigocaj and h.ccodmoneda = s.ccodmoneda
                                        order by h.dfeccierre desc, h.nconscierr desc fetch first row only), 0) as documents
          from fpsaldocaj s
          union all
          select d.ccodigocaj, -p.nmontoapli, case when p.ccodformpa = '01' then 0 else -p.nmontoreci end
          from fppagodocu p join fpdocument d on d.cnumdocume = p.cnumdocume
          where p.cestadoact <> 'A' and p.ccodformpa not in ('98', '99')
          union all
          select ccodigocaj, case ctipomovim when 'E' then -nmontotran else nmontotran end, 0
          from fpmovcajas where cestadoact <> 'A'
          union all
          select h.ccodigocaj, l.nmontoreci, case l.ccodformpa when '01' then 0 else l.nmontoreci end
          from fpencadepo h join fpdetadepo l on l.niddeposit = h.niddeposit
          where h.cestadoact <> 'A' and coalesce(h.nconscierr, 0) = 0) as money
    group by ccodigocaj having sum(total) <> 0 or sum(documents) <> 0)";

struct Check {
    BooksRule rule;
    const char* finding;
    /// Yields the rows that break the rule.
    QString select;
};

std::vector<Check> checks() {
    const QString money = unexplainedMoney;
    return {{BooksRule::Entries, "Entries out of balance or without a header", faultyEntries},
            {BooksRule::Numbers, "Invoice numbers used twice", repeatedNumbers},
            {BooksRule::Movements, "Stock that differs from its movements", stockUnlikeMovements},
            {BooksRule::ProductTotals, "Product totals that differ from their stock rows", totalsUnlikeStock},
            {BooksRule::Layers, "Layers that differ from their product's total", layersUnlikeTotals},
            {BooksRule::RegisterTotals, "Register money without an explanation", money + " having sum(total) <> 0"},
            {BooksRule::RegisterDocuments, "Documents balances without an explanation",
             money + " having sum(documents) <> 0"},
            {BooksRule::TicketRegisters, "Ticket register money without an explanation", unexplainedTicketMoney}};
}

QString listing(const Table& rows) {
    QString text;
    for (const Row& row : rows) {
        text += "\n ";
        for (const auto& [column, value] : row.values())
            text += ' ' + column + '=' + value.text();
    }
    return text;
}

} // namespace

std::map<BooksRule, QString> brokenBooksRules(Connection& db) {
    // Without the commits' times every void from history would count as older than every closing.
    if (db.value("select current_setting('track_commit_timestamp')").text() != u"on")
        throw std::runtime_error("The books check orders rows by their commits: the server must run with "
                                 "track_commit_timestamp = on");
    std::map<BooksRule, QString> broken;
    for (const Check& check : checks()) {
        if (const Table rows = db.query(check.select); !rows.empty())
            broken[check.rule] = check.finding + listing(rows);
    }
    return broken;
}

void expectBooksBalance(Connection& db, const std::set<BooksRule>& exceptions) {
    for (const auto& [rule, finding] : brokenBooksRules(db)) {
        if (!exceptions.contains(rule))
            ADD_FAILURE() << finding.toStdString();
    }
}

} // namespace nivar
