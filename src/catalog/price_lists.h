#pragma once

#include "core/lookup.h"

namespace nivar {

Lookup priceListLookup();
void printPriceLists(Session& session);
/// Refuses the deletion of a price list that an invoice of the open period names.
void refuseIfPriceListInUse(Session& session, const QString& ccodtipcli);

} // namespace nivar
