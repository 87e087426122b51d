#pragma once

#include "base/decimal.h"

namespace nivar {

/// The amount in words, as on a cheque, after one blank: " UN MIL CIEN CON 50/100", " DOS EXACTOS".
/// Zero or less gives "CERO CON 00/100"; from a million millions on, the whole part stays in digits.
QString fnccar_curtolet(Decimal amount, const QString& installation);

} // namespace nivar
