#pragma once

#include "db/connection.h"

namespace nivar {

class Session;

/// What the inventory parameters choose from: description and code.
struct InventoryParameterLists {
    Table entries;
    Table exits;
    Table entryTypes;
};

/// Warns of the lists that are empty.
InventoryParameterLists inventoryParameterLists(Session& session);
/// Creates the one row, with the table's defaults, when there is none.
void ensureInventoryParameters(Session& session);

} // namespace nivar
