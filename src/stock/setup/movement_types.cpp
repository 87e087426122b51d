#include "stock/setup/movement_types.h"

#include "core/reports.h"

namespace nivar {

Lookup movementTypeLookup() {
    return {.title = "Buscar tipo de movimiento",
            .source = "intipmovin",
            .columns = {{"ccodmovinv", "Código del tipo de movimiento", 120},
                        {"cdesmovimi", "Descripción del tipo de movimiento", 350}}};
}

Table movementTypesOf(Session& session, const QString& ctipoperad) {
    return session.db.query(
        "select cdesmovimi, ccodmovinv from intipmovin where ctipoperad = :kind order by cdesmovimi",
        {{"kind", ctipoperad}});
}

void refuseIfMovementTypeInUse(Session& session, const QString& ccodmovinv) {
    refuseIf(session.db.has("inmovinven", {{"ccodmovinv", ccodmovinv}}),
             "No se puede eliminar el código de movimiento de producto ya que existen transacciones relacionadas");
    refuseIf(
        session.db.has("inhmovinve", {{"ccodmovinv", ccodmovinv}}),
        "No se puede eliminar el código de movimiento de producto ya que existen transacciones históricas relacionadas");
}

void printMovementTypes(Session& session) {
    printListing(session,
                 {"inretipmov", session.db.query("select ccodmovinv, cdesmovimi, ctipoperad, ccuentacon, nconmovinv "
                                                 "from intipmovin order by ccodmovinv")});
}

} // namespace nivar
