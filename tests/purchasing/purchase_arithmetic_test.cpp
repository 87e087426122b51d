/*
 * Checks the arithmetic of a purchase without a database: how a line's amounts follow from one
 * another, and how charges are shared among lines. The line routines change the line they are
 * given, in place, and a typed amount recomputes some of the others while the rest wait for the
 * next calcula_precios. The spreading routine returns one share per line, and throws a Refusal
 * when a charge has nothing to be shared over.
 */
#include "purchasing/documents/charge_spread.h"
#include "purchasing/documents/line_amounts.h"

#include "base/refusal.h"

#include <gmock/gmock.h>

namespace nivar {
namespace {

using testing::ElementsAre;

// Puts eight fields into one string in a fixed order, so that a single comparison also catches an
// amount that should not have moved.
QString shown(const PurchaseLineAmounts& line) {
    return QStringList{line.q.toString(),  line.p.toString(),  line.d.toString(), line.D.toString(2),
                       line.N.toString(2), line.T.toString(2), line.t.toString(), line.P.toString(2)}
        .join("|");
}

PurchaseLineAmounts line(Decimal q, Decimal p, Decimal d, Decimal t) {
    return {.q = q, .p = p, .d = d, .t = t};
}

TEST(PurchaseLineAmounts, TheRecomputeRoundsEachAmountAsTheLineDoes) {
    struct Case {
        PurchaseLineAmounts line;
        LineAmountRules rules;
        QString expected;
    };
    // The first two cases differ in what the 13 % is taken of: 2 × 50 less 10 % is 90, which gives
    // 11.70, while taxBeforeDiscount takes it of the 100 and gives 13.00. In the last, 3 × 0.335 =
    // 1.005 rounds to 1.01; rounding the price to 0.34 first would give 1.02.
    const std::vector<Case> cases{
        {line(2, 50, 10, 13), {}, "2|50|10|10.00|90.00|11.70|13|56.50"},
        {line(2, 50, 10, 13), {.taxBeforeDiscount = true}, "2|50|10|10.00|90.00|13.00|13|56.50"},
        // An exempt purchase carries no tax, unless the supplier's tax type gives one.
        {line(1, 100, 0, 13), {.exempt = true}, "1|100|0|0.00|100.00|0.00|0|100.00"},
        {line(1, 100, 0, 4), {.exempt = true, .supplierTaxType = 13}, "1|100|0|0.00|100.00|13.00|13|113.00"},
        {line(1, 100, 0, 13), {.taxBoxUnticked = true}, "1|100|0|0.00|100.00|0.00|0|100.00"},
        // The net is the unrounded gross less the discount.
        {line(3, 0.335_d, 0, 0), {}, "3|0.335|0|0.00|1.01|0.00|0|0.34"},
    };
    // A copy, because the recompute changes the line and the cases are const.
    for (Case c : cases) {
        calcula_precios(c.line, c.rules);
        EXPECT_EQ(shown(c.line), c.expected);
    }
}

// The 250 typed on 1,000.07 is taken as 25 %, and the net comes from that percentage: 750.0525, so
// 750.05. The next recompute replaces the typed 250 with 25 % of 1,000.07, which is 250.02.
TEST(PurchaseLineAmounts, ATypedDiscountAmountStandsUntilTheNextRecompute) {
    PurchaseLineAmounts typed = line(1, 1000.07_d, 0, 0);
    typed.D = 250;
    discountAmountTyped(typed, {});
    EXPECT_EQ(shown(typed), "1|1000.07|25|250.00|750.05|0.00|0|0.00");
    calcula_precios(typed, {});
    EXPECT_EQ(typed.D.toString(2), "250.02");
    EXPECT_EQ(typed.N.toString(2), "750.05");

    // With netLessDiscountAmount the net is 1,000.07 - 250 = 750.07, with no percentage in
    // between.
    PurchaseLineAmounts gross = line(1, 1000.07_d, 0, 0);
    gross.D = 250;
    discountAmountTyped(gross, {.netLessDiscountAmount = true});
    EXPECT_EQ(gross.N.toString(2), "750.07");
}

TEST(PurchaseLineAmounts, PricesFollowATypedPriceWithTaxOrNet) {
    PurchaseLineAmounts withTax = line(1, 0, 0, 13);
    withTax.P = 113;
    priceWithTaxTyped(withTax, {});
    EXPECT_EQ(shown(withTax), "1|100|0|0.00|100.00|13.00|13|113.00");

    PurchaseLineAmounts net = line(3, 0, 0, 0);
    net.N = 100;
    netTyped(net, {});
    // The price keeps more than two decimals so that the net survives: 3 × 33.33 would give back
    // 99.99.
    EXPECT_EQ(net.p.rounded(5).toString(), "33.33333");
    EXPECT_EQ(net.N.toString(2), "100.00");

    // A typed percentage moves the net; the tax waits for the next recompute.
    PurchaseLineAmounts percentage = line(1, 100, 0, 13);
    calcula_precios(percentage, {});
    percentage.t = 4;
    taxPercentageTyped(percentage);
    EXPECT_EQ(percentage.T.toString(2), "13.00");
}

// Both checks return the message and also replace the refused value. A quantity of 0 becomes 1
// where zero is not allowed, a negative one becomes 0 where it is, and a discount of 100 becomes
// 0.
TEST(PurchaseLineAmounts, RefusedQuantitiesAndDiscountsBecomeSafeValues) {
    PurchaseLineAmounts zero = line(0, 1, 0, 0);
    EXPECT_EQ(checkQuantity(zero, false), "La cantidad solicitada debe ser mayor a cero");
    EXPECT_EQ(zero.q, 1);
    zero.q = 0;
    EXPECT_EQ(checkQuantity(zero, true), std::nullopt);
    zero.q = -1;
    EXPECT_EQ(checkQuantity(zero, true), "La cantidad solicitada debe ser mayor o igual a cero");
    EXPECT_EQ(zero.q, 0);

    PurchaseLineAmounts discount = line(1, 1, 100, 0);
    EXPECT_EQ(checkDiscount(discount), "El descuento debe ser mayor a cero y menor a 100");
    EXPECT_EQ(discount.d, 0);
    discount.d = 99.99_d;
    EXPECT_EQ(checkDiscount(discount), std::nullopt);
}

// Kind M shares equally, C by the first number of a line and P by the second. In the mixed case, 8
// by C over 1 and 3 gives 2 and 6, and 2 by M gives 1 and 1, hence 3 and 7.
TEST(ChargeSpread, EachKindSharesItsChargeWithTheLastLineTakingTheRest) {
    const std::vector<SpreadLine> three{{1, 10}, {1, 10}, {1, 10}};
    EXPECT_THAT(spreadCharges(three, {{.code = "0001", .kind = "M", .amount = 100}}),
                ElementsAre(33.33_d, 33.33_d, 33.34_d));
    EXPECT_THAT(spreadCharges({{1, 0}, {2, 0}}, {{.code = "0001", .kind = "C", .amount = 10}}),
                ElementsAre(3.33_d, 6.67_d));
    EXPECT_THAT(spreadCharges({{1, 50}, {1, 150}}, {{.code = "0001", .kind = "P", .amount = 20}}), ElementsAre(5, 15));
    // An expense charge reaches no line; charges add up per line.
    EXPECT_THAT(spreadCharges({{1, 50}, {3, 150}}, {{.code = "0001", .kind = "G", .amount = 99},
                                                    {.code = "0002", .kind = "C", .amount = 8},
                                                    {.code = "0003", .kind = "M", .amount = 2}}),
                ElementsAre(3, 7));
    EXPECT_THAT(spreadCharges({{5, 7}}, {{.code = "0001", .kind = "P", .amount = 12.34_d}}), ElementsAre(12.34_d));
}

TEST(ChargeSpread, AChargeWithNothingToShareOverIsRefused) {
    // Returns the refusal's text, or an empty string if nothing was refused. The code is passed
    // with a trailing blank that the message must not show.
    const auto refusal = [](const std::vector<SpreadLine>& lines, const QString& kind) {
        try {
            spreadCharges(lines, {{.code = "0004 ", .kind = kind, .amount = 10}});
        } catch (const Refusal& refusal) {
            return refusal.message.text;
        }
        return QString();
    };
    EXPECT_EQ(refusal({}, "M"), "No es posible distribuir el cargo 0004");
    EXPECT_EQ(refusal({{0, 10}}, "C"), "No es posible distribuir el cargo 0004");
    EXPECT_EQ(refusal({{1, 0}}, "P"), "No es posible distribuir el cargo 0004");
    // An expense charge is not shared among lines, so having no lines does not stop it.
    EXPECT_EQ(refusal({}, "G"), QString());
}

} // namespace
} // namespace nivar
