#pragma once

#include "core/lookup.h"
#include "output/layout.h"

namespace nivar {

Lookup priceListLookup();
void printPriceLists(Session& session);
/// Refuses the deletion of a price list that an invoice of the open period names.
void refuseIfPriceListInUse(Session& session, const QString& ccodtipcli);

/// The price lists' listing, `inretipcli`.
std::vector<Layout> priceListLayouts();

} // namespace nivar
