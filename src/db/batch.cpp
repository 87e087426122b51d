#include "db/batch.h"

#include "db/connection.h"
#include "db/dialect.h"

#include <algorithm>
#include <span>
#include <utility>

namespace nivar {
namespace {

/// What the change assigns to the column, as SQL.
Sql assignmentOf(const QString& column, const RowChange::Assigned& assigned) {
    switch (assigned.made) {
    case RowChange::Made::Value:
        return Sql::of(assigned.value);
    case RowChange::Made::Increase:
        return Sql(column + QStringLiteral(" + ")) + Sql::of(assigned.value);
    default:
        return assigned.expression;
    }
}

/// Built in one statement, piece after piece: a stock posting changes dozens of rows with it.
Sql updateOf(const QString& table, std::span<const RowChange> changes) {
    static const Sql between(", "), when(" when "), then(" then "), openRow("("), nextRow(") or ("), closeRow(")");
    std::vector<Sql> keys;
    keys.reserve(changes.size());
    // Each column, with the changes that set it, in their order.
    std::map<QString, std::vector<std::size_t>> branches;
    for (std::size_t place = 0; place < changes.size(); ++place) {
        keys.push_back(equal(changes[place].key));
        for (const auto& [column, assigned] : changes[place].made)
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
            statement += assignmentOf(column, changes[place].made.at(column));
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
QString textShapeOf(const QString& table, std::span<const RowChange> changes) {
    QString shape = table;
    for (const RowChange& change : changes) {
        shape += u'\x1d';
        for (const auto& [column, value] : change.key) {
            shape += column;
            shape += QLatin1Char(value.isNull() ? '0' : dialect::markerKind(value));
        }
        // A value's text is its marker, which its kind decides.
        for (const auto& [column, assigned] : change.made) {
            shape += u'\x1f';
            shape += column;
            switch (assigned.made) {
            case RowChange::Made::Value:
                shape += u'=';
                shape += QLatin1Char(dialect::markerKind(assigned.value));
                break;
            case RowChange::Made::Increase:
                shape += u'+';
                shape += QLatin1Char(dialect::markerKind(assigned.value));
                break;
            default:
                shape += u'~';
                shape += assigned.expression.text();
            }
        }
    }
    return shape;
}

/// Whether the change can travel in a list of rows: its key and values as texts, its expressions the same for every
/// row, and no column both a key and a value.
bool listable(const RowChange& change) {
    const auto travels = [](const Value& value) { return value.type() != Value::Type::Bytes; };
    for (const auto& [column, value] : change.key) {
        if (!travels(value) || value.isNull())
            return false;
        const auto assigned = change.made.find(column);
        if (assigned != change.made.end() && assigned->second.made != RowChange::Made::Expression)
            return false;
    }
    return std::ranges::all_of(change.made, [&](const auto& entry) {
        return entry.second.made != RowChange::Made::Other && travels(entry.second.value);
    });
}

/// What changes of one statement share: the key's columns, and how each column is assigned.
QString shapeOf(const RowChange& change) {
    QString shape;
    for (const auto& [column, value] : change.key)
        shape += column.toLower() + ',';
    for (const auto& [column, assigned] : change.made) {
        shape += ';' + column.toLower() + '=' + QString::number(int(assigned.made));
        if (assigned.made == RowChange::Made::Expression)
            shape += assigned.expression.text();
    }
    return shape;
}

/// Whether shapeOf(a) == shapeOf(b), without writing either.
bool sameShape(const RowChange& a, const RowChange& b) {
    const auto sameName = [](const QString& x, const QString& y) { return x.compare(y, Qt::CaseInsensitive) == 0; };
    if (a.key.size() != b.key.size() || a.made.size() != b.made.size())
        return false;
    for (std::size_t place = 0; place < a.key.size(); ++place) {
        if (!sameName(a.key[place].name, b.key[place].name))
            return false;
    }
    for (auto x = a.made.cbegin(), y = b.made.cbegin(); x != a.made.cend(); ++x, ++y) {
        if (!sameName(x->first, y->first) || x->second.made != y->second.made)
            return false;
        if (x->second.made == RowChange::Made::Expression && x->second.expression.text() != y->second.expression.text())
            return false;
    }
    return true;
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
        for (const auto& [column, assigned] : changes[place].made)
            branches[column].push_back(place);
    }
    std::vector<Value> values;
    for (const auto& [column, places] : branches) {
        for (const std::size_t place : places) {
            keyValues(changes[place], values);
            const RowChange::Assigned& assigned = changes[place].made.at(column);
            if (assigned.made == RowChange::Made::Value || assigned.made == RowChange::Made::Increase) {
                if (!assigned.value.isNull())
                    values.push_back(assigned.value);
                continue;
            }
            const std::vector<Value>& set = assigned.expression.values();
            values.insert(values.end(), set.begin(), set.end());
        }
    }
    for (const RowChange& change : changes)
        keyValues(change, values);
    return values;
}

/// One statement for changes of one shape, their keys and values read from a list of rows joined to the table.
Sql updateFromList(const QString& table, const std::vector<const RowChange*>& changes) {
    const RowChange& model = *changes.front();
    QStringList listed, assignments;
    for (const auto& [column, value] : model.key)
        listed += column;
    for (const auto& [column, assigned] : model.made) {
        if (assigned.made == RowChange::Made::Expression) {
            assignments += column + " = " + assigned.expression.text();
            continue;
        }
        const QString value = QString("r.v%1").arg(listed.size());
        assignments += column + " = " + (assigned.made == RowChange::Made::Increase ? column + " + " : "") + value;
        listed += column;
    }
    std::vector<Values> rows;
    rows.reserve(changes.size());
    for (const RowChange* change : changes) {
        Values row = change->key;
        for (const auto& [column, assigned] : change->made) {
            if (assigned.made != RowChange::Made::Expression)
                row.push_back({column, assigned.value});
        }
        rows.push_back(std::move(row));
    }
    // The list's columns go by names of their own, so that an expression's bare names are the table's.
    QStringList picked, names, matched;
    for (qsizetype place = 0; place < listed.size(); ++place) {
        picked += "x." + listed[place];
        names += QString("v%1").arg(place);
    }
    for (qsizetype place = 0; place < qsizetype(model.key.size()); ++place)
        matched += QString("%1.%2 = r.v%3").arg(table, listed[place]).arg(place);
    return Sql("update " + table + " set " + assignments.join(", ") + " from (select " + picked.join(", ") + " from ") +
           dialect::listedRows(table, rows, "x") +
           Sql(") as r (" + names.join(", ") + ") where " + matched.join(" and "));
}

/// Changes of `shape` in one statement, each of their keys and values one bound list, however many they are: only
/// the columns that change travel, typed as the table types them. Nothing where a list's values differ in kind.
std::optional<Sql> updateFromLists(const Statements& db, const QString& table, const QString& shape,
                                   const std::vector<const RowChange*>& changes) {
    const RowChange& model = *changes.front();
    // The keys' columns first, then those that take a value or an increase.
    std::vector<std::vector<const Value*>> lists;
    QString kinds;
    const auto list = [&](const auto& valueOf) {
        std::vector<const Value*>& values = lists.emplace_back();
        values.reserve(changes.size());
        for (const RowChange* change : changes)
            values.push_back(&valueOf(*change));
        kinds += QLatin1Char(dialect::listKind(values));
    };
    for (std::size_t place = 0; place < model.key.size(); ++place)
        list([place](const RowChange& change) -> const Value& { return change.key[place].value; });
    for (const auto& [column, assigned] : model.made) {
        if (assigned.made != RowChange::Made::Expression)
            list([&column](const RowChange& change) -> const Value& { return change.made.at(column).value; });
    }
    if (kinds.contains(u'x'))
        return std::nullopt;
    std::vector<Value> values;
    values.reserve(lists.size());
    for (const std::vector<const Value*>& listed : lists)
        values.emplace_back(dialect::listOf(listed));
    const auto build = [&] {
        QStringList listed, assignments;
        for (const NamedValue& key : model.key)
            listed += key.name;
        for (const auto& [column, assigned] : model.made) {
            if (assigned.made == RowChange::Made::Expression) {
                assignments += column + " = " + assigned.expression.text();
                continue;
            }
            assignments += column + " = " + (assigned.made == RowChange::Made::Increase ? column + " + " : QString()) +
                           QString("changed_values.v%1").arg(listed.size());
            listed += column;
        }
        // A text or a NULL is typed as its column is; the list's columns go by names of their own, so that an
        // expression's bare names are the table's.
        const QHash<QString, QString>& known = db.connection().columnTypes(table);
        QStringList types, names, matched;
        for (qsizetype place = 0; place < listed.size(); ++place) {
            const QString type = dialect::listType(char(kinds[place].unicode()));
            types += !type.isEmpty() ? type : known.value(listed[place].toLower(), "varchar");
            names += QString("v%1").arg(place);
        }
        for (qsizetype place = 0; place < qsizetype(model.key.size()); ++place)
            matched += QString("%1.%2 = changed_values.v%3").arg(table, listed[place]).arg(place);
        return Sql::withMarkers("update " + table + " set " + assignments.join(", ") + " from " +
                                    dialect::unnested(types) + " as changed_values (" + names.join(", ") + ") where " +
                                    matched.join(" and "),
                                values);
    };
    return db.shaped(u'\x1c' + table + u'\x1f' + shape + u'\x1f' + kinds, build, values);
}

} // namespace

RowChange& RowChange::set(const QString& column, const Sql& expression) {
    made[column] = {expression.values().empty() ? Made::Expression : Made::Other, Value(), expression};
    return *this;
}

RowChange& RowChange::set(const Values& values) {
    for (const auto& [column, value] : values)
        made[column] = {Made::Value, value, Sql()};
    return *this;
}

RowChange& RowChange::increase(const QString& column, Decimal amount) {
    made[column] = {Made::Increase, amount, Sql()};
    return *this;
}

void updateEach(const Statements& db, Statements::Text table, const std::vector<RowChange>& changes) {
    // Each row is tested against every branch, so a long statement would cost more than it saves.
    constexpr std::size_t rowsPerStatement = 25;
    // Past one statement's worth, the changes travel as lists, one statement for each shape of change: a list for
    // each column that changes where its values are of one kind, else rows of the table's type.
    if (changes.size() > rowsPerStatement && std::ranges::all_of(changes, listable)) {
        // Grouped by comparing each change with the few shapes found so far; each shape's text is written once, and
        // orders the statements.
        std::vector<std::vector<const RowChange*>> groups;
        for (const RowChange& change : changes) {
            const auto group = std::ranges::find_if(
                groups, [&](const std::vector<const RowChange*>& alike) { return sameShape(*alike.front(), change); });
            if (group != groups.end())
                group->push_back(&change);
            else
                groups.push_back({&change});
        }
        std::map<QString, std::vector<const RowChange*>> shapes;
        for (const std::vector<const RowChange*>& alike : groups) {
            std::vector<const RowChange*>& shaped = shapes[shapeOf(*alike.front())];
            shaped.insert(shaped.end(), alike.begin(), alike.end());
        }
        for (const auto& [shape, alike] : shapes) {
            const std::optional<Sql> lists = alike.size() > 1 ? updateFromLists(db, table, shape, alike) : std::nullopt;
            db.write({lists ? *lists : updateFromList(table, alike), table.origin});
        }
        return;
    }
    // A few of one shape go as lists, a value for each column whatever their number.
    if (changes.size() > 1 && changes.size() <= rowsPerStatement && std::ranges::all_of(changes, listable)) {
        if (std::ranges::all_of(changes, [&](const RowChange& change) { return sameShape(changes.front(), change); })) {
            std::vector<const RowChange*> alike;
            for (const RowChange& change : changes)
                alike.push_back(&change);
            if (const std::optional<Sql> lists = updateFromLists(db, table, shapeOf(changes.front()), alike)) {
                db.write({*lists, table.origin});
                return;
            }
        }
    }
    for (std::span rest(changes); !rest.empty();) {
        const std::size_t count = std::min(rowsPerStatement, rest.size());
        const std::span chunk = rest.first(count);
        db.write({db.shaped(
                      textShapeOf(table, chunk), [&] { return updateOf(table, chunk); }, valuesOf(chunk)),
                  table.origin});
        rest = rest.subspan(count);
    }
}

} // namespace nivar
