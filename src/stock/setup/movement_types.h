#pragma once

#include "core/lookup.h"
#include "output/layout.h"

namespace nivar {

Lookup movementTypeLookup();
/// The types of a direction ("E" entry, "S" exit, "I" transfer): description and code.
Table movementTypesOf(Session& session, const QString& ctipoperad);
void refuseIfMovementTypeInUse(Session& session, const QString& ccodmovinv);
void printMovementTypes(Session& session);

/// The movement types' listing, `inretipmov`.
std::vector<Layout> movementTypeLayouts();

} // namespace nivar
