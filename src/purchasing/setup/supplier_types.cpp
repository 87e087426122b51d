/*
 * Serves the supplier types with a search list, a printed listing and a check that stops the
 * deletion of a type still in use.
 */
#include "purchasing/setup/supplier_types.h"

#include "core/reports.h"
#include "core/session_core.h"
#include "db/dialect.h"

namespace nivar {

Lookup supplierTypeLookup() {
    return {
        .title = "Buscar categoría",
        .source = "cptipoprov",
        .columns = {{"ctipoprove", "Código de la categoría", 120}, {"cdescripci", "Descripción de la categoría", 350}}};
}

void printSupplierTypes(Session& session) {
    // The name cpretipprv ties these rows to the layout in supplierTypeLayouts, which prints the
    // same two columns.
    printListing(session,
                 {"cpretipprv", session.db.query("select ctipoprove, cdescripci from cptipoprov order by ctipoprove")});
}

// Call it inside the transaction that deletes the type, after the deletion, because the check
// relies on the lock which that takes.
void refuseIfSupplierTypeInUse(Session& session, const QString& ctipoprove) {
    // The type's row is locked by its deletion; a supplier that takes it meanwhile is seen under this lock.
    const bool inUse = !session.db
                            .query(dialect::locked(Sql("select ccodprovee from cpprovedor where ctipoprove = :type "
                                                       "order by ccodprovee",
                                                       {{"type", ctipoprove}})))
                            .empty();
    // One supplier with the type is enough to refuse; the codes read are not used.
    refuseIf(inUse, "No se puede eliminar el tipo de proveedor ya que existen proveedores con esta categoría");
}

std::vector<Layout> supplierTypeLayouts() {
    return {codesAndNames("cpretipprv", "Tipos de proveedores", "ctipoprove", "cdescripci", "Tipos")};
}

} // namespace nivar
