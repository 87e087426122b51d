/*
 * Answers whether an optional column is in use by asking the session's catalogue for it.
 */
#include "restaurant/restaurant_switches.h"

#include "core/session_core.h"

namespace nivar {

bool fnc_activocampotabla(Session& session, const QString& table, const QString& column) {
    return session.catalogue.fnc_existecampotabla(table, column);
}

} // namespace nivar
