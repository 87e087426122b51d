#pragma once

#include "core/lookup.h"

namespace nivar {

Lookup movementTypeLookup();
/// The types of a direction ("E" entry, "S" exit, "I" transfer): description and code.
Table movementTypesOf(Session& session, const QString& ctipoperad);
void refuseIfMovementTypeInUse(Session& session, const QString& ccodmovinv);
void printMovementTypes(Session& session);

} // namespace nivar
