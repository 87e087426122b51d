#include "db/batch.h"

#include <span>

namespace nivar {
namespace {

Sql updateOf(const QString& table, std::span<const RowChange> changes) {
    std::map<QString, Sql> branches;
    Sql rows;
    for (const RowChange& change : changes) {
        const Sql key = equal(change.key);
        rows = rows || key;
        for (const auto& [column, expression] : change.assignments)
            branches[column] += " when " + key + " then " + expression;
    }
    std::vector<Sql> assignments;
    for (const auto& [column, cases] : branches)
        assignments.push_back(Sql(column + " = case") + cases + Sql(" else " + column + " end"));
    return Sql("update " + table + " set ") + joined(assignments, ", ") + where(rows);
}

} // namespace

RowChange& RowChange::set(const QString& column, const Sql& expression) {
    assignments[column] = expression;
    return *this;
}

RowChange& RowChange::set(const Values& values) {
    for (const auto& [column, value] : values)
        set(column, Sql::of(value));
    return *this;
}

RowChange& RowChange::increase(const QString& column, Decimal amount) {
    return set(column, Sql(column + " + ") + Sql::of(amount));
}

void updateEach(const Statements& db, Statements::Text table, const std::vector<RowChange>& changes) {
    // Each row is tested against every branch, so a long statement would cost more than it saves.
    constexpr std::size_t rowsPerStatement = 25;
    for (std::span rest(changes); !rest.empty();) {
        const std::size_t count = std::min(rowsPerStatement, rest.size());
        db.run({updateOf(table, rest.first(count)), table.origin});
        rest = rest.subspan(count);
    }
}

} // namespace nivar
