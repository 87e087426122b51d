#pragma once

#include "db/connection.h"

namespace nivar {

class Session;

/// What the payables parameters choose from: the entry types, and the default destinations of purchased goods
/// (the warehouses, then expenses, assets and none).
struct PayablesParameterLists {
    Table entryTypes;
    Table destinations;
};

/// Reads the lists; tells, once for each list that needs it, that there are no entry types.
PayablesParameterLists payablesParameterLists(Session& session);
/// Creates the one row of `cpparametr`, with the table's defaults, when there is none.
void ensurePayablesParameters(Session& session);

/// Whether the database has the two switches of the purchase lines of the newer releases.
bool hasPurchaseLineSwitches(Session& session);

} // namespace nivar
