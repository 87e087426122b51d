/*
 * Converts between a loan's principal, its instalment and its number of payments, and works out
 * advance interest and instalment limits. LoanTerms carries the inputs: calcular_cuota goes from
 * principal and count to instalment, getplazo from instalment to count. The functions share no
 * state, so they can be called in any order.
 */
#include "credit/loan_arithmetic.h"

#include "base/refusal.h"
#include "base/texts.h"

namespace nivar {
namespace {

const char* const instalmentTooSmall = "La cuota es muy pequeña para este monto.";

// Runs the loan period by period: 1000 at 0.01 with an instalment of 500 leaves 510, then 15.10,
// then less than nothing, so the count is 3.
RepaymentTerm levelTerm(Decimal amount, Decimal rate, Decimal instalment) {
    int count = 0;
    for (Decimal owed = amount; owed > 0; ++count) {
        owed += owed * rate - instalment;
        // A debt that does not fall in the first period never will, and without this exit the loop
        // would not end.
        if (owed >= amount)
            return {.reason = instalmentTooSmall};
    }
    return {count};
}

RepaymentTerm flatTerm(Decimal amount, Decimal rate, Decimal instalment) {
    const Decimal amortisation = instalment - (amount * rate).rounded(2);
    if (amortisation <= 0.01_d)
        return {};
    // Goes to the nearest count, unlike the interest-free ceiling in getplazo: 1000 repaid by 300
    // a time gives 3 here and 4 there.
    return {int((amount / amortisation).rounded().toInteger())};
}

} // namespace

LoanMethod loanMethodOf(const QString& cmodcalcin) {
    constexpr std::pair<const char*, LoanMethod> methods[]{{"CF", LoanMethod::Flat},
                                                           {"CN", LoanMethod::Level},
                                                           {"CD", LoanMethod::Declining},
                                                           {"ST", LoanMethod::InterestFree}};
    for (const auto& [code, method] : methods) {
        if (same(cmodcalcin, code))
            return method;
    }
    return LoanMethod::Unknown;
}

Decimal LoanTerms::periodicRate() const {
    // 12 percent over 30 days of a 360-day year gives 12 * 30 / 36000 = 0.01. A year of 0 or less
    // counts as 360.
    return annualRate * periodDays / (100 * (daysPerYear > 0 ? daysPerYear : 360));
}

int payrollYearDays(int nddiasbase, int periodDays) {
    return nddiasbase == 1 || periodDays == 15 || periodDays == 30 ? 360 : 364;
}

Decimal evenInstalment(Decimal principal, int instalments) {
    return principal / std::max(instalments, 1);
}

Decimal annuityInstalment(Decimal principal, Decimal periodicRate, int instalments) {
    if (periodicRate.isZero() || instalments <= 0)
        return evenInstalment(principal, instalments);
    const Decimal growth = (1 + periodicRate).pow(instalments);
    return principal * periodicRate * growth / (growth - 1);
}

Decimal calcular_cuota(const LoanTerms& terms, Decimal principal, int instalments) {
    const Decimal rate = terms.periodicRate();
    const auto rounded = [&](Decimal amount) { return terms.wholeUnits ? amount.rounded() : amount; };
    // A zero rate overrides the method, so even an unknown method then gives an even share.
    switch (rate.isZero() ? LoanMethod::InterestFree : terms.method) {
    case LoanMethod::Flat:
        // The interest is rounded but the share is not: 1030 at 0.02 bears 20.6, taken as 21, and
        // 10 instalments of 105.1 follow.
        return evenInstalment(principal + rounded(principal * rate), instalments);
    case LoanMethod::Level:
        return rounded(annuityInstalment(principal, rate, instalments));
    case LoanMethod::Declining:
    case LoanMethod::InterestFree:
        return evenInstalment(principal, instalments);
    case LoanMethod::Unknown:
        break;
    }
    return 0;
}

RepaymentTerm getplazo(const LoanTerms& terms, Decimal amount, Decimal instalment) {
    switch (terms.method) {
    case LoanMethod::InterestFree:
        if (instalment <= 0)
            return {.reason = instalmentTooSmall};
        return {int((amount / instalment).ceiling().toInteger())};
    case LoanMethod::Level:
        return levelTerm(amount, terms.periodicRate(), instalment);
    case LoanMethod::Flat:
        return flatTerm(amount, terms.periodicRate(), instalment);
    case LoanMethod::Declining:
        return {.reason = "Cuando el tipo de cuota de la línea es descendente debe incluir el plazo.."};
    case LoanMethod::Unknown:
        break;
    }
    // Answers a count of 0 rather than no count, which callers can tell apart from an instalment
    // that is too small.
    return {0};
}

Decimal advanceInterest(LoanMethod method, Decimal annualRate, int nddiasbase, qint64 days, Decimal amount) {
    if (days <= 0 || method == LoanMethod::InterestFree || method == LoanMethod::Unknown)
        return 0;
    return amount * annualRate * days / (100 * (nddiasbase == 1 ? 360 : 365));
}

InstalmentLimits InstalmentLimits::perPeriod(int periodDays) const {
    requirePayPeriod(periodDays);
    if (periodDays > 30)
        return {minimum * periodDays / 30, maximum * periodDays / 30};
    // Whole-number division: 7 days give 52 / 12 = 4 periods a month, 15 days give 2. Above 30
    // days it would give 0, hence the branch before it.
    const int periodsPerMonth = 365 / periodDays / 12;
    return {minimum / periodsPerMonth, maximum / periodsPerMonth};
}

Decimal InstalmentLimits::applyTo(Decimal proposal) const {
    if (minimum > 0 && proposal < minimum)
        return minimum;
    return maximum > 0 && proposal > maximum ? maximum : proposal;
}

void requirePayPeriod(int periodDays) {
    refuseIf(periodDays <= 0, {"El asociado no tiene definida su frecuencia de pago.", Icon::Stop});
}

Decimal func_decimal(Decimal value, int type) {
    if (value < 0)
        return -func_decimal(-value, type);
    switch (type) {
    case 1:
        return value.rounded();
    case 2:
        return (value.rounded(2) * 20).rounded() / 20;
    case 3:
        // Adding 0.06 before cutting to one decimal makes four cents the turning point: 1.23
        // becomes 1.2 and 1.24 becomes 1.3.
        return (value.rounded(2) + 0.06_d).truncated(1);
    default:
        return value;
    }
}

} // namespace nivar
