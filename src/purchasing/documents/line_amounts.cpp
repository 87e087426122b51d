/*
 * Recomputes a line after one of its fields is typed. A typed price with tax or net is first
 * turned into a unit price and then goes through `calcula_precios`, the full recompute; a typed
 * discount amount or tax percentage updates only part of the line. The two checks correct the
 * field in place and return the warning.
 */
#include "purchasing/documents/line_amounts.h"

#include <QString>

namespace nivar {
namespace {

Decimal dec2(Decimal value) {
    return value.rounded(2);
}

const Decimal hundred = Decimal(100);

} // namespace

// With N 90, D 10 and t 13 the tax is 13.00 on the amount before the discount and 11.70 on the
// net.
Decimal lineTax(const PurchaseLineAmounts& line, const LineAmountRules& rules) {
    if (line.t <= Decimal())
        return {};
    const Decimal base = rules.taxBeforeDiscount ? line.N + line.D : line.N;
    return dec2(base * line.t / hundred);
}

void calcula_precios(PurchaseLineAmounts& line, const LineAmountRules& rules) {
    const Decimal gross = dec2(line.p * line.q);
    line.D = dec2(line.d / hundred * gross);
    // The order gives the precedence: a supplier's percentage replaces the zero of an exempt
    // purchase, and an unticked box sets zero over both.
    if (rules.exempt)
        line.t = {};
    if (rules.supplierTaxType)
        line.t = *rules.supplierTaxType;
    if (rules.taxBoxUnticked)
        line.t = {};
    line.P = dec2(line.p * (Decimal(1) + line.t / hundred));
    line.N = dec2(line.p * line.q - line.D);
    line.T = lineTax(line, rules);
}

void discountAmountTyped(PurchaseLineAmounts& line, const LineAmountRules& rules) {
    line.D = dec2(line.D);
    // Without a gross there is nothing to divide by, so the percentage and net stand. A D of 100
    // on a gross of 3000 gives 3.33 rounded: the net is then 2900.10 from the percentage, or
    // 2900.00 from the amount.
    if (line.q > Decimal() && line.p > Decimal()) {
        const Decimal gross = line.q * line.p;
        const Decimal percentage = line.D * hundred / gross;
        line.d = rules.unroundedDiscountPercentage ? percentage : dec2(percentage);
        line.N = rules.netLessDiscountAmount ? dec2(gross - line.D) : dec2(gross - line.d / hundred * gross);
    }
    const Decimal base = rules.taxBeforeDiscount ? line.N + line.D : line.N;
    line.T = dec2(base * line.t / hundred);
}

void taxPercentageTyped(PurchaseLineAmounts& line) {
    const Decimal gross = line.q * line.p;
    line.N = dec2(gross - line.d / hundred * gross);
}

void priceWithTaxTyped(PurchaseLineAmounts& line, const LineAmountRules& rules) {
    // A P of 113 at 13 percent gives a unit price of 100.
    line.p = line.t > Decimal() ? line.P / (Decimal(1) + line.t / hundred) : line.P;
    calcula_precios(line, rules);
}

void netTyped(PurchaseLineAmounts& line, const LineAmountRules& rules) {
    // Guards the division; the line is left as it was.
    if (line.q <= Decimal())
        return;
    line.p = line.N / line.q;
    calcula_precios(line, rules);
}

std::optional<QString> checkQuantity(PurchaseLineAmounts& line, bool fromOrder) {
    if (!fromOrder && line.q <= Decimal()) {
        line.q = Decimal(1);
        return QString("La cantidad solicitada debe ser mayor a cero");
    }
    if (fromOrder && line.q < Decimal()) {
        line.q = {};
        return QString("La cantidad solicitada debe ser mayor o igual a cero");
    }
    return std::nullopt;
}

std::optional<QString> checkDiscount(PurchaseLineAmounts& line) {
    if (line.d < Decimal() || line.d >= hundred) {
        line.d = {};
        return QString("El descuento debe ser mayor a cero y menor a 100");
    }
    return std::nullopt;
}

} // namespace nivar
