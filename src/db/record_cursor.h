#pragma once

#include "db/connection.h"

namespace nivar {

/// Pages through a table by its key, one row and one request at a time. Past either end it goes round.
/// Without a key it serves a one-row table.
class RecordCursor {
public:
    RecordCursor(Connection& db, QString table, QStringList key) : db_(db), table_(table), key_(key) {}

    /// Only rows that meet the condition are paged through.
    void setFilter(Sql filter) { filter_ = std::move(filter); }
    Values keyOf(const Row& row) const { return row.values(key_); }

    std::optional<Row> first() const { return db_.row(nearest({}, false)); }
    std::optional<Row> last() const { return db_.row(nearest({}, true)); }
    std::optional<Row> next(const Row& from) const { return step(from, false); }
    std::optional<Row> previous(const Row& from) const { return step(from, true); }
    /// Ignores the filter.
    std::optional<Row> at(const Values& key) const { return db_.find(table_, key); }

    /// Writes only the columns in which the rows differ, so that what postings have done to the others stays.
    /// False when the row is no longer there.
    bool saveChanges(const Row& loaded, const Row& edited) const;

private:
    Sql nearest(const Sql& condition, bool backwards) const;
    std::optional<Row> step(const Row& from, bool backwards) const;

    Connection& db_;
    QString table_;
    QStringList key_;
    Sql filter_;
};

} // namespace nivar
