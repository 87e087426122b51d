#pragma once

#include "core/session_core.h"

namespace nivar {

/// A column's text, trimmed; empty where the row has no such column.
inline QString textOf(const Row& row, const QString& column) {
    return row.optional(column).text().trimmed();
}

/// The first row that a statement reads, or an empty row.
inline Row rowOr(Session& session, const QString& select, const Bindings& bindings) {
    return session.db.row(select, bindings).value_or(Row());
}

} // namespace nivar
