/*
 * Supplies the choice lists of the inventory parameters and makes sure that their table has a row.
 */
#include "stock/setup/inventory_parameters.h"

#include "core/session_core.h"
#include "stock/setup/movement_types.h"

namespace nivar {

InventoryParameterLists inventoryParameterLists(Session& session) {
    InventoryParameterLists lists{.entries = movementTypesOf(session, "E")};
    // The exits are read only when there are entry types; otherwise that list stays empty, unread.
    if (lists.entries.empty())
        session.user.tell("No existen tipos de movimiento de entrada de inventario definidos");
    else
        lists.exits = movementTypesOf(session, "S");
    lists.entryTypes = session.db.query("select cdesasien, ctipasient from cotipasien order by cdesasien");
    if (lists.entryTypes.empty())
        session.user.tell("No están definidos los tipos de asiento que utilizará el sistema");
    return lists;
}

void ensureInventoryParameters(Session& session) {
    // The condition makes repeated calls harmless: with a row present, the select yields nothing
    // to insert.
    session.db.run("insert into inparametr (nconsrequi) select 1 where not exists (select 1 from inparametr)");
}

} // namespace nivar
