#pragma once

class QString;

namespace nivar {

class Session;

/// Whether the optional column exists and is in use. This database keeps no mark of columns out of use, so a
/// column in use is one that exists.
bool fnc_activocampotabla(Session& session, const QString& table, const QString& column);

} // namespace nivar
