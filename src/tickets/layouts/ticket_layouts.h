#pragma once

#include "output/layout.h"

namespace nivar {

/// The layouts of bus tickets, for the application's registry.
std::vector<Layout> ticketLayouts();

} // namespace nivar
