#pragma once

#include "base/decimal.h"

/// The arithmetic of one line of a supplier's purchase document, without the database: quantity, unit price,
/// discount as a percentage and as an amount, net total, tax and the price with tax. Amounts round to cents, halves
/// away from zero; the unit price, a percentage derived from an amount and the price with tax typed stay unrounded.
namespace nivar {

/// The fields of a line. Only the stored ones reach `cpdetadocu`.
struct PurchaseLineAmounts {
    /// `ncantidad`, `npreciouni`, `ndescuento`.
    Decimal q, p, d;
    /// `nmontodesc`, `npreciotot` (after discount, before tax), `nmtoimpues`.
    Decimal D, N, T;
    /// The tax percentage and the price with tax, shown only.
    Decimal t, P;
};

/// What the document and the installation decide for the arithmetic.
struct LineAmountRules {
    /// The purchase is exempt (`comprarsinimpuestos`), not at the installation that always taxes.
    bool exempt = false;
    /// The tax is computed on the amount before the discount (`cpparametr.ccalivsdes`).
    bool taxBeforeDiscount = false;
    /// The percentage of the supplier's tax type, where the installation takes it from there.
    std::optional<Decimal> supplierTaxType;
    /// The "Calcular Impuesto de Ventas" box is shown and unticked.
    bool taxBoxUnticked = false;
    /// Installations whose percentage from a typed discount stays unrounded.
    bool unroundedDiscountPercentage = false;
    /// The installation whose net from a typed discount is the gross less the amount.
    bool netLessDiscountAmount = false;
};

/// `calcula_precios`: the discount from its percentage, the tax percentage in force, the price with tax, the net
/// and the tax amount.
void calcula_precios(PurchaseLineAmounts& line, const LineAmountRules& rules);

/// The tax amount of a net and its discount at the line's percentage, rounded to cents.
Decimal lineTax(const PurchaseLineAmounts& line, const LineAmountRules& rules);

/// A typed discount amount: the percentage derived from it, the net and the tax; no full recompute, so the amount
/// stands until the next one.
void discountAmountTyped(PurchaseLineAmounts& line, const LineAmountRules& rules);

/// A typed tax percentage: the net again; the tax follows at the next recompute.
void taxPercentageTyped(PurchaseLineAmounts& line);

/// A typed price with tax: the unit price derived from it, then the recompute.
void priceWithTaxTyped(PurchaseLineAmounts& line, const LineAmountRules& rules);

/// The installation that prices from a typed net: the unit price derived from it, then the recompute.
void netTyped(PurchaseLineAmounts& line, const LineAmountRules& rules);

/// A confirmed quantity: refused values become 1 (or 0 on a document received from an order), with the warning
/// that the caller shows; nothing when it stands.
std::optional<QString> checkQuantity(PurchaseLineAmounts& line, bool fromOrder);
/// A confirmed discount percentage: one below 0 or of 100 and more becomes 0, with the warning.
std::optional<QString> checkDiscount(PurchaseLineAmounts& line);

} // namespace nivar
