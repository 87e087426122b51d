#pragma once

#include "sales/entry/line_entry.h"
#include "sales/entry/sale_terms.h"
#include "sales/sales_register.h"

namespace nivar {

/// Which of the two discount fields the cashier gave.
enum class DiscountGiven { Percent, Amount };

/// `total_linea` of the form: recomputes the line's discount, tax and total from its fields by the line arithmetic.
void computeLineAmounts(Session& session, const SalesRegister& till, const SaleTerms& terms, LineEntry& line,
                        DiscountGiven given = DiscountGiven::Percent);

/// Whether the register lets the cashier type a line's discount.
bool discountEditable(const SalesRegister& till);

} // namespace nivar
