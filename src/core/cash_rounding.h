#pragma once

#include "base/decimal.h"

namespace nivar {

/// Rounds an amount to what can be paid in cash. The mode, `inparametr.cdecimales`, goes by its first character:
/// "1" cents, "2" up to 0.05, "3" up to 0.50, "4" units, "5" up to 5, "6" up to 50, "7" nearest 5, "8" down to 5.
/// Any other leaves the amount as it is. A negative amount rounds as its opposite does.
Decimal fun_redondear(const QString& mode, Decimal amount, const QString& installation);

} // namespace nivar
