/*
 * Tables of worked examples fix how fun_redondear rounds an amount under each mode and
 * installation, and how fnccar_curtolet writes an amount in Spanish words. Both tests parse their
 * amounts from decimal text through number, so inputs such as 4.235 never pass through a binary
 * fraction. A failing rounding example names its mode and its text, so the row can be found at
 * once.
 */
#include "core/amount_in_words.h"
#include "core/cash_rounding.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace nivar {
namespace {

Decimal number(const QString& text) {
    return Decimal::parse(text).value();
}

TEST(CashRounding, EachModeTakesItsOwnSteps) {
    // An example reads "amount>expected" and a single space parts it from the next; a doubled
    // space would yield an empty example. In mode 7, 422.99 falls to 420, 423 to 426.99 give 425,
    // and 427 gives 430.
    const struct {
        const char* mode;
        const char* installation;
        QString cases;
    } modes[]{
        {"1", "", "4.234>4.23 4.235>4.24"},
        {"2", "", "4.20>4.20 4.21>4.25 4.23>4.25 4.25>4.30 4.29>4.30 4.99>5 4.204>4.30 4.245>4.25 -4.23>-4.25"},
        {"2", "0443", "4.21>4.25 4.25>4.25 4.26>4.30 1.10>1.10"},
        {"3", "", "4.04>4 4.05>4.5 4.23>4.5 4.44>4.5 4.45>5 4.50>5 4.96>5"},
        {"3", "0008", "4.009>4 4.01>4.5 4.50>4.5 4.51>5"},
        {"4x", "", "4.49>4 4.50>5"},
        {"5", "", "20.49>20 20.50>25 23.86>25 25>25 25.40>25 25.60>30 27.42>30"},
        {"6", "", "0>0 1>50 142>150 150>150 200.50>250"},
        {"7", "", "422.99>420 422.999>425 423>425 426.99>425 427>430 97>100 7.50>10 2.50>0"},
        {"8", "", "423.85>420 425>425 27.42>25 999.99>995 4.99>0"},
        {"9", "", "4.234>4.234"},
        {"", "", "4.234>4.234"},
    };
    for (const auto& [mode, installation, cases] : modes) {
        for (const QString& example : cases.split(' ')) {
            EXPECT_EQ(fun_redondear(mode, number(example.section('>', 0, 0)), installation),
                      number(example.section('>', 1)))
                << "mode " << mode << ": " << example.toStdString();
        }
    }
}

TEST(AmountInWords, ReadsAsOnACheque) {
    // The spacing and spelling are part of the expectation: zero and negative amounts have no
    // leading space, the others do. Cents are rounded before wording, so 99.995 reads as CIEN. An
    // amount of 1000000000005 stays in digits.
    const std::pair<const char*, QString> cases[]{
        {"0", "CERO CON 00/100"},
        {"-3", "CERO CON 00/100"},
        {"0.5", " CON 50/100"},
        {"1.004", " UNO EXACTOS"},
        {"1.05", " UNO CON 05/100"},
        {"15", " QUINCE EXACTOS"},
        {"16", " Y DIECISEIS EXACTOS"},
        {"31", " TREINTA Y UNO EXACTOS"},
        {"99.995", " CIEN EXACTOS"},
        {"121", " CIENTO Y VEINTIUNO EXACTOS"},
        {"1100", " UN MIL CIEN EXACTOS"},
        {"21000", " VEINTIUN MIL EXACTOS"},
        {"27000", " VEINTESIETE MIL EXACTOS"},
        {"101000", " CIENTO UN MIL EXACTOS"},
        {"1500000", " UN MILLON QUINIENTOS MIL EXACTOS"},
        {"31000000", " TREINTA Y UN MILLONES EXACTOS"},
        {"101000000", " CIENTO UN MILLON EXACTOS"},
        {"1234567890.12", " UN MIL MILLONES DOSCIENTOS TREINTA Y CUATRO MILLONES QUINIENTOS SESENTA Y SIETE MIL "
                          "OCHOCIENTOS NOVENTA CON 12/100"},
        {"200000000000", " DOSCIENTOS MIL MILLONES EXACTOS"},
        {"1000000000005", " 1000000000005 EXACTOS"},
    };
    for (const auto& [amount, words] : cases)
        EXPECT_EQ(fnccar_curtolet(number(amount), "0001"), words);
    // For installation 0450 the expected words have no Y after CIENTO, unlike the 121 of the
    // table.
    EXPECT_EQ(fnccar_curtolet(116, "0450"), " CIENTO DIECISEIS EXACTOS");
}

} // namespace
} // namespace nivar
