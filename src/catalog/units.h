#pragma once

#include "core/lookup.h"
#include "output/layout.h"

namespace nivar {

/// Whether the installation is connected to the tax authority, whose codes the catalogue then carries.
bool connectedToTaxAuthority(Session& session);
/// The tax authority's units: name and code.
Table taxAuthorityUnits(Session& session);

Lookup unitLookup();
void printUnits(Session& session);
/// Refuses the deletion of a unit that a product, a stock row or a movement uses.
void refuseIfUnitInUse(Session& session, const QString& cunimedida);

/// The units' listing, `inreunidad`.
std::vector<Layout> unitLayouts();

} // namespace nivar
