/*
 * Supplies the payables parameters with their choice lists, makes sure their table has a row, and
 * checks for two optional columns.
 */
#include "purchasing/setup/payables_parameters.h"
#include "core/session_core.h"

namespace nivar {
namespace {

// An empty table is still returned after the message, so callers go on with an empty list.
Table entryTypes(Session& session) {
    Table types = session.db.query("select cdesasien, ctipasient from cotipasien order by cdesasien");
    if (types.empty())
        session.user.tell("No están definidos los tipos de asiento que utilizará el sistema");
    return types;
}

} // namespace

PayablesParameterLists payablesParameterLists(Session& session) {
    PayablesParameterLists lists{.entryTypes = entryTypes(session)};
    // The list of supplier payments says so too.
    entryTypes(session);
    lists.destinations = session.db.query("select cdesbodega, ccodbodega from inbodegas order by ccodbodega");
    // The fixed destinations are added only when there are warehouses: two warehouses give five
    // rows, none gives an empty list.
    if (!lists.destinations.empty()) {
        // Each pair is caption then code, the column order of the query above.
        for (const auto& [caption, code] :
             {std::pair{"ENVIAR A GASTOS", "GAST"}, std::pair{"REGISTRAR ACTIVO", "ACTI"}, std::pair{"NO APLICA", ""}})
            lists.destinations.add({Value(QString(caption)), Value(QString(code))});
    }
    return lists;
}

void ensurePayablesParameters(Session& session) {
    // Repeated calls are harmless: once a row exists, the select yields nothing to insert.
    session.db.run("insert into cpparametr (nconsorden) select 1 where not exists (select 1 from cpparametr)");
}

bool hasPurchaseLineSwitches(Session& session) {
    return session.catalogue.fnc_existecampostabla("cpparametr", {"cordendigi", "cbuscamodi"});
}

} // namespace nivar
