#include "core/cash_rounding.h"

#include "core/installations.h"

namespace nivar {
namespace {

/// Installations whose modes "2" and "3" leave an amount that is already on a step.
NIVAR_QUIRK(exactTwentieths, "0443");
NIVAR_QUIRK(exactHalves, "0008");

Decimal upTo(Decimal step, Decimal amount) {
    return (amount / step).ceiling() * step;
}

Decimal downTo(Decimal step, Decimal amount) {
    return (amount / step).floor() * step;
}

/// Up to a multiple of 0.05, with two oddities that prices in use depend on: 4.25 and 4.204 both give 4.30.
Decimal stepUp(Decimal amount) {
    const Decimal tenths = amount.rounded(1);
    const Decimal rest = amount - tenths;
    if (rest <= 0)
        return tenths;
    return tenths + (rest >= 0.01_d ? 0.05_d : 0.10_d);
}

Decimal stepUpToFive(Decimal amount) {
    const Decimal hundreds = (amount / 100).rounded(2);
    const bool onAStep = (hundreds - hundreds.rounded(1)).abs() == 0.05_d;
    return (onAStep ? hundreds : stepUp(hundreds)) * 100;
}

/// By the units digit alone: 0 to 2 go down to the ten, 3 to 6 to its five, 7 to 9 up to the next ten.
Decimal nearFive(Decimal amount) {
    const Decimal ten = downTo(10, amount);
    const Decimal units = amount - ten;
    if (units < 3)
        return ten;
    return ten + (units < 7 ? 5 : 10);
}

} // namespace

Decimal fun_redondear(const QString& mode, Decimal amount, const QString& installation) {
    if (amount < 0)
        return -fun_redondear(mode, -amount, installation);
    switch (mode.left(1).toInt()) {
    case 1:
        return amount.rounded(2);
    case 2:
        return exactTwentieths.installations.contains(installation) ? upTo(0.05_d, amount) : stepUp(amount);
    case 3:
        return exactHalves.installations.contains(installation) ? upTo(0.50_d, amount.truncated(2))
                                                                : stepUp((amount / 10).rounded(2)) * 10;
    case 4:
        return amount.rounded();
    case 5:
        return stepUpToFive(amount);
    case 6:
        return upTo(50, amount);
    case 7:
        return nearFive(amount.rounded(2));
    case 8:
        return downTo(5, amount.rounded(2));
    default:
        return amount;
    }
}

} // namespace nivar
