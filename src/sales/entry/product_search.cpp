/*
 * Builds the description of a product search (source view, columns, conditions and grouping) and
 * returns it without running it. It starts from sellable products, then narrows them by the
 * register's warehouses or the preferred warehouse, as the installation has it. The database is
 * read here for the stock parameter and, on one path, for whether the preferred warehouse sells
 * anything.
 */
#include "sales/entry/product_search.h"

#include "core/errors.h"
#include "core/session_core.h"

namespace nivar {
namespace {

NIVAR_QUIRK(searchesRegisterStock, "0509");
NIVAR_QUIRK(searchesServicesToo, "0275");
/// Installations whose product search lists only the preferred warehouse's stock.
NIVAR_QUIRK(searchesPreferredOnly, "0008");

// Refers to the outer row as `v`, so each source used with it must carry that alias. It asks for a
// row of the product in the warehouse, whatever warehouse the outer row belongs to, and does not
// look at the quantity.
Sql stockedIn(const QString& warehouse) {
    return Sql("exists (select 1 from inexistenc e where e.cnumproduc = v.cnumproduc and e.ccodbodega = :bodega)",
               {{"bodega", warehouse}});
}

} // namespace

Lookup productLookup(Session& session, const QString& ccodigocaj, const QString& preferredWarehouse) {
    const bool showsStock = session.db.value("select chabilexis from faparametr").yes();
    const bool preferred = preferredWarehouse != u"0000" && !preferredWarehouse.isEmpty();
    Lookup lookup{
        .title = "Buscar producto",
        .source = "vexistencias v",
        .columns = {{"v.cnumproduc", "Código del producto", 120}, {"v.cnomproduc", "Descripción del producto", 300}},
        .filter = "v.cpermventa = 'S'"};
    if (showsStock)
        lookup.columns.push_back({"v.nexistenci", "Existencia", 60, "99,999,999.9999"});
    const Sql ofRegister("v.ccodbodega in (select ccodbodega from fabodexcaj where ccodigocaj = :caja)",
                         {{"caja", ccodigocaj}});
    // The branches exclude each other: an installation with both quirks takes this one, and
    // `searchesPreferredOnly` counts only when neither of the first two holds.
    if (session.fnc_eselcliente(searchesRegisterStock)) {
        lookup.source = "vexistencias2 v";
        lookup.filter = lookup.filter && ofRegister && (preferred ? stockedIn(preferredWarehouse) : Sql());
    } else if (session.fnc_eselcliente(searchesServicesToo)) {
        const bool sellsThere =
            preferred && session.db.exists("select 1 from vexistencias where ccodbodega = :bodega and cpermventa = 'S'",
                                           {{"bodega", preferredWarehouse}});
        // With a preferred warehouse that sells nothing, the condition asks for an empty warehouse
        // code and does not fall back to the register's warehouses.
        lookup.filter = lookup.filter && (!preferred   ? ofRegister
                                          : sellsThere ? Sql("v.ccodbodega = :bodega", {{"bodega", preferredWarehouse}})
                                                       : Sql("v.ccodbodega = ''"));
    } else if (preferred) {
        lookup.filter = lookup.filter && stockedIn(preferredWarehouse);
        if (session.fnc_eselcliente(searchesPreferredOnly))
            lookup.filter = lookup.filter && Sql("v.ccodbodega = :bodega", {{"bodega", preferredWarehouse}});
    }
    // Without the stock column, rows of one product from several warehouses would look identical;
    // grouping by the two shown columns leaves one.
    if (!showsStock)
        lookup.groupBy = "v.cnumproduc, v.cnomproduc";
    return lookup;
}

} // namespace nivar
