#pragma once

#include "core/installations.h"

/// The quirks that the product form and the price lists share.
namespace nivar {

/// Installations whose list prices are typed, not computed from the profit.
NIVAR_QUIRK(typesPrices, "0008");
/// Installations that limit how many sales of a product an associate has in a month: the product keeps the limit
/// and an invoice line checks the associate's sales against it.
NIVAR_QUIRK(limitsMonthlySales, "0232");

} // namespace nivar
