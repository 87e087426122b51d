#include "credit/older_suite/older_arithmetic.h"

#include "credit/loan_arithmetic.h"

namespace nivar {
namespace {

/// The association that collects a small purchase in one instalment.
constexpr int smallAmountsAtOnce = 68;
/// The association that shortens the term of a small balance.
constexpr int termCappedByBalance = 141;

/// 0 for an unknown frequency.
int periodsPerYear(const QString& frequency) {
    return QMap<QString, int>{{"S", 52}, {"B", 26}, {"Q", 24}, {"M", 12}}.value(frequency.toUpper());
}

/// Six payments for each 1,250 begun, up to 5,000.
int cappedTerm(Decimal balance, int term) {
    if (balance > 5000)
        return term;
    return std::min(term, 6 * std::max(1, int((balance / 1250).ceiling().toInteger())));
}

} // namespace

Decimal calcuo50(Decimal amount, int term, int association, const OlderLine& line, const QString& frequency) {
    const int periods = periodsPerYear(frequency);
    const Decimal rate = periods == 0 ? 0 : line.monthlyRate * 12 / (100 * periods);
    if (association == smallAmountsAtOnce)
        return amount < (periods == 52 ? 500 : 1000) ? amount : annuityInstalment(amount, rate, term);
    if (association == termCappedByBalance && periods > 0)
        return annuityInstalment(amount, rate, cappedTerm(amount, term));
    if (association == termCappedByBalance && line.chargesInterest)
        return 0;
    return annuityInstalment(amount, line.chargesInterest ? rate : 0, term);
}

Decimal caltasa50(const OlderLine& line) {
    const int periods = periodsPerYear(line.ratePeriod);
    return periods > 12 ? (line.monthlyRate * 12 / periods).rounded(6) : line.monthlyRate;
}

Decimal olderSuiteCharge(int association, Decimal amount, Decimal invoiceTax, Decimal invoiceTotal) {
    if (association != 2 || invoiceTotal.isZero())
        return amount;
    return amount - (invoiceTax * amount / invoiceTotal).rounded(2);
}

} // namespace nivar
