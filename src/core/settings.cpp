/*
 * Reads the workstation's ini file into a flat map of "section/key" texts and builds from it the
 * data sources of the working and the log connections. Environment variables take precedence over
 * the user and password entries only when a source is built, so the map keeps what the file said.
 */
#include "core/settings.h"

#include <QFile>
#include <QStandardPaths>

namespace nivar {

Settings Settings::load() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return load(qEnvironmentVariable("NIVAR_SETTINGS", folder + "/nivar/nivar.ini"));
}

Settings Settings::load(const QString& path) {
    Settings settings;
    QFile file(path);
    if (!file.exists())
        return settings;
    if (!file.open(QFile::ReadOnly))
        throw Refusal("No fue posible leer el archivo de configuración " + path + ".", Icon::Stop, "Error");

    // Not QSettings, which would give commas, semicolons and backslashes in a password or a path a meaning.
    QString section;
    // Only the first equals sign splits a line: under [database], "password = a=b;c" stores
    // "a=b;c" as "database/password". A repeated key keeps its last value.
    for (const QString& raw : QString::fromUtf8(file.readAll()).split('\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith('[') && line.endsWith(']'))
            section = line.mid(1, line.size() - 2).trimmed();
        else if (line.contains('=') && !line.startsWith('#') && !line.startsWith(';'))
            settings.set(section + '/' + line.section('=', 0, 0).trimmed(), line.section('=', 1).trimmed());
    }

    // Needs the parsed values, because a password key left empty does not make the file private.
    const bool holdsPassword = std::ranges::any_of(settings.values_.keys(), [&](const QString& key) {
        return key.endsWith("password") && !settings.text(key).isEmpty();
    });
    if (holdsPassword && file.permissions().testAnyFlags(QFile::ReadGroup | QFile::ReadOther)) {
        throw Refusal("El archivo " + path + " contiene una clave y otros usuarios pueden leerlo.\n" +
                          "Protéjalo con: chmod 600 " + path,
                      Icon::Stop, "Error");
    }
    return settings;
}

DataSource Settings::dataSource(const QString& dsn) const {
    return {.dsn = dsn,
            .userdsn = qEnvironmentVariable("NIVAR_DB_USER", text("database/user", "rt80")),
            .clavedsn = qEnvironmentVariable("NIVAR_DB_PASSWORD", text("database/password"))};
}

DataSource Settings::logSource(DataSource working) const {
    // A variable that is set but empty still wins over the file, so an empty NIVAR_DB_LOG_USER
    // keeps the logs on the working role.
    const QString user = qEnvironmentVariable("NIVAR_DB_LOG_USER", text("database/log_user"));
    if (user.isEmpty())
        return working;
    working.userdsn = user;
    working.clavedsn = qEnvironmentVariable("NIVAR_DB_LOG_PASSWORD", text("database/log_password"));
    return working;
}

} // namespace nivar
