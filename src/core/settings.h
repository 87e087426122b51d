#pragma once

#include "db/connection.h"

#include <QMap>

namespace nivar {

/// This workstation's settings, by "section/key". Every key is described in docs/settings.md.
class Settings {
public:
    /// Reads $NIVAR_SETTINGS, or nivar/nivar.ini in the user's configuration folder. The file may be missing.
    static Settings load();
    /// Refuses a file that holds a password and can be read by others than its owner.
    static Settings load(const QString& path);

    QString text(const QString& key, const QString& otherwise = {}) const { return values_.value(key, otherwise); }
    /// True for "S".
    bool flag(const QString& key) const { return Value(text(key)).yes(); }
    void set(const QString& key, const QString& value) { values_.insert(key, value); }

    DataSource dataSource(const QString& dsn) const;
    /// The source of the second connection, which writes the logs: the working one under the logs' own role, where
    /// the settings name one.
    DataSource logSource(DataSource working) const;

private:
    QMap<QString, QString> values_;
};

} // namespace nivar
