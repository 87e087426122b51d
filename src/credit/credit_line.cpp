/*
 * Reads credit lines and works out what a loan on one costs: its rate, the interest charged in
 * advance and an instalment within the line's limits. The rate comes from bands in crtipotasa,
 * keyed by amount or by term, and may change when the credit uses up the available amount.
 * Instalment limits come from a band for the credit's size, or else from the line itself. The find
 * functions return nothing when no row matches, while their callers turn that into a message or a
 * refusal.
 */
#include "credit/credit_line.h"

#include "base/texts.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "credit/availability.h"
#include "credit/payroll.h"

namespace nivar {
namespace {

/// Installations whose instalments keep their cents.
NIVAR_QUIRK(unroundedInstalments, "0011");
/// Installations whose lines can charge interest in advance up to the end of the month.
NIVAR_QUIRK(interestToMonthEnd, "0344");

Message rateWarning(const QString& text) {
    return {text, Icon::Warning, "Mensaje del Sistema"};
}

/// Nothing when the pay period could not be read, which has been shown.
std::optional<bool> isPaidMonthly(Session& session, const QString& associate) {
    const Statements db = session.db.orSay(
        {"Se produjo una inconsistencia consultando la periodicidad del asociado.", Icon::Stop, "Control"});
    // Stays empty if the statement fails, because tolerate lets the code continue. An associate
    // without a matching pay period of 30 days or more gives false, which is a real answer and not
    // a failure.
    std::optional<bool> monthly;
    tolerate(session, [&] {
        monthly = db.exists("select 1 from asmaestras a join astipoplan p on p.ctipoplani = a.ctipoplani"
                            " where a.cidasociad = :associate and p.nnumerdias >= 30",
                            {{"associate", associate}});
    });
    return monthly;
}

} // namespace

std::optional<CreditLine> findCreditLine(const Statements& db, const QString& code, const QString& lines,
                                         const QStringList& columns) {
    const Values key{{"ccodigolin", code.trimmed()}};
    // Without a column list the whole row is read. With one, the CreditLine holds just those
    // columns, so the caller must list each one it will use.
    const std::optional<Row> row =
        columns.isEmpty() ? db.find(lines, key)
                          : db.row(Sql("select " + columns.join(", ") + " from " + lines) + where(equal(key)));
    return row ? std::optional(CreditLine(*row)) : std::nullopt;
}

CreditLine readCreditLine(const Statements& db, const QString& code) {
    const std::optional<CreditLine> line = findCreditLine(db, code);
    refuseIf(!line, "No existe la línea de crédito " + rightTrimmed(code));
    return *line;
}

LoanTerms loanTermsOf(Session& session, const CreditLine& line, const QString& associate, Decimal annualRate,
                      int periodDays) {
    return {.method = line.method(),
            .annualRate = annualRate,
            .daysPerYear = getdiasbase(session, associate),
            .periodDays = periodDays,
            .wholeUnits = !session.fnc_eselcliente(unroundedInstalments)};
}

std::optional<LoanRate> findLoanRate(Session& session, const CreditLine& line, const RateQuery& query) {
    // An interest-free line needs no band, so it returns a default rate and not nothing, which
    // would mean that no rate is registered.
    if (line.method() == LoanMethod::InterestFree)
        return LoanRate{};
    const bool byAmount = same(line.text("ctasarefer"), "P");
    // The bands are ranges of money or of days, depending on the line. A bandAmount replaces the
    // amount only for choosing the band; the comparison with the available amount below still uses
    // query.amount. Rounding to cents keeps a finer fraction from falling between two bands.
    const Decimal key = byAmount ? query.bandAmount.value_or(query.amount).rounded(2) : Decimal(query.termDays);
    const auto band = session.db.row("select ntasarefer, ntasamargi, ntasainter, ccoditaint, ccodigoli1 from crtipotasa"
                                     " where ccodigolin = :line"
                                     " and :key between nrangoinic and nrangofina order by nrangoinic",
                                     {{"line", line.code()}, {"key", key}});
    if (!band)
        return std::nullopt;

    LoanRate rate{band->number("ntasarefer") + band->number("ntasamargi"), band->text("ccoditaint")};
    // The available amount is worked out only if the caller did not supply it, and only for lines
    // whose rate varies. A credit equal to the available amount already takes the other rate: with
    // 1000 available, 1000 takes ntasainter and 999.99 keeps the sum of reference and margin.
    if (line.yes("ctasavaria") && !(*band)["ccodigoli1"].isEmpty()) {
        const Decimal available =
            query.available ? *query.available : calcular_disponible(session, query.associate, line.code());
        if (available <= query.amount)
            rate.percent = band->number("ntasainter");
    }
    return rate;
}

std::optional<LoanRate> calcula_tasa(Session& session, const CreditLine& line, const RateQuery& query) {
    std::optional<LoanRate> rate;
    const bool read = tolerate(session, [&] {
        rate = explaining(
            rateWarning("No fue posible consultar la tasa de interés de acuerdo a las condiciones de la solicitud."),
            [&] { return findLoanRate(session, line, query); });
    });
    // An empty rate has two causes. A failed read has already been shown, so the missing-rate
    // warning appears only when the read succeeded and found no band.
    if (read && !rate)
        session.user.tell(rateWarning("No hay tasa de interés registrada para las condiciones de esta solicitud"));
    return rate;
}

Decimal calcular_intereses(Session& session, const CreditLine& line, const QString& associate, Decimal annualRate,
                           Decimal amount, AdvanceUntil until) {
    if (!line.yes("ccanceinte"))
        return 0;
    const QDate today = session.workDate();
    // Without a cut-off the date is invalid, and the day count below becomes 0.
    QDate cutOff = payrollCutOffs(session.db, associate).value(0);
    if (until == AdvanceUntil::CutOffOrMonthEnd && session.fnc_eselcliente(interestToMonthEnd)) {
        const std::optional<bool> monthly = isPaidMonthly(session, associate);
        // The failure has been shown by now, so no interest is charged on an unknown pay period.
        if (!monthly)
            return 0;
        // The month end replaces the cut-off only for associates paid monthly on lines that ask
        // for it. On 10 April the cut-off becomes 30 April, which is 20 days of interest.
        if (*monthly && line.yes("cintfinmes"))
            cutOff = QDate(today.year(), today.month(), today.daysInMonth());
    }
    const qint64 days = cutOff.isValid() ? today.daysTo(cutOff) : 0;
    return advanceInterest(line.method(), annualRate, int(line.integer("nddiasbase")), days, amount);
}

InstalmentLimits monthlyInstalmentLimits(const Statements& db, const CreditLine& line, Decimal credit) {
    const Row limits = db.row("select ncuotamini, ncuotamaxi from fatipoplaz where ccodigolin = :line"
                              " and :credit between nrangoini and nrangofin order by nrangoini",
                              {{"line", line.code()}, {"credit", credit}})
                           .value_or(line);
    // The line itself stands in when no band covers the credit, so it must carry the same two
    // column names.
    return {limits.number("ncuotamini"), limits.number("ncuotamaxi")};
}

RepaymentPlan met_validacuota(const Statements& db, const CreditLine& line, const LoanTerms& terms,
                              const PlanProposal& proposal) {
    const InstalmentLimits limits = monthlyInstalmentLimits(
        db.orSay({"Se produjo una inconsistencia al seleccionar las cuotas por rango de montos.", Icon::Stop}), line,
        proposal.credit);
    // The limits are monthly, so they are converted to the loan's pay period before being applied.
    Decimal instalment = limits.perPeriod(terms.periodDays).applyTo(proposal.plan.instalment);
    if (line.yes("cmantecuot"))
        instalment = std::max(instalment, proposal.presentInstalment);
    // An unchanged instalment keeps the proposed number of instalments. The comparison uses the
    // unrounded value, and rounding happens only in what is returned.
    if (instalment == proposal.plan.instalment)
        return {instalment.rounded(2), proposal.plan.instalments};

    // A changed instalment needs a new term, worked out on the credit plus the interest charged in
    // advance, since both are repaid. If no term can repay it, the plan is refused with the reason
    // that getplazo gives.
    const RepaymentTerm term = getplazo(terms, proposal.credit + proposal.advanceInterest, instalment);
    if (!term.instalments)
        throw termRefusal("ya que la cuota es menor a la mínima permitida para la linea.", term);
    return {instalment.rounded(2), *term.instalments};
}

Refusal termRefusal(const QString& explanation, const RepaymentTerm& term) {
    const QString reason = term.reason.isEmpty() ? QString() : "\n" + term.reason;
    return {"Se produjo un error al calcular el plazo del préstamo " + explanation + reason, Icon::Stop};
}

} // namespace nivar
