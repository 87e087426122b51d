/*
 * Provides the search, the printed listing and the deletion check for the price lists in
 * `intipclien`. The name `inretipcli` ties the rows that `printPriceLists` reads to the layout
 * that `priceListLayouts` builds, so the name and the two column names must stay the same on both
 * sides.
 */
#include "catalog/price_lists.h"

#include "core/reports.h"
#include "core/session_core.h"

namespace nivar {

Lookup priceListLookup() {
    return {.title = "Buscar tipos de clientes",
            .source = "intipclien",
            .columns = {{"ccodtipcli", "Código", 120}, {"cnomtipcli", "Descripción de la lista de precios", 350}}};
}

void printPriceLists(Session& session) {
    printListing(session, {"inretipcli", session.db.orSay("{error}").query(
                                             "select ccodtipcli, cnomtipcli from intipclien order by ccodtipcli")});
}

void refuseIfPriceListInUse(Session& session, const QString& ccodtipcli) {
    refuseIf(session.db.has("fadocument", {{"ccodtipcli", ccodtipcli}}),
             "No se puede eliminar el tipo de cliente ya que existen facturas con este tipo asignado");
}

std::vector<Layout> priceListLayouts() {
    return {codesAndNames("inretipcli", "Listas de precios", "ccodtipcli", "cnomtipcli", "Listas")};
}

} // namespace nivar
