/*
 * Takes one charge at a time: its kind picks a weight for each line and a divisor, `sharesOf`
 * turns them into shares, and these add up in one running part per line. An "M" charge of 10.00
 * over three lines weighs 1, 1, 1 over 3 and gives 3.33, 3.33 and 3.34.
 */
#include "purchasing/documents/charge_spread.h"

#include "base/refusal.h"

namespace nivar {

std::vector<Decimal> spreadCharges(const std::vector<SpreadLine>& lines, const std::vector<SpreadCharge>& charges) {
    std::vector<Decimal> parts(lines.size());
    Decimal quantities, values;
    for (const SpreadLine& line : lines) {
        quantities += line.quantity;
        values += line.value;
    }
    for (const SpreadCharge& charge : charges) {
        // Skipped before the check below, so an expense passes even on a document without lines.
        if (charge.kind == "G")
            continue;
        std::vector<Decimal> weights;
        Decimal divisor;
        for (const SpreadLine& line : lines)
            weights.push_back(charge.kind == "C" ? line.quantity : charge.kind == "P" ? line.value : Decimal(1));
        divisor = charge.kind == "C" ? quantities : charge.kind == "P" ? values : Decimal(qint64(lines.size()));
        // A kind that is none of the four is refused here too.
        refuseIf(lines.empty() || divisor.isZero() || (charge.kind != "C" && charge.kind != "P" && charge.kind != "M"),
                 stop("No es posible distribuir el cargo " + charge.code.trimmed()));
        const std::vector<Decimal> shares = sharesOf(charge.amount, weights, divisor);
        for (size_t index = 0; index < parts.size(); ++index)
            parts[index] += shares[index];
    }
    return parts;
}

} // namespace nivar
