/*
 * Gathers what the program can tell about itself: the version and its labelled details come from
 * constants in the code, while the version record and the server's name are read through the
 * session's database connection.
 */
#include "app/version.h"

#include "app/sign_on_dialog.h"
#include "core/session_core.h"
#include "db/dialect.h"

namespace nivar {

QString programVersion() {
    return NIVAR_VERSION;
}

// Fields with an empty value give no line. The labels carry their own colon and space, so "Nombre
// interno: " and "NIVAR" become "Nombre interno: NIVAR"; join puts breaks only between lines, with
// none at the end.
QString versionText() {
    // A build for an installation fills in the blank ones.
    const std::pair<QString, QString> fields[]{{"Comentarios: ", ""},
                                               {"Nombre de compañía: ", ""},
                                               {"Descripción de archivo: ", nombre_aplicacion},
                                               {"Versión de archivo: ", programVersion()},
                                               {"Nombre interno: ", "NIVAR"},
                                               {"Derechos de autor: ", ""},
                                               {"Marcas comerciales legales: ", ""},
                                               {"Nombre de archivo original: ", "nivar"},
                                               {"Revisión privada: ", ""},
                                               {"Nombre del producto: ", "Nivar"},
                                               {"Versión del producto: ", programVersion()},
                                               {"Revisión especial: ", ""},
                                               {"Idioma: ", "Español"}};
    QStringList lines;
    for (const auto& [label, value] : fields) {
        if (!value.isEmpty())
            lines += label + value;
    }
    return lines.join('\n');
}

// Gives an empty Row when no record is found, so callers have no optional to unwrap.
Row versionRecord(Session& session) {
    return session.db.find("faversione").value_or(Row());
}

// dialect::serverName() supplies an SQL expression, which the database evaluates in a select
// without a table.
QString databaseServer(Session& session) {
    return session.db.value("select " + dialect::serverName()).text();
}

} // namespace nivar
