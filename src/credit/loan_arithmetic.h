#pragma once

#include "base/decimal.h"

/// The arithmetic of loans. Nothing here touches the database or the user.
namespace nivar {

/// How a credit line turns a principal into instalments: `crcodlinea.cmodcalcin`.
enum class LoanMethod {
    /// "CF": one period's interest, added once and spread evenly.
    Flat,
    /// "CN": an annuity.
    Level,
    /// "CD".
    Declining,
    /// "ST": the line has no rate.
    InterestFree,
    Unknown,
};

LoanMethod loanMethodOf(const QString& cmodcalcin);

struct LoanTerms {
    LoanMethod method = LoanMethod::InterestFree;
    /// In percent.
    Decimal annualRate;
    int daysPerYear = 360;
    /// The days between instalments.
    int periodDays = 30;
    /// Whether flat interest and level instalments are rounded to whole currency units.
    bool wholeUnits = true;

    Decimal periodicRate() const;
};

/// The year of charges and of a voided loan: 360 days on a line whose `nddiasbase` is 1 and for pay every 15 or 30
/// days, otherwise 52 weeks.
int payrollYearDays(int nddiasbase, int periodDays);

/// An even share; the whole amount when there are no instalments.
Decimal evenInstalment(Decimal principal, int instalments);
/// The level payment at a rate per period, unrounded; an even share at a rate of 0.
Decimal annuityInstalment(Decimal principal, Decimal periodicRate, int instalments);
/// The instalment. It is 0 for an unknown method that bears interest. Callers store it with two decimals.
Decimal calcular_cuota(const LoanTerms& terms, Decimal principal, int instalments);

struct RepaymentTerm {
    /// Nothing when the instalment cannot repay the amount.
    std::optional<int> instalments;
    /// Why not; may be empty.
    QString reason;
};

/// The number of instalments in which a given instalment repays the amount.
RepaymentTerm getplazo(const LoanTerms& terms, Decimal amount, Decimal instalment);

/// Simple interest for the days up to the first payroll cut-off, unrounded; 0 when they are not positive.
Decimal advanceInterest(LoanMethod method, Decimal annualRate, int nddiasbase, qint64 days, Decimal amount);

/// A limit of 0 is no limit.
struct InstalmentLimits {
    Decimal minimum;
    Decimal maximum;

    /// Monthly limits, converted to a pay period. Refuses a period of no days.
    InstalmentLimits perPeriod(int periodDays) const;
    /// The proposal brought inside the limits. Where they cross, the minimum wins.
    Decimal applyTo(Decimal proposal) const;
};

/// Refuses an associate who has no pay period, for whom no term can be worked out.
void requirePayPeriod(int periodDays);

/// Rounds cents: type 1 to units, 2 to the nearest five cents, 3 to ten cents, going up from four. Any other type
/// leaves the value alone. A negative value rounds as its opposite does.
Decimal func_decimal(Decimal value, int type);

} // namespace nivar
