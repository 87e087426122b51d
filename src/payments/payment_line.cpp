/*
 * Sums a sale's payments and finds its last credit by searching from the end.
 */
#include "payments/payment_line.h"

namespace nivar {

PaidTotals calcular_totalpagado(const PaymentLines& lines) {
    PaidTotals totals;
    for (const PaymentLine& line : lines) {
        totals.received += line.nmontoreci;
        totals.applied += line.nmontoapli;
        totals.charges += line.nmtocargos;
    }
    return totals;
}

const PaymentLine* lastCredit(const PaymentLines& lines) {
    const auto found = std::find_if(lines.rbegin(), lines.rend(), std::mem_fn(&PaymentLine::isCredit));
    // The pointer leads into the caller's vector, so it lasts only until that vector changes.
    return found == lines.rend() ? nullptr : &*found;
}

} // namespace nivar
