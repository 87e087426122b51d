/*
 * Serves the upkeep of warehouses: look-ups, the printed listing, the check before a deletion, and
 * the users assigned to each. A row in `fausuxbode` is what makes a user assigned: warehouseUsers
 * reports its presence and assignWarehouseUser inserts or removes it. costCentreLookup settles
 * which cost centres count, and costCentreName takes its source and filter from there.
 */
#include "stock/setup/warehouses.h"

#include "core/reports.h"
#include "core/session_core.h"
#include "db/dialect.h"

namespace nivar {
namespace {

using namespace banded;

Layout listing() {
    return {.names = {"inrebodega"},
            .title = "Bodegas",
            .columns = {column("ccodbodega", "Código"), column("cdesbodega", "Descripción"),
                        column("ccuentacon", "Cuenta del inventario"), column("ccuentagas", "Gastos toma física"),
                        column("ccuentaing", "Ingresos toma física"), column("ccodcentro", "Centro de costo")}};
}
} // namespace

bool func_reformfiscal_invcompraven(Session& session) {
    return session.settings.flag("company/pro_rata_tax");
}

Lookup warehouseLookup() {
    return {.title = "Buscar Bodegas",
            .source = "inbodegas",
            .columns = {{"ccodbodega", "Código de la Bodega", 120}, {"cdesbodega", "Descripción de la Bodega", 350}}};
}

Table warehousePrintFormats(Session& session) {
    return session.db.orSay({"{error}", Icon::Stop})
        .query("select cdetaforma, cconsforma from faencimpre order by cconsforma");
}

void refuseIfWarehouseHasStock(Session& session, const QString& ccodbodega) {
    refuseIf(session.db.has("inexistenc", {{"ccodbodega", ccodbodega}}),
             "No se puede eliminar la bodega de producto ya que posee existencias");
}

void printWarehouses(Session& session) {
    printListing(session, {"inrebodega", session.db.query("select * from inbodegas order by ccodbodega")});
}

Lookup costCentreLookup(CostCentres which) {
    const bool all = which == CostCentres::All;
    // The choice changes the source as well as the filter: All reads the table of centres,
    // OpenToInventory a narrower source where `cmodifinv` must be 'S'.
    return {.title = "Buscar Centros de Costo",
            .source = all ? "cocentcost" : "vr_modulos_ccostoxdepto",
            .columns = {{"ccodcentro", all ? "ID del Centro" : "Centro Costo", 120},
                        {"cdescentro", all ? "Centro de Costos" : "Descripción", 350}},
            .filter = all ? "" : "cmodifinv = 'S'"};
}

QString costCentreName(Session& session, CostCentres which, const QString& ccodcentro) {
    // A blank code is no error: it gives a blank name without a query, not the text for a centre
    // that was not found.
    if (ccodcentro.isEmpty())
        return {};
    const Lookup centres = costCentreLookup(which);
    // Searches under the look-up's own filter, so a code that the look-up would not offer is
    // reported as not found even if the centre exists. A null description gives the same text.
    const Value name = session.db.value("select cdescentro from " + centres.source +
                                        where(centres.filter && equal({{"ccodcentro", ccodcentro}})));
    return name.isNull() ? "No se localizo el Centro de Costo" : name.text();
}

Table warehouseUsers(Session& session, const QString& ccodbodega) {
    // The warehouse is compared in the join, not in the where clause: a user without a row for it
    // still comes back, with `assigned` false. Moved to the where clause, the condition would drop
    // those users. A null `cesungrupo` also leaves a user out, since the comparison is then not
    // true.
    return session.db.query(R"(select u.ccodigousu, u.cnomusuari, b.ccodbodega is not null as assigned
                               from geadminusu u
                               left join fausuxbode b on b.ccodigousu = u.ccodigousu and b.ccodbodega = :warehouse
                               where u.cstatususu = 'A' and u.cesungrupo <> 'S' order by u.cnomusuari)",
                            {{"warehouse", ccodbodega}});
}

void assignWarehouseUser(Session& session, const QString& ccodbodega, const QString& user, bool assigned,
                         const std::optional<PostingRight>& right) {
    const Values row{{"ccodigousu", user}, {"ccodbodega", ccodbodega}};
    Transaction transaction(session.db);
    requirePostingRight(session, right);
    // Assigning a user who is already assigned inserts nothing, so a repeated request leaves one
    // row. Removal matches both user and warehouse, and leaves his other warehouses alone.
    if (assigned)
        session.db.run(dialect::unlessPresent(insertion("fausuxbode", {row})));
    else
        session.db.remove("fausuxbode", row);
    transaction.commit();
}

std::vector<Layout> warehouseLayouts() {
    return {listing()};
}

} // namespace nivar
