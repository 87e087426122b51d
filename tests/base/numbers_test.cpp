/*
 * Checks decimal arithmetic from reading a number to laying it out: rounding, writing, powers,
 * parsing, splitting an amount into shares, and fixed-width pictures. The tests share no state, so
 * they can run in any order. Expected values are mostly decimal literals, compared exactly with no
 * tolerance. Where equality would miss a difference in kept decimals, the texts are compared too.
 */
#include "base/picture.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace nivar {
namespace {

// The literals stand in parentheses because 2.675_d.rounded would otherwise be read as a single
// number token.
TEST(Decimal, RoundsHalfAwayFromZero) {
    EXPECT_EQ((2.675_d).rounded(2), 2.68_d);
    // Half to even would give -2.66 here; away from zero gives -2.67. Likewise 1/8 is exactly
    // 0.125 and becomes 0.13, not 0.12.
    EXPECT_EQ((-2.665_d).rounded(2), -2.67_d);
    EXPECT_EQ((1_d / 8).rounded(2), 0.13_d);
    EXPECT_EQ((-4.009_d).truncated(2), -4);
    // What rounds to zero is written without its sign.
    EXPECT_EQ((-0.001_d).toString(2), "0.00");
    EXPECT_EQ((1e3_d).toString(), "1000");
    // Numbers with no more decimals than asked for keep their value, whatever their exponent.
    for (const Decimal& exact : {1200_d, -2.5_d, 1e3_d, 0_d, 0.00_d, -0.10_d, 12345678901234567890.1234_d}) {
        EXPECT_EQ(exact.rounded(4), exact) << exact.toString().toStdString();
        EXPECT_EQ(exact.truncated(4), exact) << exact.toString().toStdString();
    }
    // Negative places count to the left of the point: -2 rounds to hundreds, so 1250 lies halfway
    // and goes up to 1300.
    EXPECT_EQ((1e3_d).rounded(-2), 1000);
    EXPECT_EQ((1250_d).rounded(-2), 1300);
    // The ceiling of a negative number moves towards zero, and a whole number stays as it is.
    EXPECT_EQ((-7_d).ceiling(), -7);
    EXPECT_EQ((-7.5_d).ceiling(), -7);
    EXPECT_EQ((7.5_d).floor(), 7);
    EXPECT_EQ((1200_d).rounded(2).toString(2), "1200.00");
    // Zero must be recognised however it arose: with decimals, negated, as a difference or as a
    // product. Closeness is not enough, as 1e-30 below shows.
    for (const Decimal& zero : {0_d, 0.000_d, -0_d, 1e-40_d - 1e-40_d, 0_d * 1e5_d})
        EXPECT_TRUE(zero.isZero()) << zero.toString().toStdString();
    for (const Decimal& other : {1e-30_d, -0.01_d, 5e20_d})
        EXPECT_FALSE(other.isZero()) << other.toString().toStdString();
}

TEST(Decimal, WritesEveryDigitAndNoMore) {
    // Zeros at the end go only after the point: 12.3400 becomes 12.34, but -1200 keeps its zeros.
    // 18446744073709551615 is the largest unsigned 64-bit value, so the cases around it test
    // digits that just fit and just don't, with and without a decimal.
    const std::vector<std::pair<Decimal, const char*>> cases{
        {0_d, "0"},
        {-0.5_d, "-0.5"},
        {0.007_d, "0.007"},
        {12.3400_d, "12.34"},
        {-1200_d, "-1200"},
        {100_d / 4, "25"},
        {1_d / 8, "0.125"},
        {-12345678901234567890.1234_d, "-12345678901234567890.1234"},
        {1e-30_d, "0.000000000000000000000000000001"},
        {5e20_d, "500000000000000000000"},
        {18446744073709551615_d, "18446744073709551615"},
        {-18446744073709551616_d, "-18446744073709551616"},
        {1844674407370955161.6_d, "1844674407370955161.6"},
        {-1844674407370955161.60_d, "-1844674407370955161.6"},
        {0.1_d * 3, "0.3"},
        {123_d / 1000, "0.123"}};
    for (const auto& [number, expected] : cases)
        EXPECT_EQ(number.toString(), expected) << expected;
    EXPECT_EQ(*Decimal::parse((-0.0625_d).toString()), -0.0625_d);
    // Longer than most texts of a number.
    EXPECT_EQ((-1e100_d).toString(), "-1" + QString(100, u'0'));
    // The 1 stands in the hundredth decimal place, hence 99 zeros before it.
    EXPECT_EQ((1e-100_d).toString(), "0." + QString(99, u'0') + "1");
}

TEST(Decimal, RaisesToPowersForLoans) {
    EXPECT_EQ((1.05_d).pow(3), 1.157625_d);
    // The level payment on a loan of 100000 at 1% a period over 12 periods: 1000 / (1 - 1.01^-12),
    // about 8884.879.
    EXPECT_EQ((100000 * 0.01_d / (1 - (1.01_d).pow(-12))).rounded(2), 8884.88_d);
    // A fractional exponent takes a root; rounding to 20 places keeps the check from depending on
    // the very last digits.
    EXPECT_EQ((2.25_d).pow(0.5_d).rounded(20), 1.5_d);
}

// A plain number is read without the library, into the same number as the library reads: the same value, the same
// decimals kept, the same sign of a zero.
TEST(Decimal, ReadsAPlainNumberAsTheLibraryDoes) {
    // Nineteen nines still fit in an unsigned 64-bit integer, twenty do not, so the list covers
    // both sides of that limit.
    for (const char* text : {"0", "-0", "0.00", "-0.000", "7", "+7", "-1234.50", "007.250", ".5", "-.05", "5.",
                             " 12.5 ", "9999999999999999999", "0.0000000000000000001", "1844674407370955161.6",
                             "99999999999999999999", "12345678901234567890.5", "0.1234567890123456789012"}) {
        // The copy for the library is trimmed before E0 is added, since a blank between digits and
        // exponent makes a text no number.
        const std::optional<Decimal> plain = Decimal::parse(QString(text));
        // The exponent sends it to the library.
        const std::optional<Decimal> library = Decimal::parse(QString(text).trimmed() + "E0");
        // ASSERT ends the test here, because the lines below dereference both results.
        ASSERT_TRUE(plain && library) << text;
        EXPECT_EQ(*plain, *library) << text;
        EXPECT_EQ(plain->toString(), library->toString()) << text;
        EXPECT_EQ(plain->toString(30), library->toString(30)) << text;
        EXPECT_EQ(plain->rounded(1), library->rounded(1)) << text;
        EXPECT_EQ((*plain * 3 - 1).toString(), (*library * 3 - 1).toString()) << text;
        EXPECT_EQ((-*plain).toString(), (-*library).toString()) << text;
        // Read from its bytes, as the server sends it, the same number.
        const std::optional<Decimal> bytes = Decimal::parse(std::string_view(text));
        ASSERT_TRUE(bytes) << text;
        EXPECT_EQ(bytes->toString(30), plain->toString(30)) << text;
        EXPECT_EQ((-*bytes).toString(), (-*plain).toString()) << text;
    }
    EXPECT_EQ(Decimal::parse(std::string_view("1.5e3")), 1500_d);
    EXPECT_EQ(Decimal::parse(QString("-1234.50"))->toString(2), "-1234.50");
    EXPECT_EQ(Decimal::parse(QString("0.10"))->rounded(1).toString(), "0.1");
}

// A text is a number only when the whole of it is one: an exponent with anything after its digits is refused.
TEST(Decimal, RefusesWhatIsNoNumber) {
    // 1e99999 has the form of a number and is refused all the same. The last text is split in two
    // because the e2 would otherwise be read as more digits of the hex escape.
    for (const char* text : {"",
                             "-",
                             ".",
                             "-.",
                             "+",
                             "abc",
                             "1.2.3",
                             "12x",
                             "1-2",
                             "--1",
                             "NaN",
                             "inf",
                             "1e99999",
                             "1\xc3\xb1",
                             "1e5 kg",
                             "1E2abc",
                             "1.5e1z",
                             "1e",
                             "1e+",
                             "e5",
                             "-e5",
                             ".e5",
                             "1e5.5",
                             "1 e5",
                             "1e 5",
                             "1e5e1",
                             "1e--5",
                             "1e5-",
                             "0x1A",
                             "1e5\xc3\xb1",
                             "Infinity",
                             "1,5e2",
                             "\xef\xbc\x91"
                             "e2"}) {
        // A refusal is an empty optional, from characters and from bytes alike, whereas dividing
        // by zero throws.
        EXPECT_FALSE(Decimal::parse(QString::fromUtf8(text))) << text;
        EXPECT_FALSE(Decimal::parse(std::string_view(text))) << text;
    }
    EXPECT_THROW(1_d / 0, std::domain_error);
}

TEST(Decimal, ReadsSignsDecimalsAndExponents) {
    const std::vector<std::pair<const char*, Decimal>> cases{
        {"1e5", 100000_d},     {"1E2", 100_d},     {"1.5e1", 15_d},
        {"-1.5E-2", -0.015_d}, {"+2e+3", 2000_d},  {".5e1", 5_d},
        {"5.e2", 500_d},       {" 3e0 ", 3_d},     {"-0e7", 0_d},
        {"12", 12_d},          {"-7.25", -7.25_d}, {"+.5", 0.5_d},
        {"007", 7_d},          {"1e-3", 0.001_d},  {"123456789012345678901234.5", 123456789012345678901234.5_d}};
    for (const auto& [text, number] : cases) {
        // An empty optional never equals a number, so a refused text fails here without being
        // dereferenced.
        EXPECT_EQ(Decimal::parse(QString(text)), number) << text;
        EXPECT_EQ(Decimal::parse(std::string_view(text)), number) << text;
    }
}

TEST(Decimal, SharesAddUpToTheAmountWithTheRestOnTheLast) {
    using Shares = std::vector<Decimal>;
    // Each share but the last is rounded on its own: 33.33 twice, leaving 100 - 66.66 = 33.34.
    EXPECT_EQ(sharesOf(100, {1, 1, 1}, 3), (Shares{33.33_d, 33.33_d, 33.34_d}));
    EXPECT_EQ(sharesOf(100, {3, 7}, 10), (Shares{30, 70}));
    // 0.025 rounds up to 0.03, so the last share is the smaller one.
    EXPECT_EQ(sharesOf(0.05_d, {1, 1}, 2), (Shares{0.03_d, 0.02_d}));
    // Weights short of the divisor leave the last the larger rest; weights beyond it can leave it below zero.
    EXPECT_EQ(sharesOf(100, {2, 3}, 10), (Shares{20, 80}));
    // The last weight does not set its share: 1 of 10 would be 10, but 80 + 40 already exceed the
    // amount by 20.
    EXPECT_EQ(sharesOf(100, {8, 4, 1}, 10), (Shares{80, 40, -20}));
    EXPECT_TRUE(sharesOf(100, {}, 10).empty());
}

TEST(Pictures, PlaceDigitsSignsAndSeparators) {
    // The picture's length is the width of the result, filled with blanks on the left. 999999.995
    // rounds to 1000000.00, a digit too many, so stars fill all ten places; -999 overflows "999"
    // because the sign needs a place too.
    const std::vector<std::tuple<Decimal, const char*, const char*>> cases{
        {1234.5_d, "999,999.99", "  1,234.50"},
        {12.345_d, "999,999.99", "     12.35"},
        {-123_d, "999,999.99", "   -123.00"},
        {12345678.9_d, "99999,999.99", "12345,678.90"},
        {999999.995_d, "999,999.99", "**********"},
        {-999_d, "999", "***"},
        {0.5_d, ".99", ".50"},
        {0_d, "9,999", "    0"}};
    for (const auto& [number, picture, expected] : cases)
        EXPECT_EQ(pictured(number, picture), expected);
    // Decimals give way before digits do: 12345.67 needs eight places, so in seven it is rounded
    // to one decimal. 123456 cannot fit in five even without decimals and becomes stars.
    EXPECT_EQ(fixedWidth(12345.67_d, 7, 2), "12345.7");
    EXPECT_EQ(fixedWidth(123456, 5, 2), "*****");
    EXPECT_EQ(amountText(-123456.5_d), "-123,456.50");
}

TEST(Pictures, ATypedNumberTakesCommasOnlyBetweenThousands) {
    // An empty expected value means refusal. Commas may be left out altogether, but one that is
    // present must have exactly three digits after it, up to the next comma, the point or the end;
    // after the point none is accepted.
    for (const auto& [text, expected] :
         std::vector<std::pair<const char*, std::optional<Decimal>>>{{"1,234,567.5", 1234567.5_d},
                                                                     {"-1,000", -1000_d},
                                                                     {"1234.5", 1234.5_d},
                                                                     {" 12 ", 12_d},
                                                                     {".5", 0.5_d},
                                                                     {"1,5", {}},
                                                                     {"15,", {}},
                                                                     {",15", {}},
                                                                     {"1,,000", {}},
                                                                     {"1,0000", {}},
                                                                     {"1.000,5", {}},
                                                                     {"12,34.5", {}}})
        EXPECT_EQ(parseAmount(text), expected) << text;
}

} // namespace
} // namespace nivar
