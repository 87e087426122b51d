#pragma once

#include "db/sql.h"

#include <optional>
#include <utility>
#include <vector>

namespace nivar {
class DbError;
}

/// Whatever differs between database servers is written here and nowhere else.
namespace nivar::dialect {

/// The parameter marker for a value of that type.
QString marker(const Value& value);
/// Which marker the value takes, as a letter: two values of one letter take the same marker.
char markerKind(const Value& value);
/// A name, safe to stand in a statement. Names from data go through Catalogue, which also checks them.
QString quoted(const QString& name);

/// The settings, by name and value, under which a transaction's statements are planned: set for each transaction as
/// it begins (`Connection::begin`), and for the bench's copies that replay them.
const std::vector<std::pair<QString, QString>>& transactionPlanning();
/// The settings under which a report's reads that its workers sum by document are planned (PlannedForWorkers).
const std::vector<std::pair<QString, QString>>& workersPlanning();

/// A statement that the server can keep as a named plan, with its markers numbered ($1, $2, ...) as a plan's
/// parameters are, and how many there are; nothing for a statement that cannot be so kept (a command, a call).
/// Markers inside quoted texts, quoted names, dollar-quoted bodies and comments are not markers.
struct NumberedMarkers {
    QString text;
    std::size_t count = 0;
};
std::optional<NumberedMarkers> numberedMarkers(const QString& statement);

/// The select, holding its rows until the transaction ends. With an "order by" they are locked in that order.
Sql locked(const Sql& select);
/// Locks the tables against writers until the transaction ends; readers go on. A writer that holds one waits
/// behind it, so what it writes falls wholly before or after.
Sql lockedAgainstWriters(const QStringList& tables);
/// The select, cut to its first rows.
Sql firstRows(const Sql& select, int count = 1);
/// The insert, update or delete, yielding those columns of the rows it touched.
Sql returning(const Sql& statement, const QString& columns);
/// The insert, skipping rows whose key exists, even when another workstation is adding them right now.
Sql unlessPresent(const Sql& insert);
/// Runs the delete, then the statement, which reads exactly the deleted rows as the table `name`.
Sql withDeleted(const Sql& deletion, const QString& name, const Sql& statement);
/// A call of a stored routine. Its rows, or its output parameters, come back as a result.
Sql call(const QString& routine, const std::vector<Value>& arguments);
/// The same with its arguments by name, in any order: a routine whose parameters are many and named.
Sql callNamed(const QString& routine, const std::vector<std::pair<QString, Value>>& arguments);

/// The expression matches a pattern with "%" and "_", without regard to case.
Sql like(const QString& expression, const QString& pattern);
/// The expression holds the text, or starts with it, taken literally and without regard to case.
Sql contains(const QString& expression, const QString& text);
Sql startsWith(const QString& expression, const QString& text);
/// The expression equals one of the texts, bound as one value however many there are, so that a statement over
/// thousands of codes keeps one parameter and one shape. Compared in the expression's collation, as "in" would.
Sql isOneOf(const QString& expression, const QStringList& texts);
/// Rows sent as one value, however many they are, read back as a table named `name` with the columns of `table`'s
/// own rows: those a row does not name are NULL. The values are the parameters' texts, so each column reads them as
/// it would read its parameter. Bytes cannot travel so.
Sql listedRows(const QString& table, const std::vector<Values>& rows, const QString& name);
/// The texts, each an expression, joined into one.
QString joined(const QStringList& texts);
/// The rows whose columns, compared in their order, come after the values, or before them backwards: the next
/// rows of a list in that order.
Sql beyond(const QStringList& columns, const std::vector<Value>& values, bool backwards = false);

/// Whether the statement failed on a row whose key, or other unique value, the table already has.
bool isDuplicateKey(const DbError& error);
/// Whether it was the table's primary key.
bool duplicatesPrimaryKey(const DbError& error, const QString& table);

/// An "order by" item for an expression that can be NULL, which sorts lowest.
QString nullsLowest(const QString& expression, bool descending = false);

/// The expression compared byte by byte: quicker where the values that it meets match exactly (codes), and blind to
/// the texts' case-blind collation.
QString bytewise(const QString& expression);
/// The expression in the texts' case-blind collation, as a column of theirs compares.
QString caseBlind(const QString& expression);
/// A select's list that keeps the first row of each group of rows that share the keys, in the select's order, which
/// begins with the keys: "select " + firstOfEach("a.code") + " a.code, a.amount from ... order by a.code, a.day".
QString firstOfEach(const QString& keys);

/// The list of texts that one text holds, joined by the separator: the value of a marker, or an expression.
QString textList(const QString& text, QChar separator);
/// Each item of a list, a row each, as a select's column.
QString eachOf(const QString& list);
/// The items of the lists side by side, a row for each place, as a table `name` of the `columns` (one for each list,
/// then the place, from 1): a select's "from" item.
QString sideBySide(const QStringList& lists, const QString& name, const QStringList& columns);

/// The next number of the identity of a table's column, as an insertion that leaves it out would draw it.
QString nextIdentity(const QString& table, const QString& column);

/// A lock of the session's, of a class and a key (an integer expression), which the server frees when the session
/// ends: taking it answers whether it was taken, at once and without waiting. A shared one may be held by several.
QString takeSessionLock(int lockClass, const QString& key, bool shared);
QString freeSessionLock(int lockClass, const QString& key, bool shared);
/// Whose session locks `sessionLockHeld` counts.
enum class LockHolder { AnySession, ThisSession, OtherSessions };
/// Whether a session holds the lock of the class and the key, shared or not.
QString sessionLockHeld(int lockClass, const QString& key, LockHolder holder = LockHolder::AnySession);
/// A lock's key for a text: the same for the same letters whatever their case, and never negative.
QString lockKeyOf(const QString& text);

/// The server's date and time.
QString now();
QString dayOf(const QString& expression);
QString plusDays(const QString& expression, const QString& days);
QString daysBetween(const QString& from, const QString& to);
/// A moment with its time of day at midnight.
QString startOfDay(const QString& expression);
/// The first day of the month that many months before the server's current month.
QString monthsAgo(int months);
/// A moment's day as text, "DD/MM/YYYY".
QString dayMonthYear(const QString& expression);
/// A moment's hour as text, "h:mm AM" in eight characters, the hour and minutes right-aligned in five.
QString hourOfDay(const QString& expression);

/// One row with the type letter ("N" number, "D" date, else text) of each column of the select.
Sql typesOf(const Sql& select, int columns);

QString databaseName();
QString serverName();
/// name, type, length, decimals of each column of a table or view, in order.
Sql columnsOf(const QString& schema, const QString& table);
/// name and type of each column of a table named as a statement names it, the type as a cast may name it.
Sql columnTypesOf(const QString& table);
/// For each table of the current schema, its name and "columns": each column's name and type as above, the two
/// apart by a unit separator and the columns by a record separator.
Sql everyColumnType();
/// The kind of a list of values, as markerKind gives a value's: '0' when all are NULL, 'I' for integers of which
/// some need a bigint, and 'x' for values of two kinds, or bytes, which no list takes.
char listKind(const std::vector<const Value*>& values);
/// A list's type where its kind gives one; empty for texts and NULLs, which take their column's.
QString listType(char kind);
/// The rows of a table's columns, each column one bound list of the type named: "unnest(cast(? as numeric[]), ...)".
QString unnested(const QStringList& types);
/// A list of values, each written as it would be bound alone, for a marker of unnested.
QString listOf(const std::vector<const Value*>& values);
/// kind ("table", "view", "routine" or "schema"), name, and a routine's parameter names joined by commas.
Sql namedObjects();

} // namespace nivar::dialect
