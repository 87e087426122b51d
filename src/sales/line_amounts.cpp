/*
 * Works out a line's price, discount, tax and total in that order, as each feeds the next.
 */
#include "sales/line_amounts.h"

#include "core/cash_rounding.h"

namespace nivar {

Decimal discountPercentOf(Decimal discount, Decimal gross, int decimals) {
    return gross.isZero() ? Decimal() : (discount * 100 / gross).rounded(decimals);
}

LineAmounts total_linea(const LineTerms& terms, const LineRounding& rounding) {
    const auto inCash = [&](Decimal amount) { return fun_redondear(rounding.mode, amount, rounding.installation); };

    // The price is rounded before anything is multiplied by it, so gross, discount and tax agree
    // with the price returned.
    LineAmounts amounts{.price = rounding.ofPrice ? inCash(terms.price) : terms.price};
    const Decimal gross = terms.quantity * amounts.price;
    amounts.discount = terms.discountAmount.value_or(gross * terms.discountPercent / 100).rounded(2);
    amounts.discountPercent = terms.discountAmount
                                  ? discountPercentOf(amounts.discount, gross, rounding.percentDecimals)
                                  : terms.discountPercent;
    // Tax falls on the discounted amount: 3 units at 10, less 10%, taxed at 13%, give 27, 3.51 and
    // 30.51.
    amounts.tax = ((gross - amounts.discount) * terms.taxPercent / 100).rounded(2);
    const Decimal total = gross - amounts.discount + amounts.tax;
    amounts.total = (rounding.ofPrice || rounding.exactTotal ? total : inCash(total)).rounded(2);
    return amounts;
}

} // namespace nivar
