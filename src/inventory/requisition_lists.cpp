/*
 * Builds the table of queries that fill the form's centres, concepts, warehouses, accounts and
 * units. Each entry pairs a condition on the inventory parameters with a function that writes the
 * query from the values chosen so far. Nothing is read from the database here; the queries are
 * only made when an entry's function is called. The centre chosen narrows several of the later
 * lists, so those have to be filled again when it changes.
 */
#include "inventory/requisition_lists.h"

#include "core/session_core.h"
#include "db/dialect.h"
#include "inventory/inventory_quirks.h"

namespace nivar {

/// Installations that list every expense account of the distribution, not only the warehouses' expense accounts.
NIVAR_QUIRK(requisitionAnyDistributedAccount, "0044");

namespace {

// Gives the first value under that column name, or an empty text when nothing has been chosen for
// it, so a query can be built before the choice is made.
QString selectedOf(const Values& selected, const QString& name) {
    for (const auto& [column, value] : selected) {
        if (column == name)
            return value.text();
    }
    return {};
}

} // namespace

std::vector<ListSource> requisitionListSources(Session& session) {
    // Holds the session by reference, as the accounts entry below does, so the returned sources
    // must not outlive it.
    const auto byUser = [&session](const RequisitionParameters&, const Values&) {
        return dialect::call(centresByUser, {session.vpbc_codusuario});
    };
    const auto centre = [](const Values& selected) { return selectedOf(selected, "ccodcentro"); };
    const QString noCentres = "No han sido definidos centros de costos";
    const QString noWarehouses = "No han sido definidas las bodegas para ese centro de costo";
    // Entries of one list run from the narrowest condition to the widest. With cmodifinv 3 and
    // centrosCosto false the first entry fails and the second fills the centres; with cmodifinv 0,
    // cvalutcenc "N" and centrosCosto true it is the third. An entry that always applies must stay
    // last of its list, or it would hide those after it.
    return {
        {"centres", [](const RequisitionParameters& p) { return p.cmodifinv > 0 && p.centrosCosto; }, byUser,
         noCentres},
        {"centres", [](const RequisitionParameters& p) { return p.cmodifinv > 0; },
         [](const RequisitionParameters&, const Values&) {
             return Sql("select cdescentro, ccodcentro from cocentcdep order by cdescentro");
         },
         noCentres},
        {"centres", [](const RequisitionParameters& p) { return p.cvalutcenc == "N" && p.centrosCosto; }, byUser,
         noCentres},
        {"centres", [](const RequisitionParameters& p) { return p.cvalutcenc == "N"; },
         [](const RequisitionParameters&, const Values&) {
             return Sql("select cdescentro, ccodcentro from cocentcost order by cdescentro");
         },
         noCentres},
        {"centres", [](const RequisitionParameters&) { return true; },
         [](const RequisitionParameters&, const Values&) {
             // The left join keeps a centre that has no row in cocentcost, with an empty
             // description; "order by 1" sorts on that description.
             return dialect::firstRows(
                 "select coalesce(c.cdescentro, '') as cdescentro, x.ccodcentro from incentxgas x "
                 "left join cocentcost c on c.ccodcentro = x.ccodcentro order by 1",
                 1000);
         },
         noCentres},
        {"concepts",
         [](const RequisitionParameters& p) { return p.cmodifinv > 0; },
         [](const RequisitionParameters&, const Values&) {
             // The account stays empty because under the distribution it depends on centre and
             // concept together, and comes from the "accounts" list. There is no text for an empty
             // result, so a centre without concepts does not refuse.
             return Sql("select cdescgasto, cconcgasto, '' as ccuentacon from cocontipgd order by cdescgasto");
         },
         {}},
        {"concepts",
         [](const RequisitionParameters& p) { return p.cvalutcenc == "N"; },
         [centre](const RequisitionParameters&, const Values& selected) {
             // The inner join leaves out a concept that has no row in cocongasto, whereas the next
             // entry's left join keeps it without a description.
             return Sql("select g.cdescgasto, g.cconcgasto, x.ccuentacon from cocongasto g join cocentxgas x on "
                        "x.cconcgasto = g.cconcgasto where x.ccodcentro = :centre order by g.cdescgasto",
                        {{"centre", centre(selected)}});
         },
         {}},
        {"concepts",
         [](const RequisitionParameters&) { return true; },
         [centre](const RequisitionParameters&, const Values& selected) {
             return Sql("select coalesce(g.cdescgasto, '') as cdescgasto, x.cconcgasto, x.ccuentacon from incentxgas x "
                        "left join cocongasto g on g.cconcgasto = x.cconcgasto where x.ccodcentro = :centre "
                        "order by 1",
                        {{"centre", centre(selected)}});
         },
         {}},
        {"warehouses", [](const RequisitionParameters& p) { return p.cvalutcenc == "N" && p.cbodegacos == "N"; },
         [](const RequisitionParameters&, const Values&) {
             // The conditions of the three warehouse entries exclude one another, so their order
             // among themselves does not matter. This one does not look at the centre.
             return Sql("select cdesbodega, ccodbodega, ccuentacon from inbodegas order by cdesbodega");
         },
         "No han sido definidas las bodegas"},
        {"warehouses", [](const RequisitionParameters& p) { return p.cvalutcenc == "S" && p.cbodegacos == "N"; },
         [centre](const RequisitionParameters&, const Values& selected) {
             // The joins to cocentcost and cocongasto add no column; they only drop rows whose
             // centre or concept no longer exists. The warehouse itself is kept even without its
             // own row.
             return Sql("select coalesce(b.cdesbodega, '') as cdesbodega, x.ccodbodega, coalesce(b.ccuentacon, '') "
                        "as ccuentacon from incentxgas x join cocentcost c on c.ccodcentro = x.ccodcentro "
                        "join cocongasto g on g.cconcgasto = x.cconcgasto left join inbodegas b on b.ccodbodega = "
                        "x.ccodbodega where x.ccodcentro = :centre order by 1",
                        {{"centre", centre(selected)}});
         },
         noWarehouses},
        {"warehouses", [](const RequisitionParameters& p) { return p.cvalutcenc == "N" && p.cbodegacos == "S"; },
         [centre](const RequisitionParameters&, const Values& selected) {
             // One value goes in under two names: the first is compared with the empty text, the
             // second with the centre of each row.
             const QString code = centre(selected);
             return Sql("select coalesce(b.cdesbodega, '') as cdesbodega, x.ccodbodega, coalesce(b.ccuentacon, '') "
                        "as ccuentacon from inbodxcent x join cocentcost c on c.ccodcentro = x.ccodcentro "
                        "left join inbodegas b on b.ccodbodega = x.ccodbodega where :centre = '' or x.ccodcentro = "
                        ":same order by 1",
                        {{"centre", code}, {"same", code}});
         },
         noWarehouses},
        {"accounts",
         [](const RequisitionParameters&) { return true; },
         [&session, centre](const RequisitionParameters&, const Values& selected) {
             // Needs both the centre and the concept chosen. The account offered is the one that
             // the distribution's ccuentadis points to in the chart, so one missing from the chart
             // is not listed.
             Sql rows("select a.cdescripci, d.ccodgasto, a.ccuentacon from codisdptcd d join cocatalogo a on "
                      "a.ccuentacon = d.ccuentadis where d.ccodcentro = :centre and d.ccodgasto = :expense",
                      {{"centre", centre(selected)}, {"expense", selectedOf(selected, "cconcgasto")}});
             // This text continues the where clause above, so the order clause can only be added
             // after it.
             if (!session.fnc_eselcliente(requisitionAnyDistributedAccount))
                 rows += " and a.ccuentacon in (select ccuentagas from inbodegas)";
             return rows + " order by a.cdescripci";
         },
         {}},
        {"units", [](const RequisitionParameters&) { return true; },
         [](const RequisitionParameters&, const Values&) {
             return Sql("select cnomunidad, cunimedida from inunidades order by cnomunidad");
         },
         "No existen unidades de medidas definidas"},
    };
}

} // namespace nivar
