/*
 * Checks the loan arithmetic with no database behind it: the instalment for a term, the term for
 * an instalment, limits scaled to the pay period, and rounding. Each test runs a table of cases
 * through one function. monthly() sets just the method and the rate, so everything else in the
 * terms keeps its default.
 */
#include "base/refusal.h"
#include "credit/loan_arithmetic.h"
#include "support/printers.h"

namespace nivar {
namespace {

LoanTerms monthly(const char* method, Decimal rate) {
    return {.method = loanMethodOf(method), .annualRate = rate};
}

TEST(LoanArithmetic, InstalmentByMethod) {
    // At 24% a year, a month costs 2%. CF adds one month's interest and divides, 102,000 / 10 =
    // 10,200, while CD and ST divide the principal alone. An unknown method gives 0 unless the
    // rate is zero, and zero instalments give back the whole amount.
    const struct {
        const char* method;
        Decimal rate;
        int instalments;
        Decimal expected;
    } cases[]{{"CN", 24, 12, 9456},  {"CN", 12, 12, 8885},  {"CF", 24, 10, 10200}, {"CF", 12, 12, 8416.67_d},
              {"CD", 24, 10, 10000}, {"st", 24, 10, 10000}, {"CN", 0, 8, 12500},   {"XX", 0, 8, 12500},
              {"XX", 24, 8, 0},      {"CN", 24, 0, 100000}};
    for (const auto& c : cases)
        EXPECT_EQ(calcular_cuota(monthly(c.method, c.rate), 100000, c.instalments).rounded(2), c.expected) << c.method;

    LoanTerms unrounded = monthly("CN", 24);
    unrounded.wholeUnits = false;
    EXPECT_EQ(calcular_cuota(unrounded, 100000, 12).rounded(2), 9455.96_d);
}

TEST(LoanArithmetic, TermFromAnInstalment) {
    // A remainder takes one more instalment, so 100 / 30 gives 4. At 1% a month, 1,000 costs 10 in
    // interest, so a CN instalment of 10 never repays it. No term differs from a term of 0, and it
    // can come without a reason, as CF at 10.01 shows.
    const struct {
        const char* method;
        Decimal rate, amount, instalment;
        std::optional<int> expected;
        bool explained;
    } cases[]{{"ST", 0, 100, 30, 4, false},     {"ST", 0, 90, 30, 3, false},          {"ST", 0, 90, 0, {}, true},
              {"CN", 0, 100, 25, 4, false},     {"CN", 12, 1000, 100, 11, false},     {"CN", 12, 1000, 10, {}, true},
              {"CF", 12, 1000, 100, 11, false}, {"CF", 12, 1000, 10.01_d, {}, false}, {"CD", 12, 1000, 100, {}, true},
              {"", 12, 1000, 100, 0, false},    {"CN", 12, 0, 100, 0, false}};
    for (const auto& c : cases) {
        const RepaymentTerm term = getplazo(monthly(c.method, c.rate), c.amount, c.instalment);
        EXPECT_EQ(term.instalments, c.expected) << c.method << " " << c.instalment.toString().toStdString();
        EXPECT_EQ(!term.reason.isEmpty(), c.explained) << c.method;
    }
}

TEST(LoanArithmetic, MonthlyLimitsFollowThePayPeriod) {
    const InstalmentLimits limits{6000, 60000};
    // Limits are monthly. A period of 7 days counts as a quarter of a month, 14 as half and 28 as
    // a whole one; 45 days give 1.5 times 60,000.
    const std::pair<int, int> maxima[]{{1, 2000},   {7, 15000},  {10, 20000}, {14, 30000},
                                       {15, 30000}, {28, 60000}, {30, 60000}, {45, 90000}};
    for (const auto& [days, maximum] : maxima)
        EXPECT_EQ(limits.perPeriod(days).applyTo(1000000), maximum) << days;
    EXPECT_EQ(limits.perPeriod(15).applyTo(1), 3000);
    // Where the minimum is above the maximum, the minimum wins. Unset limits change nothing.
    EXPECT_EQ((InstalmentLimits{500, 100}.applyTo(300)), 500);
    EXPECT_EQ(InstalmentLimits{}.applyTo(300), 300);
    EXPECT_THROW(limits.perPeriod(0), Refusal);
}

TEST(LoanArithmetic, CentRounding) {
    // Type 1 rounds to the unit, type 2 to the nearest 0.05 and type 3 to a tenth, already going
    // up at 4 hundredths. Type 0 leaves the value alone.
    const std::tuple<Decimal, int, Decimal> cases[]{
        {12.50_d, 1, 13},      {12.49_d, 1, 12},      {12.32_d, 2, 12.30_d},
        {12.33_d, 2, 12.35_d}, {12.37_d, 2, 12.35_d}, {12.38_d, 2, 12.40_d},
        {12.33_d, 3, 12.30_d}, {12.34_d, 3, 12.40_d}, {12.34_d, 0, 12.34_d}};
    for (const auto& [value, type, expected] : cases)
        EXPECT_EQ(func_decimal(value, type), expected);
}

} // namespace
} // namespace nivar
