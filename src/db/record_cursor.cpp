/*
 * Pages through a table in key order with one select per move; no position is kept, since the
 * caller's row is the position.
 */
#include "db/record_cursor.h"

#include "db/dialect.h"

namespace nivar {

bool RecordCursor::saveChanges(const Row& loaded, const Row& edited) const {
    Values changes = edited.values();
    std::erase_if(changes, [&](const NamedValue& column) { return loaded.optional(column.name) == column.value; });
    // The key is the loaded row's, so an edited key still finds the stored row; with nothing
    // changed, a lookup answers instead.
    return changes.empty() ? at(keyOf(loaded)).has_value() : db_.update(table_, changes, keyOf(loaded)) > 0;
}

Sql RecordCursor::nearest(const Sql& condition, bool backwards) const {
    const QString direction = backwards ? " desc" : "";
    const QString order = key_.isEmpty() ? QString() : " order by " + key_.join(direction + ", ") + direction;
    return dialect::firstRows(Sql("select * from " + table_) + where(filter_ && condition) + order);
}

std::optional<Row> RecordCursor::step(const Row& from, bool backwards) const {
    if (key_.isEmpty())
        return first();
    std::vector<Value> start;
    for (const QString& column : key_)
        start.push_back(from[column]);
    // The neighbour is marked 0 and the far end 1, so the far end sorts first only when no
    // neighbour exists.
    return db_.row("select neighbour.*, 0 as went_round from (" +
                   nearest(dialect::beyond(key_, start, backwards), backwards) + ") as neighbour " +
                   "union all select far_end.*, 1 from (" + nearest({}, backwards) +
                   ") as far_end order by went_round");
}

} // namespace nivar
