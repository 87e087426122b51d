// What counts against an associate's available credit.

#include "base/texts.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "credit/available/computation.h"

namespace nivar {
namespace {

/// Installations where requests do not weigh on a line.
NIVAR_QUIRK(ignoreRequestsOnLine, "0010");
/// Installations that subtract payroll in transit only when `cplandispo` is on too: from the line, and globally.
NIVAR_QUIRK(lineTransitNeedsBothSwitches, "0232");
// Installations 0121 and 0192 need both switches on the global side alone; 0232 needs them on
// either side.
NIVAR_QUIRK(globalTransitNeedsBothSwitches, "0232", "0121", "0192");
/// Installations where `cplandispo` alone decides it for the line.
NIVAR_QUIRK(lineTransitByOwnSwitch, "0348", "0475", "0244");

// Loans with nothing left are already kept out by the select, so this mostly drops requests
// without a principal. It runs before payroll in transit is subtracted: a loan of 50 with 80 in
// transit stays in the list at -30.
void dropSettled(std::vector<CreditBalance>& balances) {
    std::erase_if(balances, [](const CreditBalance& row) { return row.balance <= 0; });
}

} // namespace

// Needs the line's backing to be read already, because addRequested looks at it. The selects are
// the loans of the lines that crrefexlin names for this one, the line's own loans and, outside the
// installations above, its requests.
void AvailabilityComputation::readLineBalances() {
    // Leaves out the line's own loans with guarantee 'F' when the line has cdoblegara on. It
    // begins with " and" because it is appended to another condition.
    const QString notDoublyGuaranteed = " and not (l.ccodigolin = :line and l.cdoblegara = 'S' and c.ctipogaran = 'F')";
    const QString onLine = "l.ccodigolin = :line" + notDoublyGuaranteed;
    std::vector selects{
        loans("l.ccodigolin in (select ccodigolin from crrefexlin where ccodlinref = :line)" + notDoublyGuaranteed),
        loans(onLine)};
    if (!session_.fnc_eselcliente(ignoreRequestsOnLine))
        selects.push_back(requests(onLine, "1, 4"));

    // A reference to the stored vector, so that the steps below change result_ in place.
    std::vector<CreditBalance>& rows = result_.line.balances = balances(selects);
    dropSettled(rows);
    // The request goes in before the transit step, so a request that names an operation with
    // payroll in transit is lowered too. The global side adds it afterwards, at its full amount.
    addRequested(rows, result_.line);
    subtractTransit(rows, AvailabilityKind::Line);
    // The hook also sees the row of the requested credit, since that is already in the list.
    for (CreditBalance& row : rows)
        adjustLineBalance(row);
    addFixedCharges(rows);
}

// Covers the lines with cdiscreglo on. Of the pending states only 1 can count here, where the
// line's own balances also take 4.
void AvailabilityComputation::readGlobalBalances() {
    const QString onGlobalLines = "l.cdiscreglo = 'S'";
    std::vector<CreditBalance>& rows = result_.global.balances =
        balances({loans(onGlobalLines), requests(onGlobalLines, "1")});
    dropSettled(rows);
    subtractTransit(rows, AvailabilityKind::Global);
    addRequested(rows, result_.global);
    addFixedCharges(rows);
}

void AvailabilityComputation::readMembershipBalances() {
    std::vector<CreditBalance>& rows = result_.membership.balances =
        balances({loans("(l.ccodigolin = :line or l.ccodigolin in (select other.ccodigolin from crderemenb other"
                        " join crderemenb own on own.ccodmenbre = other.ccodmenbre where own.ccodigolin = :line))"),
                  requests("l.ccodigolin = :line", "1")});
    // It is the line's backing, not the membership's, that decides whether the request is added
    // here. Membership balances skip both dropSettled and the transit step.
    addRequested(rows, result_.line);
    addFixedCharges(rows);
}

/// The condition sees the loan as `c` and its line as `l`.
Sql AvailabilityComputation::loans(const QString& condition) const {
    return Sql("select c.ccodigolin, c.cnumoperac, l.cdetalleli, c.ncuotapres, c.nsaldocred from crprestamo c"
               " join crcodlinea l on l.ccodigolin = c.ccodigolin"
               " where c.cidasociad = :associate and c.nsaldocred > 0 and " +
                   condition,
               keys_);
}

/// The same for approved requests and, where the parameters count them, for those in the pending states.
Sql AvailabilityComputation::requests(const QString& condition, const char* pendingStates) const {
    // With cutisolest on and "1, 4" given, the list becomes "6, 1, 4"; with it off, only 6
    // remains.
    const QString states = parameters_.yes("cutisolest") ? QString("6, ") + pendingStates : "6";
    // The request's number and principal stand in the places of cnumoperac and nsaldocred, so the
    // columns must keep the order they have in loans().
    return Sql("select c.ccodigolin, c.cnumsolici, l.cdetalleli, c.ncuotapres, c.nprincsoli from crsolicred c"
               " join crcodlinea l on l.ccodigolin = c.ccodigolin"
               " where c.cidasociad = :associate and c.nstatusoli in (" +
                   states + ") and " + condition,
               keys_);
}

// A union takes its column names from the first select, and the rows are read by the names that
// loans() uses, so a loans select has to come first. The union keeps duplicates: a loan that two
// selects return gives two rows.
std::vector<CreditBalance> AvailabilityComputation::balances(const std::vector<Sql>& selects) const {
    std::vector<CreditBalance> rows;
    for (const Row& row : db_.query(joined(selects, " union all ") + " order by ccodigolin, cnumoperac")) {
        rows.push_back({row.text("ccodigolin"), row.text("cnumoperac"), row.text("cdetalleli"),
                        row.number("ncuotapres"), row.number("nsaldocred")});
    }
    return rows;
}

// Without a positive amount or without backing the list stays as it is, including the row of an
// operation that the request names.
void AvailabilityComputation::addRequested(std::vector<CreditBalance>& rows, const AvailabilityDetail& backedBy) const {
    const Decimal amount = requestedAmount();
    if (amount <= 0 || backedBy.backing.empty())
        return;
    const QString operation = request_.operation.trimmed();
    // A request that names an operation takes that operation's place on the line. A loan of 300
    // asked for again at 500 then counts as 500, not 800. Without an operation nothing is removed.
    std::erase_if(rows, [&](const CreditBalance& row) {
        return !operation.isEmpty() && same(row.line, line_.code()) && same(row.operation, operation);
    });
    rows.push_back({line_.code(), operation, "Saldo de crédito a solicitar", request_.requestedInstalment, amount});
}

bool AvailabilityComputation::subtractsTransit(AvailabilityKind side) const {
    // Any value but 'N' leaves this switch on.
    const bool general = !same(parameters_.text("cplatraref"), "N");
    if (side == AvailabilityKind::Global)
        return general && (parameters_.yes("cplandispo") || !session_.fnc_eselcliente(globalTransitNeedsBothSwitches));

    // The line side reads cplandispo afresh, so that a failure shows its own message; the global
    // side uses the parameters already read.
    const Value own = db_.orSay({"No se pudo acceder a los parametros del crédito.", Icon::Stop})
                          .value("select cplandispo from crparametr");
    if (session_.fnc_eselcliente(lineTransitByOwnSwitch))
        return !same(own.text(), "N");
    // With cplatraref on and cplandispo off, payroll is still subtracted, except at the
    // installations that need both.
    return general && (own.yes() || !session_.fnc_eselcliente(lineTransitNeedsBothSwitches));
}

void AvailabilityComputation::subtractTransit(std::vector<CreditBalance>& rows, AvailabilityKind side) const {
    if (rows.empty() || !subtractsTransit(side))
        return;
    Table payroll;
    // When the payroll cannot be read, the balances stay whole and unmarked.
    const bool read = tolerate(session_, [&] {
        payroll = session_.db.query(
            "select cnumoperac, sum(case when caplicareg = 'S' and cstatuspla = 'T' then nmtoamorti end) as transit,"
            " count(case when cstatuspla = 'P' then 1 end) as pending"
            " from plenvitran where cidasociad = :associate and corigdeduc = 'CR' group by cnumoperac",
            keys_);
    });
    if (!read)
        return;
    for (CreditBalance& row : rows) {
        const Row* sent = payroll.find("cnumoperac", row.operation);
        // One entry in state 'P' is enough to leave the loan whole, even if other entries of it
        // are in transit.
        if (sent && sent->integer("pending") > 0)
            continue;
        row.balance -= sent ? sent->number("transit") : 0;
        // The asterisk marks each row with an operation that passed this step, also when nothing
        // was in transit for it.
        if (!row.operation.isEmpty())
            row.description = "*" + row.description.trimmed();
    }
}

void AvailabilityComputation::addFixedCharges(std::vector<CreditBalance>& rows) const {
    if (rows.empty())
        return;
    const Table byLine = db_.query("select x.ccodigolin, sum(c.nmontocarg) as charges from crcarapxli x"
                                   " join crcodcargo c on c.ccodigocar = x.ccodigocar"
                                   " where c.ctipoperad = '+' and c.caplicable = 'M' and c.caplisobre = 'P'"
                                   " group by x.ccodigolin");
    // Each row gets the whole sum of its line: with 10 of charges on a line, three loans there
    // carry 10 each.
    for (CreditBalance& row : rows) {
        if (const Row* line = byLine.find("ccodigolin", row.line))
            row.charges = line->number("charges");
    }
}

} // namespace nivar
