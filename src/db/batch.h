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

    /// How an assignment was made: changes whose assignments were all made alike can travel as one list of rows.
    /// A value or an increase keeps its value alone, and becomes SQL only in a statement that writes it so.
    enum class Made { Value, Increase, Expression, Other };
    struct Assigned {
        Made made = Made::Other;
        Value value;
        Sql expression;
    };
    std::map<QString, Assigned> made;
};

/// Gives many rows each its own change, in few requests: a long list in a fixed number of them, whatever its length.
/// No two changes may name the same row.
void updateEach(const Statements& db, Statements::Text table, const std::vector<RowChange>& changes);

} // namespace nivar
