#pragma once

#include "base/table.h"
#include "db/db_error.h"
#include "db/sql.h"

#include <functional>

namespace nivar {

class Connection;

/// A statement's text, and the place in the code that runs it, for the error log.
template <typename Text>
struct Located : Text {
    template <std::convertible_to<Text> Source>
    Located(Source&& text, std::source_location origin = std::source_location::current())
        : Text(std::forward<Source>(text)), origin(origin) {}

    std::source_location origin;
};

/// The ways to run a statement. Each is one request to the server, and throws DbError when it fails.
/// Table and column names are the caller's own; a name that comes from data goes through Catalogue first.
class Statements {
public:
    using Text = const Located<QString>&;
    using Statement = const Located<Sql>&;

    /// The same statements, with the message that their failure shows: db.orSay("No fue posible ...").run(...).
    Statements orSay(Message message) const { return {*connection_, std::move(message)}; }
    /// The connection that runs them.
    Connection& connection() const { return *connection_; }

    /// The number of rows changed.
    int run(Statement statement) const;
    /// An insert, update or delete whose count of rows is not read: while a GatheredWrites lives, it waits to be sent
    /// with others. Any other statement is run at once.
    void write(Statement statement) const;
    Table query(Statement statement) const;
    /// The first row, if any.
    std::optional<Row> row(Statement statement) const;
    /// The first column of the first row; NULL without a row.
    Value value(Statement statement) const;
    bool exists(Statement select) const;

    int run(Text text, const Bindings& bindings) const { return run(bound(text, bindings)); }
    void write(Text text, const Bindings& bindings) const { write(bound(text, bindings)); }
    Table query(Text text, const Bindings& bindings) const { return query(bound(text, bindings)); }
    std::optional<Row> row(Text text, const Bindings& bindings) const { return row(bound(text, bindings)); }
    Value value(Text text, const Bindings& bindings) const { return value(bound(text, bindings)); }
    bool exists(Text text, const Bindings& bindings) const { return exists(bound(text, bindings)); }

    /// The rows of `select columns from table` and `rest` (a condition, an order, a lock), each read as one cell that
    /// the server packs and that is unpacked by the table's column types: the same rows, of the columns as named, at
    /// a fraction of the driver's work for a wide row. A table with a column of another type is read cell by cell.
    Table selectPacked(Text table, const QStringList& columns, const Sql& rest) const;
    /// One of the selects that `selectPackedTogether` sends: the columns of the table's rows that meet the condition,
    /// in the order of the expressions of `order` (in no order without them).
    struct PackedSelect {
        Located<QString> table;
        QStringList columns;
        Sql condition;
        QString order;
    };
    /// The rows of each select, read packed as `selectPacked` reads them, in one request: reads that follow one
    /// another with nothing to wait for between them. Each comes in its own order, and sees what was committed when
    /// the request began. Where a table cannot be read packed, each select is a request of its own.
    std::vector<Table> selectPackedTogether(const std::vector<PackedSelect>& selects) const;
    /// The whole row with that key; with no key, the row of a one-row table.
    std::optional<Row> find(Text table, const Values& key = {}) const;
    /// Whether the table has a row with those values.
    bool has(Text table, const Values& columns) const;
    /// One value of the one row that meets the condition; an empty text when there is none, or several.
    Value fun_traevalor(Text tables, const Sql& condition, const QString& column) const;

    void insert(Text table, const Values& row) const;
    /// The row as stored, with its identity and defaults; only the columns named, when some are.
    Row insertAndRead(Text table, const Values& row, const QStringList& columns = {}) const;
    /// Many rows in few requests. A column that only some rows name takes its default in the others.
    void insertAll(Text table, const std::vector<Values>& rows) const;
    /// The statement that insertAll runs, for one that adds to it (a header and its lines in one request): its text
    /// is built once for each shape of rows and kept with its prepared statement.
    Sql inserting(const QString& table, const std::vector<Values>& rows) const;
    /// The rows as one statement however many they are, when their columns can travel as lists; nothing when they
    /// cannot, and then insertAll sends them in statements of at most rowsPerInsertion rows.
    std::optional<Sql> insertingAsLists(const QString& table, const std::vector<Values>& rows) const {
        return rows.size() > 1 ? insertingLists(table, rows) : std::nullopt;
    }
    /// A statement whose text depends only on what `shape` names: `build` makes it the first time, and its text is
    /// kept as long as the connection's prepared statements. Each call binds `values`, in the order of its markers,
    /// and none of them NULL.
    Sql shaped(const QString& shape, const std::function<Sql()>& build, std::vector<Value> values) const;
    int update(Text table, const Values& changes, const Values& key) const;
    /// Adds to the columns, so that what other workstations add meanwhile is kept.
    int increase(Text table, const Values& amounts, const Values& key) const;
    int remove(Text table, const Values& key) const;
    /// A stored routine's rows, or its output parameters as one row.
    Table call(Text routine, const std::vector<Value>& arguments = {}) const;

protected:
    Statements(Connection& connection, std::optional<Message> explanation = {})
        : connection_(&connection), explanation_(std::move(explanation)) {}

private:
    /// Several rows as one list for each column, for as many rows as there are; nothing when a column's values differ
    /// in kind, or the server does not know it.
    std::optional<Sql> insertingLists(const QString& table, const std::vector<Values>& rows) const;
    static Located<Sql> bound(Text text, const Bindings& bindings) { return {Sql(text, bindings), text.origin}; }

    Connection* connection_;
    std::optional<Message> explanation_;
};

/// "insert into table (...) values (...), (...)", for the dialect's variations on it.
Sql insertion(const QString& table, const std::vector<Values>& rows);
/// "update table set a = a + ..., ..." for the row with that key.
Sql increasing(const QString& table, const Values& amounts, const Values& key);
/// The most rows that insertAll puts in one statement.
constexpr std::ptrdiff_t rowsPerInsertion = 100;

} // namespace nivar
