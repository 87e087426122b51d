#pragma once

#include "core/lookup.h"
#include "output/layout.h"

namespace nivar {

Lookup supplierTypeLookup();
/// The listing of every supplier type, in code order; tells when there is none.
void printSupplierTypes(Session& session);
/// Refuses the deletion of a type that a supplier has. Runs inside the deletion's transaction, so that a supplier
/// saved meanwhile with the type is seen.
void refuseIfSupplierTypeInUse(Session& session, const QString& ctipoprove);

/// The supplier types' listing, `cpretipprv`.
std::vector<Layout> supplierTypeLayouts();

} // namespace nivar
