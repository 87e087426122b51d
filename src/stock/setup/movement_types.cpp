/*
 * Reads the movement types of `intipmovin` for choice lists, a look-up and a printed listing, and
 * guards their deletion. The name `inretipmov` ties the listing together: printMovementTypes hands
 * over its rows under it, and movementTypeLayouts gives out the layout that bears it.
 */
#include "stock/setup/movement_types.h"

#include "core/reports.h"
#include "core/session_core.h"

namespace nivar {
namespace {

using namespace banded;

Layout listing() {
    return {.names = {"inretipmov"},
            .title = "Tipos de movimientos de inventario",
            .columns = {column("ccodmovinv", "Código"), column("cdesmovimi", "Descripción"),
                        column("ctipoperad", "Tipo").centered(), column("ccuentacon", "Cuenta contable"),
                        integer("nconmovinv", "Consecutivo")},
            .footer = {rule(), paragraph("E: entrada    S: salida    I: interbodegas").muted()}};
}
} // namespace

Lookup movementTypeLookup() {
    return {.title = "Buscar tipo de movimiento",
            .source = "intipmovin",
            .columns = {{"ccodmovinv", "Código del tipo de movimiento", 120},
                        {"cdesmovimi", "Descripción del tipo de movimiento", 350}}};
}

// The letter is bound as a parameter. One that no type has gives an empty table, which
// inventoryParameterLists tests for.
Table movementTypesOf(Session& session, const QString& ctipoperad) {
    return session.db.query(
        "select cdesmovimi, ccodmovinv from intipmovin where ctipoperad = :kind order by cdesmovimi",
        {{"kind", ctipoperad}});
}

// A type counts as in use when either the current or the historical transactions hold its code;
// each case has its own message.
void refuseIfMovementTypeInUse(Session& session, const QString& ccodmovinv) {
    refuseIf(session.db.has("inmovinven", {{"ccodmovinv", ccodmovinv}}),
             "No se puede eliminar el código de movimiento de producto ya que existen transacciones relacionadas");
    refuseIf(
        session.db.has("inhmovinve", {{"ccodmovinv", ccodmovinv}}),
        "No se puede eliminar el código de movimiento de producto ya que existen transacciones históricas relacionadas");
}

void printMovementTypes(Session& session) {
    // The query names the five columns that listing() lays out, so a column added there must be
    // read here too.
    printListing(session,
                 {"inretipmov", session.db.query("select ccodmovinv, cdesmovimi, ctipoperad, ccuentacon, nconmovinv "
                                                 "from intipmovin order by ccodmovinv")});
}

std::vector<Layout> movementTypeLayouts() {
    return {listing()};
}

} // namespace nivar
