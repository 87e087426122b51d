#pragma once

#include "core/lookup.h"
#include "output/layout.h"

namespace nivar {

/// The unit's name; a single blank when there is no such unit or it cannot be read.
QString getunidad(Session& session, const QString& cunimedida);
/// The conversions whose two units exist.
Lookup conversionLookup();
void printConversions(Session& session);

/// The conversions' listing, `inreconvun`.
std::vector<Layout> conversionLayouts();

} // namespace nivar
