#pragma once

#include "base/decimal.h"
#include "core/lookup.h"
#include "output/layout.h"

namespace nivar {

/// The unit's name; a single blank when there is no such unit or it cannot be read.
QString getunidad(Session& session, const QString& cunimedida);
/// How many of the line's unit one of the product's unit holds (a dozen holds 12 pieces), by the conversion from the
/// product's unit to the line's, in that direction only. 1 for the same unit, without a read; 1 too when there is no
/// such conversion, when it holds 0 or less, and when it cannot be read, which the user is told.
Decimal unitFactor(Session& session, const QString& lineUnit, const QString& productUnit);
/// The same for a posting, which stops where the conversion cannot be read: throws the failed statement.
Decimal readUnitFactor(Session& session, const QString& lineUnit, const QString& productUnit);
/// The conversions whose two units exist.
Lookup conversionLookup();
void printConversions(Session& session);

/// The conversions' listing, `inreconvun`.
std::vector<Layout> conversionLayouts();

} // namespace nivar
