/*
 * Compares the migration number built into the program with the highest one recorded in the
 * database, and throws unless they are equal.
 */
#include "db/schema_version.h"

#include "db/latest_migration.h"

namespace nivar {

int programSchemaVersion() {
    return latestMigration;
}

int databaseSchemaVersion(Connection& db, Catalogue& catalogue) {
    // Checked first, as selecting from a table that does not exist would fail.
    if (!catalogue.hasTable("gemigracion"))
        return 0;
    // On an empty table max gives null, which coalesce turns into 0.
    return int(db.value("select coalesce(max(nmigracion), 0) from gemigracion").integer());
}

void refuseOtherSchema(Connection& db, Catalogue& catalogue) {
    const int database = databaseSchemaVersion(db, catalogue);
    const int program = programSchemaVersion();
    // With the database at 12 and the program at 10 this throws; at 9 the next test does; at 10
    // neither.
    if (database > program)
        throw Refusal(QString("La base de datos tiene el cambio %1 del esquema y este programa llega al %2: es de una "
                              "versión más reciente del programa, que debe instalarse antes de usarla.")
                          .arg(database)
                          .arg(program),
                      Icon::Stop);
    if (database < program)
        throw Refusal(QString("La base de datos tiene el cambio %1 del esquema y este programa necesita el %2. "
                              "El administrador debe ponerla al día antes de usarla.")
                          .arg(database)
                          .arg(program),
                      Icon::Stop);
}

} // namespace nivar
