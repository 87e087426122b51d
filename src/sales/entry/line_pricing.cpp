/*
 * Recomputes the money side of one entered line and writes the results back into the same fields
 * it read. The discount comes from one of three sources: the sale's general percentage, the line's
 * own fields, or nothing when the customer's discounts do not count. Since results land in the
 * inputs, a later call starts from what the earlier one left.
 */
#include "sales/entry/line_pricing.h"
#include "sales/sales_quirks.h"

#include "core/session_core.h"
#include "sales/line_amounts.h"

namespace nivar {
namespace {

/// Whether the discounts of the fields count for this customer.
bool discountsCount(const SalesRegister& till, const SaleTerms& terms) {
    // Unless prp_validadescuento is set, discounts count for anyone; with it, the customer must be
    // an associate or the sale must apply discounts.
    return !till.prp_validadescuento || terms.isAssociate || terms.applyDiscount;
}

} // namespace

bool discountEditable(const SalesRegister& till) {
    return till.cpermidesc && !till.descuentogeneral;
}

void computeLineAmounts(Session& session, const SalesRegister& till, const SaleTerms& terms, LineEntry& line,
                        DiscountGiven given) {
    const bool counts = discountsCount(till, terms);
    const bool exempt = terms.exemptSale;
    LineTerms figures{.quantity = line.ncantidad,
                      .price = line.npreciouni,
                      .discountPercent = till.descuentogeneral ? terms.nporcedesc
                                         : counts              ? line.ndescuento
                                                               : 0,
                      .taxPercent = exempt ? Decimal() : line.nimpuestos};
    // A typed amount is passed on only without a general discount, which would otherwise compete
    // with it.
    if (given == DiscountGiven::Amount && !till.descuentogeneral)
        figures.discountAmount = counts ? line.nmontodes : Decimal();
    const bool creditRounding = session.fnc_eselcliente(roundsCreditCustomers) && terms.creditCustomer;
    const LineAmounts amounts = total_linea(figures, {.mode = creditRounding ? QString("1") : till.credondeo,
                                                      .installation = session.installation(),
                                                      .ofPrice = till.bredondeapreciounitario});

    if (counts) {
        // A result of 0 leaves what the field holds; the fields set themselves to 0 before when that is meant.
        if (amounts.discountPercent > 0)
            line.ndescuento = amounts.discountPercent;
        if (amounts.discount > 0)
            line.nmontodes = amounts.discount;
    } else {
        line.ndescuento = 0;
        line.nmontodes = 0;
    }
    if (exempt)
        line.nimpuestos = 0;
    line.nmtoimpues = amounts.tax;
    // This total reads the discount and tax stored just above, so it has to come last: 2 x 100 -
    // 10 + 24.70 gives 214.70.
    line.npreciotot = session.fnc_eselcliente(totalsFromFields)
                          ? line.ncantidad * line.npreciouni - line.nmontodes + line.nmtoimpues
                          : amounts.total;
}

} // namespace nivar
