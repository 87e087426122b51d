#include "db/batch.h"

#include "db/dialect.h"

#include <span>
#include <utility>

namespace nivar {
namespace {

/// Built in one statement, piece after piece: a stock posting changes dozens of rows with it.
Sql updateOf(const QString& table, std::span<const RowChange> changes) {
    static const Sql between(", "), when(" when "), then(" then "), openRow("("), nextRow(") or ("), closeRow(")");
    std::vector<Sql> keys;
    keys.reserve(changes.size());
    // Each column, with the changes that set it, in their order.
    std::map<QString, std::vector<std::size_t>> branches;
    for (std::size_t place = 0; place < changes.size(); ++place) {
        keys.push_back(equal(changes[place].key));
        for (const auto& [column, expression] : changes[place].assignments)
            branches[column].push_back(place);
    }
    Sql statement("update " + table + " set ");
    bool first = true;
    for (const auto& [column, places] : branches) {
        if (!std::exchange(first, false))
            statement += between;
        statement += Sql(column + " = case");
        for (const std::size_t place : places) {
            statement += when;
            statement += keys[place];
            statement += then;
            statement += changes[place].assignments.at(column);
        }
        statement += Sql(" else " + column + " end");
    }
    std::erase_if(keys, [](const Sql& key) { return key.isEmpty(); });
    if (keys.size() == 1)
        return statement + where(keys.front());
    for (std::size_t place = 0; place < keys.size(); ++place) {
        statement += place == 0 ? Sql(" where ") + openRow : nextRow;
        statement += keys[place];
    }
    if (!keys.empty())
        statement += closeRow;
    return statement;
}

/// What decides the text of updateOf: the names, each value's marker and the expressions' texts.
QString shapeOf(const QString& table, std::span<const RowChange> changes) {
    QString shape = table;
    for (const RowChange& change : changes) {
        shape += u'\x1d';
        for (const auto& [column, value] : change.key) {
            shape += column;
            shape += QLatin1Char(value.isNull() ? '0' : dialect::markerKind(value));
        }
        for (const auto& [column, expression] : change.assignments) {
            shape += u'\x1f';
            shape += column;
            shape += u'=';
            shape += expression.text();
        }
    }
    return shape;
}

/// The values of updateOf, in the order of its markers.
std::vector<Value> valuesOf(std::span<const RowChange> changes) {
    const auto keyValues = [](const RowChange& change, std::vector<Value>& values) {
        for (const auto& [column, value] : change.key) {
            if (!value.isNull())
                values.push_back(value);
        }
    };
    std::map<QString, std::vector<std::size_t>> branches;
    for (std::size_t place = 0; place < changes.size(); ++place) {
        for (const auto& [column, expression] : changes[place].assignments)
            branches[column].push_back(place);
    }
    std::vector<Value> values;
    for (const auto& [column, places] : branches) {
        for (const std::size_t place : places) {
            keyValues(changes[place], values);
            const std::vector<Value>& set = changes[place].assignments.at(column).values();
            values.insert(values.end(), set.begin(), set.end());
        }
    }
    for (const RowChange& change : changes)
        keyValues(change, values);
    return values;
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
        const std::span chunk = rest.first(count);
        db.run({db.shaped(
                    shapeOf(table, chunk), [&] { return updateOf(table, chunk); }, valuesOf(chunk)),
                table.origin});
        rest = rest.subspan(count);
    }
}

} // namespace nivar
