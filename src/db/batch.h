#pragma once

#include "db/statements.h"

namespace nivar {

/// What changes in one row.
struct RowChange {
    RowChange& set(const QString& column, const Sql& expression);
    RowChange& set(const Values& values);
    /// Adds to the stored value.
    RowChange& increase(const QString& column, Decimal amount);

    Values key;
    std::map<QString, Sql> assignments;
};

/// Gives many rows each its own change, in few requests. No two changes may name the same row.
void updateEach(const Statements& db, Statements::Text table, const std::vector<RowChange>& changes);

} // namespace nivar
