#pragma once

#include "db/catalogue.h"

namespace nivar {

/// The number of the last migration in schema/migrations: the schema that this program's statements are written for.
int programSchemaVersion();

/// The last migration that the database records in `gemigracion`; 0 for one made before there were migrations.
int databaseSchemaVersion(Connection& db, Catalogue& catalogue);

/// Throws a Refusal unless the database has the program's schema: an older one is brought up to date by
/// scripts/migrate, and the program never opens a newer one, whose tables it could damage.
void refuseOtherSchema(Connection& db, Catalogue& catalogue);

} // namespace nivar
