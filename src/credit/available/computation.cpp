/*
 * Computes the rows of available credit for one line and one associate, as a fixed sequence in
 * run() with virtual steps that an installation can replace. The freeze, line, associate and
 * parameters are read first; addRows then sets backing against balances for the line, the global
 * amount and the membership, and addCapacity adds what the associate can still pay. Freeze and
 * overdraft change the finished rows, and rounding comes last. The steps pass their data through
 * result_ and the other members, so their order matters.
 */
#include "credit/available/computation.h"

#include "base/texts.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "credit/capacity.h"
#include "credit/credit_quirks.h"

namespace nivar {
namespace {

/// Installations where a line that reaches its maximum offers the maximum less its own balances.
NIVAR_QUIRK(maximumLessBalances, "0045");
/// Installations that allow an overdraft on the global amount.
NIVAR_QUIRK(overdraftAllowance, "0489");

// A whole of zero gives 0: 25 of 200 is 12.5, 25 of 0 is 0.
Decimal percentOf(Decimal part, Decimal whole) {
    return whole.isZero() ? Decimal() : part * 100 / whole;
}

// Both ends belong to the range.
bool isBetween(Decimal value, const Row& range, const QString& first, const QString& last) {
    return range.number(first) <= value && value <= range.number(last);
}

// Applied once at the end of run(), so that the steps before it work with unrounded amounts.
void roundToCents(AvailabilityRow& row) {
    for (Decimal* amount : {&row.ndispo, &row.npordispo, &row.ncapaci, &row.nporendeuda})
        *amount = amount->rounded(2);
}

} // namespace

// keys_ is built from the member request_, which is declared before it and so is already filled;
// the parameter has been moved from by then.
AvailabilityComputation::AvailabilityComputation(Session& session, AvailabilityRequest request)
    : session_(session), db_(session.db.orSay({"{error}", Icon::Stop})),
      request_(std::move(request)), keys_{{"line", request_.line.trimmed()}, {"associate", request_.associate}} {}

Availability AvailabilityComputation::run() {
    // Comes before the balances because a partial freeze counts in requestedAmount().
    readFreeze();
    readLineAndAssociate();
    if (const std::optional<AvailabilityRow> row = soleRow()) {
        result_.rows = {*row};
    } else {
        readParameters();
        addRows();
        addCapacity();
        // Follows addCapacity so that a total freeze also zeroes the row which that step can add.
        if (freeze_)
            applyFreeze(*freeze_);
        // Comes after the freeze, so the allowance is added to the global row even when that was
        // frozen.
        addOverdraft();
    }
    std::ranges::for_each(result_.rows, roundToCents);
    return result_;
}

Message AvailabilityComputation::lineMissing() const {
    return {"No existe información para esa línea", Icon::Stop};
}

Message AvailabilityComputation::associateMissing() const {
    return {"No existe información para ese asociado", Icon::Stop, "Programa caldisponi"};
}

void AvailabilityComputation::readFreeze() {
    // The descending order puts 'S' before 'N', so a total freeze wins over a partial one.
    const auto row = session_.db.row("select ccongetota, nmtocongel from crcongedis"
                                     " where cidasociad = :associate and ccodigolin = :line order by ccongetota desc",
                                     keys_);
    if (row)
        freeze_ = Freeze{row->yes("ccongetota"), row->number("nmtocongel")};
}

void AvailabilityComputation::readLineAndAssociate() {
    const std::optional<CreditLine> line = findCreditLine(db_, request_.line);
    refuseIf(!line, lineMissing());
    line_ = *line;
    const auto associate =
        db_.row("select nsalarioas, nsalarione, dfechainga from asmaestras where cidasociad = :associate", keys_);
    // Has to stand before the row is dereferenced on the next line.
    refuseIf(!associate, associateMissing());
    associate_ = *associate;
    // Without a valid date seniority_ stays empty, and from then on no band or seniority test is
    // met.
    if (const QDate joined = associate_.date("dfechainga"); joined.isValid())
        seniority_ = joined.daysTo(session_.workDate());
}

void AvailabilityComputation::readParameters() {
    const std::optional<Row> parameters = db_.find("crparametr");
    refuseIf(!parameters, {"No existe información de parametros de credito", Icon::Stop, "mensaje del sisetma"});
    parameters_ = *parameters;
    // Both increments stay at zero for a line without cdistiempo, or when no band holds the
    // seniority.
    if (!line_.yes("cdistiempo"))
        return;
    const auto band = db_.row(Sql("select * from crtiemincr where ccodigolin = :line and ", keys_) +
                              holdsSeniority("nperiomini", "nperiomaxi") + " order by nperiomini");
    if (band) {
        increment_ = band->number("nporcincre");
        capacityIncrement_ = band->number("nfacinccap");
    }
}

Decimal AvailabilityComputation::salary(bool gross) const {
    const Decimal amount = associate_.number(gross ? "nsalarioas" : "nsalarione");
    // The result serves as a divisor, so a salary of zero becomes 1. A capacity of 50 then shows
    // as 5000 percent.
    return amount.isZero() ? 1 : amount;
}

Sql AvailabilityComputation::holdsSeniority(const QString& firstDay, const QString& lastDay) const {
    // A condition that is never true lets callers append this without checking for a joining date
    // themselves.
    if (!seniority_)
        return "1 = 0";
    return Sql(":days between " + firstDay + " and " + lastDay, {{"days", *seniority_}});
}

void AvailabilityComputation::addRows() {
    // Backing is read before balances because addRequested adds the request only where there is
    // backing. The global backing is also needed before lineRow(), since an override of it reads
    // that.
    readLineBacking();
    if (line_.isGlobal())
        readGlobalBacking();

    readLineBalances();
    // Without backing the line gets an empty row if the query on crdispxlin ends as Done, and
    // otherwise none at this point.
    if (!result_.line.backing.empty())
        result_.rows.push_back(lineRow());
    else if (Table rules; sqlqry(session_, Sql("select 1 from crdispxlin where ccodigolin = :line", keys_), &rules) ==
                          QueryOutcome::Done)
        result_.rows.push_back({.cdispo = AvailabilityKind::Line});

    if (line_.isGlobal()) {
        readGlobalBalances();
        AvailabilityRow row = remainder(AvailabilityKind::Global, result_.global.counted(), result_.global.owed());
        // Without backing the balances alone would make the amount negative, so it is set to 0.
        if (result_.global.backing.empty())
            row.ndispo = 0;
        if (capsGlobalAmount())
            row.ndispo = std::min(row.ndispo, line_.maximum());
        row.ccomenta = approvalOf(row);
        result_.rows.push_back(row);
    }

    readMembershipBalances();
    readMembershipBacking();
    if (const AvailabilityDetail& membership = result_.membership; !membership.backing.empty())
        result_.rows.push_back(remainder(AvailabilityKind::Membership, membership.counted(), membership.owed()));
}

// The percentage is the share already taken, not the share left: a base of 1000 with 250 owed
// gives 750 and 25.
AvailabilityRow AvailabilityComputation::remainder(AvailabilityKind side, Decimal base, Decimal owed) {
    return {.cdispo = side, .ndispo = base - owed, .npordispo = percentOf(owed, base)};
}

AvailabilityRow AvailabilityComputation::lineRow() {
    AvailabilityRow row = remainder(AvailabilityKind::Line, result_.line.counted(), result_.line.owed());
    if (row.ndispo > line_.maximum()) {
        row.ndispo = line_.maximum();
        // Only rows of the line itself are subtracted, the requested credit among them. With a
        // remainder of 1200, a maximum of 1000 and balances of 200 on this line and 100 on a
        // referenced one, 800 is offered. A remainder within the maximum is left alone.
        if (session_.fnc_eselcliente(maximumLessBalances) && same(line_.text("cmaximosgc"), "L")) {
            for (const CreditBalance& balance : result_.line.balances)
                row.ndispo -= same(balance.line, line_.code()) ? balance.balance : 0;
        }
    }
    row.ccomenta = approvalOf(row);
    return row;
}

QString AvailabilityComputation::approvalOf(const AvailabilityRow& row) const {
    if (!parameters_.yes("cdisvalcon"))
        return {};
    for (const Row& condition :
         db_.query("select * from crcondapro where ccodigolin = :line order by ccodcondic", keys_)) {
        // With 'P' the range is compared with the percentage taken, otherwise with the amount.
        const Decimal measure = same(condition.text("ctipocrite"), "P") ? row.npordispo : row.ndispo;
        const bool criterion = isBetween(measure, condition, "nrangoinic", "nrangofina");
        const bool seniority = seniority_ && isBetween(*seniority_, condition, "nrangotie1", "nrangotie2");
        // The first letter asks for the amount or percentage test, the second for the seniority
        // test. Other pairs, such as "NN", never match.
        const QString tests = (condition.text("ctipcrite1") + condition.text("ctipcrite2")).toUpper();
        if ((tests == "SS" && criterion && seniority) || (tests == "SN" && criterion) || (tests == "NS" && seniority))
            return condition.text("cdescripci").trimmed().left(100);
    }
    return {};
}

void AvailabilityComputation::addCapacity() {
    const Decimal lineSalary = salary(same(line_.text("cpagsalbru"), "B"));
    // The increment is added to the line's percentage points: a salary of 1000 at 30 with an
    // increment of 5 gives 350, before instalments and charges come off.
    Decimal share = lineSalary * (capacityIncrement_ + line_.number("nporccapag")) / 100;
    for (const CreditBalance& balance : result_.line.balances)
        share -= balance.instalment + balance.charges;
    if (parameters_.yes("cuticuocap")) {
        for (const CreditBacking& product : result_.line.backing)
            share -= product.instalment + product.charges;
    }

    const std::optional<Decimal> special = specialCapacity();
    const Decimal linePercentage = percentOf(special.value_or(share), lineSalary);
    // value_or evaluates its argument in either case, so fun_capacpago runs, and can show its
    // message, even when there is a special capacity.
    const Decimal capacity =
        special.value_or(fun_capacpago(session_, line_.code(), request_.associate) + request_.releasedInstalment);

    const bool backed = !result_.line.backing.empty();
    for (AvailabilityRow& row : result_.rows) {
        if (row.cdispo == AvailabilityKind::Global) {
            row.ncapaci = capacity;
            // The global percentage is the capacity over the gross or net salary that cglosalbru
            // selects, while the line's comes from the share computed above.
            row.nporendeuda = percentOf(capacity, salary(parameters_.yes("cglosalbru")));
        } else if (row.cdispo == AvailabilityKind::Line && backed) {
            row.ncapaci = capacity;
            row.nporendeuda = linePercentage;
        }
    }
    // The requested instalment is subtracted here because, without backing, addRequested left the
    // request out of the balances.
    if (!backed && line_.yes("ccapacpago")) {
        result_.rows.push_back({.cdispo = AvailabilityKind::Line,
                                .ndispo = 0.01_d,
                                .ncapaci = capacity - request_.requestedInstalment,
                                .nporendeuda = linePercentage,
                                .ccomenta = "POR CAPACIDAD DE PAGO"});
    }
}

std::optional<Decimal> AvailabilityComputation::specialCapacity() const {
    const QString routine = "USP_Gen_GenerarCapacPagoFactorEspecial_Filter";
    std::optional<Decimal> capacity;
    // The column and the routine are looked up first, so that a database without them falls back
    // to the ordinary capacity without running a statement that would fail.
    if (!session_.fnc_eselcliente(specialCapacityFactor) ||
        !session_.catalogue.fnc_existecampotabla("asparamete", "ccapacespe") ||
        !session_.catalogue.fnc_existeusp(routine))
        return capacity;
    // A failure in here leaves the capacity empty, which also means the ordinary calculation.
    tolerate(session_, [&] {
        if (!session_.db.fun_traevalor("asparamete", {}, "ccapacespe").yes())
            return;
        if (const Table answer = session_.db.call(routine, {request_.associate, line_.code()}); !answer.empty())
            capacity = answer.front().number("ncapacidadpago");
    });
    return capacity;
}

Decimal AvailabilityComputation::requestedAmount() const {
    // A request of 500 with a partial freeze of 300 counts as 800; a total freeze adds nothing
    // here.
    return request_.requested + (freeze_ && !freeze_->total ? freeze_->amount : 0);
}

void AvailabilityComputation::applyFreeze(const Freeze& freeze) {
    // A partial freeze has already been counted with the requested amount.
    if (!freeze.total)
        return;
    freezeAll();
    for (AvailabilityDetail* detail : {&result_.line, &result_.global})
        mark(*detail, "** disponible de crédito congelado **");
}

void AvailabilityComputation::freezeAll() {
    // Only the available amount is cleared; percentages, capacity and comments stay.
    for (AvailabilityRow& row : result_.rows)
        row.ndispo = 0;
}

void AvailabilityComputation::mark(AvailabilityDetail& detail, const QString& description, Decimal amount) const {
    // The marker goes in after the rows and the capacity are computed. Placed earlier, its amount
    // would be subtracted as if it were another balance and instalment.
    if (!detail.balances.empty())
        detail.balances.push_back({line_.code(), " ", description, amount, amount, amount});
}

void AvailabilityComputation::addOverdraft() {
    const QString routine = "FUN_SEL_Creditos_SobreGirDispGlo_Filter";
    if (!session_.fnc_eselcliente(overdraftAllowance) ||
        !session_.catalogue.fnc_existecampotabla("crsobgidis", "cidasociad") ||
        !session_.catalogue.fnc_existefnc(routine))
        return;
    // Unlike the special capacity, a failure here is not tolerated.
    const Table answer = db_.orSay("{error}").call(routine, {request_.associate, line_.code()});
    const Decimal allowance = answer.empty() ? 0 : answer.front().at(0).number();
    for (AvailabilityRow& row : result_.rows) {
        if (row.cdispo == AvailabilityKind::Global && allowance > 0)
            row.ndispo += allowance;
    }
}

} // namespace nivar
