/*
 * Reads, prints and describes the units of measure kept in inunidades, and guards their deletion.
 * The functions share no state and work through the session they are given, while the lookup and
 * the layout are plain descriptions that run no query. printUnits and unitLayouts both rely on the
 * name inreunidad and on the columns cunimedida and cnomunidad, so a change to one has to be
 * matched in the other.
 */
#include "catalog/units.h"

#include "core/reports.h"
#include "core/session_core.h"

namespace nivar {

bool connectedToTaxAuthority(Session& session) {
    // The column is looked for first because the select would fail on a database whose faparametr
    // lacks cconecthac; without it the answer is no.
    return session.catalogue.fnc_existecampotabla("faparametr", "cconecthac") &&
           session.db.value("select cconecthac from faparametr").yes();
}

Table taxAuthorityUnits(Session& session) {
    return session.db.orSay({"{error}", Icon::Stop})
        .query("select cnombunime, cunidhacie from inunihacie order by cnombunime");
}

Lookup unitLookup() {
    return {.title = "Buscar unidad de medida",
            .source = "inunidades",
            .columns = {{"cunimedida", "Código de la unidad de medida", 120},
                        {"cnomunidad", "Descripción de la unidad de medida", 350}}};
}

void printUnits(Session& session) {
    printListing(session,
                 {"inreunidad", session.db.query("select cunimedida, cnomunidad from inunidades order by cunimedida")});
}

void refuseIfUnitInUse(Session& session, const QString& cunimedida) {
    // A refusal ends the whole check, so the order of the calls below decides which message
    // appears for a unit used in several tables.
    const auto refuseIfIn = [&](const char* table, const char* message) {
        refuseIf(session.db.has(table, {{"cunimedida", cunimedida}}), message);
    };
    for (const char* table : {"inproducto", "inexistenc"})
        refuseIfIn(table, "No se puede eliminar la unidad de medida ya que existen productos con esta unidad");
    refuseIfIn("inmovinven", "No se puede eliminar la unidad de medida ya que existen transacciones con esta unidad");
    refuseIfIn("inhmovinve",
               "No se puede eliminar la unidad de medida ya que existen transacciones históricas con esta unidad");
}

std::vector<Layout> unitLayouts() {
    return {codesAndNames("inreunidad", "Unidades de medida", "cunimedida", "cnomunidad", "Unidades")};
}

} // namespace nivar
