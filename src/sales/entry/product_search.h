#pragma once

#include "core/lookup.h"

namespace nivar {

/// The product search of the invoicing form (F4): sellable products, with their stock where the parameters show it,
/// narrowed to the preferred warehouse ("0000" for none) as each installation has it.
Lookup productLookup(Session& session, const QString& ccodigocaj, const QString& preferredWarehouse);

} // namespace nivar
