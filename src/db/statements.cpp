/*
 * Builds statements and hands them to the Connection, which runs them. Insertions are the larger
 * part: their text is looked up by a shape, a key made of whatever the text depends on, and built
 * when the connection has none for it; the values are then bound apart through Sql::withMarkers.
 * Key and text must therefore agree: whatever changes the text has to change the shape too.
 * Several rows go as one list for each column where their kinds allow it, and as separate values
 * otherwise. The reads and the simpler writes compose an Sql and pass through run(), write() or
 * query(), which add the explanation shown on failure.
 */
#include "db/statements.h"

#include "db/connection.h"
#include "db/dialect.h"
#include "db/packed_rows.h"

#include <stdexcept>

namespace nivar {

namespace {

/// Whether every row names the columns of the first, in its order, and the first names each column once.
bool namedAlike(const std::vector<Values>& rows) {
    const Values& first = rows.front();
    // Names are compared in pairs and without regard to case, as "Code" and "code" are one column
    // to the server and could not both stand in the column list.
    for (std::size_t column = 0; column < first.size(); ++column) {
        for (std::size_t other = column + 1; other < first.size(); ++other) {
            if (first[column].name.compare(first[other].name, Qt::CaseInsensitive) == 0)
                return false;
        }
    }
    // Across rows the comparison is exact: rows that differ only in the case of a name are left to
    // the slower way, which merges their columns.
    return std::ranges::all_of(rows, [&](const Values& row) {
        return row.size() == first.size() &&
               std::ranges::equal(row, first,
                                  [](const NamedValue& a, const NamedValue& b) { return a.name == b.name; });
    });
}

} // namespace

// Rows named alike are written straight from their cells. Others get the union of their columns,
// with "default" where a row lacks one: {a: 1} and {b: 2} give "(a, b) values (?, default),
// (default, ?)". Rows must not be reordered, as the markers follow them.
Sql insertion(const QString& table, const std::vector<Values>& rows) {
    static const Sql opening("("), between(", "), closing(")"), byDefault("default");
    if (!rows.empty() && !rows.front().empty() && namedAlike(rows)) {
        QStringList names;
        for (const NamedValue& column : rows.front())
            names += column.name;
        Sql result("insert into " + table + " (" + names.join(", ") + ") values ");
        for (std::size_t place = 0; place < rows.size(); ++place) {
            result += place > 0 ? between + opening : opening;
            for (std::size_t item = 0; item < rows[place].size(); ++item) {
                if (item > 0)
                    result += between;
                result.appendValue(rows[place][item].value);
            }
            result += closing;
        }
        return result;
    }

    // The union keeps the order in which columns first appear, and the first spelling of each.
    QStringList columns;
    for (const Values& row : rows) {
        for (const NamedValue& column : row) {
            if (!columns.contains(column.name, Qt::CaseInsensitive))
                columns += column.name;
        }
    }
    // With no column named there is nothing to list, and SQL takes no empty list of columns.
    if (columns.isEmpty())
        return "insert into " + table + " default values";

    // Built in place: a sale's rows hold hundreds of values.
    const Columns positions(columns);
    Sql result("insert into " + table + " (" + columns.join(", ") + ") values ");
    std::vector<const Value*> items;
    for (std::size_t place = 0; place < rows.size(); ++place) {
        // A null pointer means that the row does not name the column, and becomes "default". A
        // column named with a NULL value has a pointer, and is written as "null".
        items.assign(std::size_t(columns.size()), nullptr);
        for (const auto& [column, value] : rows[place])
            items[std::size_t(positions.indexOf(column))] = &value;
        result += place > 0 ? between + opening : opening;
        for (std::size_t item = 0; item < items.size(); ++item) {
            if (item > 0)
                result += between;
            if (items[item])
                result.appendValue(*items[item]);
            else
                result += byDefault;
        }
        result += closing;
    }
    return result;
}

// Tries the lists first, then the text kept for this shape, and falls back on insertion() when the
// rows are not named as the first one is. The fallback builds its text on each call and keeps
// nothing.
Sql Statements::inserting(const QString& table, const std::vector<Values>& rows) const {
    if (rows.empty() || rows.front().empty())
        return insertion(table, rows);
    if (rows.size() > 1) {
        if (std::optional<Sql> lists = insertingLists(table, rows))
            return *std::move(lists);
    }
    // The table, the names and each value's marker decide the text.
    const Values& first = rows.front();
    // A separator closes the table and each name, so that columns "ab", "c" and "a", "bc" do not
    // make the same key.
    QString shape = table;
    shape += u'\x1f';
    for (const NamedValue& column : first) {
        shape += column.name;
        shape += u'\x1f';
    }
    std::vector<Value> values;
    values.reserve(rows.size() * first.size());
    for (const Values& row : rows) {
        if (row.size() != first.size())
            return insertion(table, rows);
        for (std::size_t item = 0; item < row.size(); ++item) {
            if (row[item].name != first[item].name)
                return insertion(table, rows);
            // One character for each value, as the marker's text varies with the value. Their
            // count also tells the number of rows: 6 characters after 2 columns are 3 rows.
            shape += QLatin1Char(dialect::markerKind(row[item].value));
            // insertion() writes a NULL into the text without a marker, so it must not be among
            // the values bound here.
            if (!row[item].value.isNull())
                values.push_back(row[item].value);
        }
    }
    // A reference to the connection's own entry: empty means not built yet, and assigning to it
    // below keeps the text for later calls.
    QString& text = connection_->shapeText(shape);
    if (text.isEmpty()) {
        // Rows that name a column twice are written otherwise, and each time anew.
        if (!namedAlike(rows))
            return insertion(table, rows);
        // Only the text is taken. The values that insertion() bound are the ones gathered above,
        // row by row and in the same order.
        text = insertion(table, rows).text();
    }
    return Sql::withMarkers(text, std::move(values));
}

// Returns nothing when the rows name different columns, when a column's values cannot make one
// list, or when its type is not known; inserting() then binds the values apart.
std::optional<Sql> Statements::insertingLists(const QString& table, const std::vector<Values>& rows) const {
    // Each value bound apart costs the driver far more than its length: a list for each column binds a few values
    // however many rows there are, and its text is the same for any number of them.
    const Values& first = rows.front();
    for (const Values& row : rows) {
        if (row.size() != first.size())
            return std::nullopt;
        for (std::size_t column = 0; column < row.size(); ++column) {
            if (row[column].name != first[column].name)
                return std::nullopt;
        }
    }
    // The rows turned into columns. These point into `rows`, so no value is copied before listOf()
    // makes the lists.
    std::vector<std::vector<const Value*>> columns(first.size());
    QString kinds;
    for (std::size_t column = 0; column < first.size(); ++column) {
        columns[column].reserve(rows.size());
        for (const Values& row : rows)
            columns[column].push_back(&row[column].value);
        kinds += QLatin1Char(dialect::listKind(columns[column]));
    }
    // An 'x' marks a column whose values do not make one list, and one such column is enough to
    // give the lists up.
    if (kinds.contains(u'x'))
        return std::nullopt;
    // The leading character keeps this key apart from the one inserting() makes for the same
    // table, whose text has a marker for each value.
    QString shape = u'\x1d' + table;
    shape += u'\x1f';
    for (const NamedValue& column : first) {
        shape += column.name;
        shape += u'\x1f';
    }
    // The kinds are in the key because they choose the types in the text. The number of rows is
    // not: 250 rows of 3 columns bind 3 lists, with the same text as 2 rows.
    shape += kinds;
    QString& text = connection_->shapeText(shape);
    if (text.isEmpty()) {
        if (!namedAlike(rows))
            return std::nullopt;
        // A text or a NULL is typed as the column is, as it would be in a row of values.
        QStringList names, types;
        // Asked for once, and only if some kind does not settle its type by itself.
        const QHash<QString, QString>* known = nullptr;
        for (std::size_t column = 0; column < first.size(); ++column) {
            names += first[column].name;
            QString type = dialect::listType(char(kinds[qsizetype(column)].unicode()));
            if (type.isEmpty()) {
                if (!known)
                    known = &connection_->columnTypes(table);
                type = known->value(first[column].name.toLower());
                // An unknown column fails as it would in a row of values; a column of lists is not written as one.
                if (type.isEmpty() || type.startsWith(u'_'))
                    return std::nullopt;
            }
            types += type;
        }
        // Asking for the types may have sent a statement of the same shape meanwhile.
        QString& built = connection_->shapeText(shape);
        const QString named = names.join(", ");
        // For columns a and b of table t: "insert into t (a, b) select a, b from ... as listed (a,
        // b)", where the part left out unnests one list for each type, in the order of the
        // columns.
        built = "insert into " + table + " (" + named + ") select " + named + " from " + dialect::unnested(types) +
                " as listed (" + named + ")";
        // The text is there now, so this second pass skips the building and goes on to bind the
        // lists.
        return insertingLists(table, rows);
    }
    std::vector<Value> lists;
    lists.reserve(first.size());
    for (const std::vector<const Value*>& column : columns)
        lists.emplace_back(dialect::listOf(column));
    return Sql::withMarkers(text, std::move(lists));
}

// `build` runs only while no text is kept for the shape, and its values are dropped in favour of
// `values`. The shape must thus name everything that alters the text: two texts under one shape
// would leave the second caller with the first one's text.
Sql Statements::shaped(const QString& shape, const std::function<Sql()>& build, std::vector<Value> values) const {
    // Apart from the insertions' shapes, which begin with a table's name.
    QString& text = connection_->shapeText(u'\x1e' + shape);
    if (text.isEmpty()) {
        const Sql built = build();
        // Checked when the text is built. A NULL is refused because it would have been written
        // into the text as "null", leaving a value without its marker.
        if (built.values().size() != values.size() || std::ranges::any_of(values, &Value::isNull))
            throw std::logic_error("The statement " + shape.toStdString() +
                                   " binds other values than it was built with.");
        text = built.text();
    }
    return Sql::withMarkers(text, std::move(values));
}

int Statements::run(Statement statement) const {
    return connection_->change(statement, explanation_, Connection::Count::Read);
}

void Statements::write(Statement statement) const {
    connection_->change(statement, explanation_, Connection::Count::Unread);
}

Table Statements::query(Statement statement) const {
    return connection_->execute(statement, explanation_).rows;
}

// Without a packed shape for the table, the same columns are read by a plain select. `rest` is
// appended as it is, so it brings its own " where " or " order by ".
Table Statements::selectPacked(Text table, const QStringList& columns, const Sql& rest) const {
    const std::shared_ptr<const Connection::PackedShape> shape = connection_->packedShape(table, columns);
    if (!shape)
        return query(
            {Sql("select " + (columns.isEmpty() ? QString("*") : columns.join(", ")) + " from " + table) + rest,
             table.origin});
    return connection_->queryPacked({Sql("select " + shape->selectList + " from " + table) + rest, table.origin},
                                    explanation_, *shape);
}

std::vector<Table> Statements::selectPackedTogether(const std::vector<PackedSelect>& selects) const {
    std::vector<std::shared_ptr<const Connection::PackedShape>> shapes;
    for (const PackedSelect& select : selects)
        shapes.push_back(connection_->packedShape(select.table, select.columns));
    // One table without a packed shape sends every select on its own, as the parts of a union must
    // have the same two columns.
    if (selects.size() < 2 || std::ranges::find(shapes, nullptr) != shapes.end()) {
        std::vector<Table> tables;
        for (const PackedSelect& select : selects) {
            tables.push_back(selectPacked(
                select.table, select.columns,
                select.order.isEmpty() ? select.condition : select.condition + Sql(" order by " + select.order)));
        }
        return tables;
    }
    // Each part's rows are numbered in its own order, and come part by part in that order. A text of no stated
    // length is given a width that lets the driver read the rows many at a time; a longer one is read again alone.
    Sql parts("select part, cast(packed as varchar) as packed from (");
    for (std::size_t part = 0; part < selects.size(); ++part) {
        const PackedSelect& select = selects[part];
        if (part > 0)
            parts += Sql(" union all ");
        // The part's number sorts the union and tells whose row it is; the place keeps each
        // select's own order, which a union would not. The condition follows the table's name
        // directly, so it begins with " where " when there is one. Its values are appended with
        // its text, part by part.
        parts += Sql("select " + QString::number(part) + " as part, row_number() over (" +
                     (select.order.isEmpty() ? QString() : "order by " + select.order) + ") as place, " +
                     shapes[part]->selectList + " from " + select.table) +
                 select.condition;
    }
    parts += Sql(") as parts order by part, place");
    // Plain pointers, in the order of the part numbers. `shapes` owns what they point to and
    // outlives the call.
    std::vector<const Connection::PackedShape*> each;
    for (const auto& shape : shapes)
        each.push_back(shape.get());
    return connection_->queryPackedParts({parts, selects.front().table.origin}, explanation_, each);
}

std::optional<Row> Statements::row(Statement statement) const {
    const Table rows = query(statement);
    return rows.empty() ? std::nullopt : std::optional(rows.front());
}

Value Statements::value(Statement statement) const {
    const Table rows = query(statement);
    return rows.empty() ? Value() : rows.front().at(0);
}

bool Statements::exists(Statement select) const {
    return !query({"select 1 where exists (" + select + ")", select.origin}).empty();
}

// An empty key gives an empty condition and so no "where", which is how the row of a one-row table
// is read.
std::optional<Row> Statements::find(Text table, const Values& key) const {
    return row({Sql("select * from " + table) + where(equal(key)), table.origin});
}

// Without columns it tells whether the table has a row at all.
bool Statements::has(Text table, const Values& columns) const {
    return exists({Sql("select 1 from " + table) + where(equal(columns)), table.origin});
}

Value Statements::fun_traevalor(Text tables, const Sql& condition, const QString& column) const {
    const Sql select = Sql("select " + column + " from " + tables) + where(condition);
    // An explanation given through orSay() is kept; otherwise the failure shows the error itself
    // with the stop icon.
    const Statements explained = explanation_ ? *this : orSay({"{error}", Icon::Stop});
    // Two rows are enough to tell a single match from several, however many the condition meets.
    const Table rows = explained.query({dialect::firstRows(select, 2), tables.origin});
    return rows.size() == 1 ? rows.front().at(0) : Value("");
}

void Statements::insert(Text table, const Values& row) const {
    write({inserting(table, {row}), table.origin});
}

// front() relies on the insertion giving back its row, which the returning clause asks for.
Row Statements::insertAndRead(Text table, const Values& row, const QStringList& columns) const {
    const QString returned = columns.isEmpty() ? QStringLiteral("*") : columns.join(", ");
    return query({dialect::returning(inserting(table, {row}), returned), table.origin}).front();
}

// Up to rowsPerInsertion rows go in one statement through inserting(). More than that go as lists,
// or in batches of that size when some row cannot travel so.
void Statements::insertAll(Text table, const std::vector<Values>& rows) const {
    // Past one statement's worth, the rows travel as lists, one statement for each run of rows that name the same
    // columns, in their order.
    const auto travels = [](const Values& row) {
        return !row.empty() && std::ranges::none_of(
                                   row, [](const NamedValue& cell) { return cell.value.type() == Value::Type::Bytes; });
    };
    if (std::ssize(rows) > rowsPerInsertion && std::ranges::all_of(rows, travels)) {
        // Names in lower case, once each: a name given twice keeps its last value. A row that names its columns as
        // the row before, letter by letter, takes that row's names.
        std::vector<Values> listed;
        listed.reserve(rows.size());
        // The row whose spelling the next ones are compared with. It points at the caller's row,
        // as the names in `listed` are already in lower case.
        const Values* named = nullptr;
        // For each cell of the named row, its index in the merged cells. {A: 1, b: 2, a: 3} gives
        // cells a, b and places 0, 1, 0; the third cell then overwrites the first, so a is 3.
        std::vector<std::size_t> places;
        for (const Values& row : rows) {
            const bool asBefore = named && named->size() == row.size() &&
                                  std::ranges::equal(*named, row, [](const NamedValue& a, const NamedValue& b) {
                                      return a.name == b.name;
                                  });
            Values cells;
            if (asBefore) {
                // The merged cells of the row before, which can be fewer than this row's when a
                // name is repeated.
                cells.reserve(listed.back().size());
                for (const NamedValue& cell : listed.back())
                    cells.push_back({cell.name, Value()});
                for (std::size_t place = 0; place < row.size(); ++place)
                    cells[places[place]].value = row[place].value;
            } else {
                places.clear();
                for (const auto& [name, value] : row) {
                    const QString column = name.toLower();
                    const auto found = std::ranges::find(cells, column, &NamedValue::name);
                    places.push_back(std::size_t(found - cells.begin()));
                    if (found == cells.end())
                        cells.push_back({column, value});
                    else
                        found->value = value;
                }
                named = &row;
            }
            listed.push_back(std::move(cells));
        }
        const auto sameColumns = [](const Values& a, const Values& b) {
            return std::ranges::equal(a, b, {}, &NamedValue::name, &NamedValue::name);
        };
        // Only neighbours are grouped, which keeps the rows in the order given: rows of shapes P,
        // P, Q, P make three statements.
        for (auto first = listed.begin(); first != listed.end();) {
            const auto last =
                std::find_if(first, listed.end(), [&](const Values& row) { return !sameColumns(row, *first); });
            QStringList columns, picked;
            for (const NamedValue& cell : *first) {
                columns += cell.name;
                picked += "x." + cell.name;
            }
            // A list for each column whose values are of one kind; rows of the table's type where one is not.
            std::vector<Value> lists;
            QString kinds;
            for (std::size_t column = 0; column < first->size(); ++column) {
                std::vector<const Value*> values;
                values.reserve(std::size_t(last - first));
                for (auto row = first; row != last; ++row)
                    values.push_back(&(*row)[column].value);
                kinds += QLatin1Char(dialect::listKind(values));
                // After the first 'x' no more lists are made, as the branch for such rows sends
                // them whole and does not use `lists`.
                if (!kinds.contains(u'x'))
                    lists.emplace_back(dialect::listOf(values));
            }
            if (kinds.contains(u'x')) {
                write({Sql("insert into " + table + " (" + columns.join(", ") + ") select " + picked.join(", ") +
                           " from ") +
                           dialect::listedRows(table, std::vector<Values>(first, last), "x"),
                       table.origin});
            } else {
                // Called by shaped() at once or not at all, so capturing the locals by reference
                // holds.
                const auto build = [&] {
                    // A text or a NULL is typed as its column is.
                    const QHash<QString, QString>& known = connection().columnTypes(table);
                    QStringList types;
                    for (qsizetype column = 0; column < columns.size(); ++column) {
                        const QString type = dialect::listType(char(kinds[column].unicode()));
                        types += !type.isEmpty() ? type : known.value(columns[column], "varchar");
                    }
                    return Sql::withMarkers("insert into " + table + " (" + columns.join(", ") + ") select * from " +
                                                dialect::unnested(types),
                                            lists);
                };
                write({shaped(u'\x1d' + table + u'\x1f' + columns.join(u'\x1f') + u'\x1f' + kinds, build, lists),
                       table.origin});
            }
            first = last;
        }
        return;
    }
    if (!rows.empty() && std::ssize(rows) <= rowsPerInsertion) {
        write({inserting(table, rows), table.origin});
        return;
    }
    // Keeps a statement well below the driver's limit of 32,767 parameters.
    for (auto first = rows.begin(); first != rows.end();) {
        const auto last = first + std::min(rowsPerInsertion, rows.end() - first);
        write({inserting(table, std::vector<Values>(first, last)), table.origin});
        first = last;
    }
}

// The assignments come before the key in the text, and so do their values. `changes` must name a
// column, as "set" needs an assignment.
int Statements::update(Text table, const Values& changes, const Values& key) const {
    std::vector<Sql> assignments;
    for (const auto& [column, value] : changes)
        assignments.push_back(Sql(column + " = ") + Sql::of(value));
    return run({Sql("update " + table + " set ") + joined(assignments, ", ") + where(equal(key)), table.origin});
}

int Statements::increase(Text table, const Values& amounts, const Values& key) const {
    return run({increasing(table, amounts, key), table.origin});
}

int Statements::remove(Text table, const Values& key) const {
    return run({Sql("delete from " + table) + where(equal(key)), table.origin});
}

Table Statements::call(Text routine, const std::vector<Value>& arguments) const {
    return query({dialect::call(routine, arguments), routine.origin});
}

// The sum is the server's: {a: 5} gives "a = a + ?" with 5 bound, so the column's present value
// need not be read first. By SQL's rules a column that is NULL stays NULL.
Sql increasing(const QString& table, const Values& amounts, const Values& key) {
    std::vector<Sql> assignments;
    for (const auto& [column, amount] : amounts)
        assignments.push_back(Sql(column + " = " + column + " + ") + Sql::of(amount));
    return Sql("update " + table + " set ") + joined(assignments, ", ") + where(equal(key));
}

} // namespace nivar
