/*
 * Answers questions about tables, columns and named objects from memory, and queries the database
 * when something is asked for the first time. Column questions end in knownTable, which reads one
 * table at a time; views, routines and schemas end in object, which reads all of them in one
 * query. The select lists and the checks of names are built on those two. An answer that something
 * is missing is kept as well, so a change of schema goes unseen until forget empties the caches
 * together.
 */
#include "db/catalogue.h"

#include "base/texts.h"
#include "db/dialect.h"

namespace nivar {
namespace {

Value::Type typeOf(const QString& category) {
    static const QHash<QString, Value::Type> types{{"N", Value::Type::Number},
                                                   {"D", Value::Type::DateTime},
                                                   {"B", Value::Type::Logical},
                                                   {"U", Value::Type::Bytes}};
    // A category outside the four listed counts as text, which also makes its values subject to
    // the cutting in fitted.
    return types.value(category, Value::Type::Text);
}

} // namespace

bool Catalogue::fnc_existecampotabla(const QString& table, const QString& column) {
    return this->column(table, column).has_value();
}

bool Catalogue::fnc_activocampotabla(const QString& table, const QString& column) {
    const QString key = table.toLower() + '.' + column.toLower();
    if (const auto known = inUse_.constFind(key); known != inUse_.constEnd())
        return *known;
    // The order matters: the query names geopccampo, so it must not run where that table is
    // absent. A missing column or a missing geopccampo gives false without a request, and that
    // false is kept too.
    const bool inUse = fnc_existecampotabla(table, column) && hasTable("geopccampo") &&
                       db_.exists("select 1 from geopccampo where ctablacamp = :table and cnombcampo = :column and "
                                  "cenusocamp = 'S'",
                                  {{"table", table}, {"column", column}});
    inUse_.insert(key, inUse);
    return inUse;
}

bool Catalogue::fnc_existecampostabla(const QString& table, const QStringList& columns) {
    // Stops at the first missing column; an empty list gives true.
    return std::ranges::all_of(columns, [&](const QString& column) { return fnc_existecampotabla(table, column); });
}

bool Catalogue::fnc_existentablas(const QStringList& tables) {
    return std::ranges::all_of(tables, [&](const QString& table) { return hasTable(table); });
}

bool Catalogue::fnc_existeusp(const QString& name) {
    return object(ObjectKind::Routine, name) != nullptr;
}

bool Catalogue::fnc_existenusps(const QStringList& names) {
    return std::ranges::all_of(names, [&](const QString& name) { return fnc_existeusp(name); });
}

bool Catalogue::fnc_existenparametrosusp(const QString& routine, const QString& parameter) {
    const Row* found = object(ObjectKind::Routine, routine);
    // The parameters arrive as one text separated by commas. A routine that was not found gives
    // false before its row is read.
    return found && isOneOf(QString(parameter).remove('@'), found->text("parameters").split(','));
}

bool Catalogue::hasView(const QString& name) {
    return object(ObjectKind::View, name) != nullptr;
}

bool Catalogue::hasSchema(const QString& name) {
    return object(ObjectKind::Schema, name) != nullptr;
}

namespace {

/// A name as the catalogue keeps it: in lower case, without blanks around it. Names that the program spells so already
/// are taken as they are, without a copy.
QString keyOf(const QString& name) {
    // The check for an empty name comes first because front and back need at least one character.
    const bool plain = !name.isEmpty() && !name.front().isSpace() && !name.back().isSpace() &&
                       std::ranges::none_of(name, [](QChar character) { return character.isUpper(); });
    return plain ? name : name.trimmed().toLower();
}

} // namespace

// The reference points into tables_, so use it before asking for another table: an insertion may
// move the entries, and forget removes them.
const Catalogue::KnownTable& Catalogue::knownTable(const QString& table) {
    const QString key = keyOf(table);
    auto found = tables_.find(key);
    if (found != tables_.end())
        return *found;
    // Entries are stored without quotes, so a quoted name misses the first lookup and is found by
    // this second one, sharing the entry of the unquoted spelling.
    const QString name = QString(key).remove('"');
    found = tables_.find(name);
    if (found == tables_.end()) {
        KnownTable known;
        // The last part is the table and the one before it the schema: "ventas.factura" gives
        // "ventas" and "factura", while "factura" alone gives an empty schema.
        for (const Row& row : db_.query(dialect::columnsOf(name.section('.', -2, -2), name.section('.', -1)))) {
            // The position is the size before the column is appended, so this line must precede
            // the push_back: the first column gets 0.
            known.positions.insert(row.text("name"), known.columns.size());
            known.columns.push_back(
                {row.text("name"), typeOf(row.text("type")), int(row.integer("length")), int(row.integer("decimals"))});
        }
        // A table for which no columns came back is stored with an empty list. hasTable reads that
        // as absent, and the query is not repeated.
        found = tables_.insert(name, known);
    }
    return *found;
}

std::vector<ColumnInfo> Catalogue::columns(const QString& table) {
    return known(table);
}

std::optional<ColumnInfo> Catalogue::column(const QString& table, const QString& column) {
    const KnownTable& known = knownTable(table);
    const auto found = known.positions.constFind(keyOf(column));
    return found == known.positions.cend() ? std::nullopt : std::optional(known.columns[*found]);
}

Values Catalogue::existing(const QString& table, Values values) {
    std::erase_if(values, [&](const NamedValue& item) { return !fnc_existecampotabla(table, item.name); });
    return values;
}

QString Catalogue::selectList(const QString& table, const QStringList& columns, const QString& alias) {
    // A posting asks for the same list on every document, most often of a constant list of columns, whose letters
    // need not be read again to tell it: the lists asked for last are kept, and told by their data.
    for (const AskedList& asked : askedLists_) {
        if (asked.columns.isSharedWith(columns) && asked.table == table && asked.alias == alias)
            return asked.list;
    }
    // The separators keep table, alias and columns apart, so that different requests do not run
    // together into one key. An empty text marks a list not made yet, which works because
    // presentOf gives at least "*". The reference stays valid during that call, since presentOf
    // does not touch selectLists_.
    QString& known = selectLists_[table + u'\x1e' + alias + u'\x1e' + columns.join(u'\x1f')];
    if (known.isEmpty())
        known = presentOf(table, columns, alias);
    AskedList asked{.columns = columns, .table = table, .alias = alias, .list = known};
    // Once 16 lists are kept, new ones overwrite the slots in turn: the first replacement takes
    // slot 0, the next slot 1, and after slot 15 comes 0 again.
    if (askedLists_.size() < keptAskedLists)
        askedLists_.push_back(std::move(asked));
    else
        askedLists_[nextAskedList_++ % keptAskedLists] = std::move(asked);
    return known;
}

QString Catalogue::presentOf(const QString& table, const QStringList& columns, const QString& alias) {
    const QString prefix = alias.isEmpty() ? QString() : alias + '.';
    QStringList present;
    for (const QString& column : columns) {
        if (fnc_existecampotabla(table, column))
            present += prefix + column;
    }
    // With alias "d" and columns "a" and "b", of which the table has just "b", the result is
    // "d.b"; with neither it is "d.*".
    return present.isEmpty() ? prefix + '*' : present.join(", ");
}

Values Catalogue::fitted(const QString& table, Values values) {
    for (auto& [name, value] : values) {
        if (value.type() != Value::Type::Text)
            continue;
        // A length of 0 means unlimited or unknown and must not cut, or the text would be emptied.
        // For a length of 3, "abcdef" becomes "abc"; text meant for a column of another type stays
        // whole.
        if (const auto info = column(table, name); info && info->type == Value::Type::Text && info->length > 0)
            value = value.text().left(info->length);
    }
    return values;
}

QString Catalogue::tableIn(const QString& database, const QString& table) {
    if (!hasSchema(database))
        throw DbError(QString("No existe la base de datos %1.").arg(database.trimmed()));
    return dialect::quoted(database.trimmed()) + '.' + dialect::quoted(table);
}

QString Catalogue::columnOf(const QString& table, const QString& column) {
    // The lookup ignores blanks around the name, so the name is trimmed again before quoting;
    // otherwise the blanks would become part of the quoted identifier.
    if (!fnc_existecampotabla(table, column))
        throw DbError(QString("No existe la columna %1 en la tabla %2.").arg(column.trimmed(), table));
    return dialect::quoted(column.trimmed());
}

void Catalogue::forget() {
    tables_.clear();
    selectLists_.clear();
    askedLists_.clear();
    derived_.clear();
    inUse_.clear();
    // askedObjects_ holds pointers to the rows in objects_, so both must be emptied together.
    // Pointers and references obtained earlier from object or knownTable are invalid after this
    // call.
    objects_.reset();
    for (auto& asked : askedObjects_)
        asked.clear();
    db_.forgetPreparedStatements();
}

const Row* Catalogue::object(ObjectKind kind, const QString& name) {
    QHash<QString, const Row*>& asked = askedObjects_[std::size_t(kind)];
    if (const auto known = asked.constFind(name); known != asked.constEnd())
        return *known;
    if (!objects_) {
        QHash<QString, Row> objects;
        for (const Row& row : db_.query(dialect::namedObjects()))
            objects.insert(row.text("kind") + ' ' + row.text("name").toLower(), row);
        // Assigned after the whole result is read: if the query throws, objects_ stays unset and
        // the next question tries again.
        objects_ = objects;
    }
    // In the order of ObjectKind, whose value is the index; the words must equal the "kind" texts
    // of the query, as they form the first half of the key.
    static const std::array<QString, 4> kinds{"table", "view", "routine", "schema"};
    // The rows stay where they are until forget(), which empties what was asked too.
    const auto found = objects_->constFind(kinds[std::size_t(kind)] + ' ' + name.trimmed().toLower());
    // Null is stored for an unknown name, so it is not searched for again. The key here is the
    // name as spelt, so "Foo" and "foo" take two entries that point to the same row.
    return asked[name] = found == objects_->constEnd() ? nullptr : &*found;
}

} // namespace nivar
