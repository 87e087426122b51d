#pragma once

#include "base/decimal.h"

namespace nivar {

/// What a line's amounts follow from.
struct LineTerms {
    Decimal quantity;
    Decimal price;
    Decimal discountPercent;
    /// When given, the discount is this amount and the percentage follows from it.
    std::optional<Decimal> discountAmount;
    Decimal taxPercent;
};

struct LineRounding {
    /// A mode of `fun_redondear`; empty for no cash rounding.
    QString mode;
    QString installation;
    /// The mode rounds the unit price, and then not the total.
    bool ofPrice = false;
    /// The total is left as it adds up in any case.
    bool exactTotal = false;
    /// The decimals of a percentage that follows from an amount.
    int percentDecimals = 4;
};

struct LineAmounts {
    /// The unit price that the amounts follow from.
    Decimal price;
    Decimal discountPercent;
    Decimal discount;
    Decimal tax;
    Decimal total;
};

/// The arithmetic of a sale's line: discount and tax to two decimals, and the total as it can be paid.
LineAmounts total_linea(const LineTerms& terms, const LineRounding& rounding);
/// The percentage that a discount is of a gross amount; 0 of nothing.
Decimal discountPercentOf(Decimal discount, Decimal gross, int decimals = 4);

} // namespace nivar
