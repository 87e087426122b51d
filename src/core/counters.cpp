/*
 * Builds and runs the SQL that reads and advances running numbers. Small helpers turn a Counter
 * into expressions, hiding whether the column holds the next or the last number and whether it is
 * numeric or padded text. storing puts them together into one update that also returns the
 * upcoming number, and the functions that take numbers work back from that answer to the number
 * taken. Reading and writing in a single statement keeps two sessions from getting the same
 * number. These functions announce the counter to the connection before their update; peekNumber
 * neither announces nor locks.
 */
#include "core/counters.h"

#include "db/connection.h"
#include "db/dialect.h"

namespace nivar {
namespace {

/// The column as a number.
QString numeric(const Counter& counter) {
    // In a text column, blanks become NULL before the cast, which would fail on empty text.
    return counter.width == 0 ? counter.column : QString("cast(nullif(trim(%1), '') as bigint)").arg(counter.column);
}

/// The stored value, with an unused counter brought to its starting point.
QString stored(const Counter& counter) {
    return QString(counter.holds == Counter::Holds::Next ? "coalesce(nullif(%1, 0), 1)" : "coalesce(%1, 0)")
        .arg(numeric(counter));
}

/// A number as the column keeps it.
Sql asStored(const Counter& counter, const Sql& number) {
    if (counter.width == 0)
        return number;
    // With a width of 6, the number 42 is stored as 000042.
    return Sql("lpad(cast(") + number + Sql(QString(" as varchar), %1, '0')").arg(counter.width));
}

// A column that holds 15 as Next and one that holds 14 as LastUsed both give 15 here.
QString upcoming(const Counter& counter) {
    return stored(counter) + (counter.holds == Counter::Holds::Next ? "" : " + 1");
}

std::optional<qint64> numberFrom(const Statements& db, const Sql& statement) {
    const std::optional<Row> row = db.row(statement);
    return row ? std::optional(row->at(0).integer()) : std::nullopt;
}

/// The update that stores the value and returns, as "upcoming", the number that the counter gives after that.
Sql storing(const Counter& counter, const Sql& value) {
    // The returned expression is worked out on the row as updated, so callers must subtract what
    // they took.
    const Sql update = Sql("update " + counter.table + " set " + counter.column + " = ") + asStored(counter, value);
    return dialect::returning(update + where(equal(counter.key)), upcoming(counter) + " as upcoming");
}

/// Stores the value, and answers the number that the counter would give after that.
std::optional<qint64> store(const Statements& db, const Counter& counter, const Sql& value) {
    return numberFrom(db, storing(counter, value));
}

Sql typedValue(const Counter& counter, qint64 typed) {
    // If the counter would give 15 and 15 is typed, it moves on to 16. For any other number the
    // column gets its own value back; the update still runs because it is what locks the row.
    const QString value = QString("case when %1 = :typed then %2 + 1 else %3 end")
                              .arg(upcoming(counter), stored(counter), numeric(counter));
    return Sql(value, {{"typed", typed}});
}

} // namespace

std::optional<qint64> raiseAtLeast(const Statements& db, const Counter& counter, qint64 next) {
    db.connection().takingCounter();
    // A LastUsed column has to hold one less: for a next number of 100 it stores 99, where a Next
    // column stores 100.
    const qint64 value = counter.holds == Counter::Holds::Next ? next : next - 1;
    return store(db, counter, Sql(QString("greatest(%1, :least)").arg(stored(counter)), {{"least", value}}));
}

std::optional<qint64> peekNumber(const Statements& db, const Counter& counter) {
    return numberFrom(db, Sql("select " + upcoming(counter) + " as upcoming from " + counter.table) +
                              where(equal(counter.key)));
}

std::optional<qint64> takeNumber(const Statements& db, const Counter& counter, int count) {
    db.connection().takingCounter();
    // Taking 3 from a Next column at 15 stores 18 and returns 18, and 18 - 3 gives 15 as the first
    // number. A LastUsed column at 14 stores 17, returns 18 and gives 15 too.
    const std::optional<qint64> after = store(db, counter, Sql(stored(counter) + " + ") + Sql::of(count));
    return after ? std::optional(*after - count) : std::nullopt;
}

std::optional<qint64> takeTypedNumber(const Statements& db, const Counter& counter, qint64 typed) {
    db.connection().takingCounter();
    return store(db, counter, typedValue(counter, typed));
}

std::vector<std::optional<qint64>> takeNumbers(const Statements& db, const std::vector<CounterTake>& takes,
                                               const std::vector<IdentityDraw>& identities) {
    // A lone take needs no WITH and goes out as a plain update.
    if (takes.size() == 1 && identities.empty()) {
        const CounterTake& take = takes.front();
        return {take.typed ? takeTypedNumber(db, take.counter, *take.typed) : takeNumber(db, take.counter, take.count)};
    }
    if (takes.empty() && identities.empty())
        return {};
    // Drawing identities alone does not mark the transaction as holding a counter.
    if (!takes.empty())
        db.connection().takingCounter();
    // Each update a part of the WITH, and each answer a column: the scalar reads take the counters in their order.
    Sql parts("with ");
    Sql answers(" select ");
    for (std::size_t place = 0; place < takes.size(); ++place) {
        const CounterTake& take = takes[place];
        const QString name = QString("n%1").arg(place);
        if (place > 0) {
            parts += ", ";
            answers += ", ";
        }
        parts += Sql(name + " as (") +
                 storing(take.counter, take.typed ? typedValue(take.counter, *take.typed)
                                                  : Sql(stored(take.counter) + " + ") + Sql::of(take.count)) +
                 ")";
        // Read as a scalar, an update that matched no row gives NULL in its column, so one missing
        // counter does not take away the answers of the others.
        answers += Sql(QString("(select upcoming from %1) as %1").arg(name));
    }
    for (std::size_t place = 0; place < identities.size(); ++place) {
        // The comma is left out only for the first identity when no counter comes before it.
        answers += Sql(takes.empty() && place == 0 ? "" : ", ") +
                   Sql(dialect::nextIdentity(":table", ":column") + QString(" as d%1").arg(place),
                       {{"table", identities[place].table}, {"column", identities[place].column}});
    }
    const Row row = db.query(takes.empty() ? answers : parts + answers).front();
    std::vector<std::optional<qint64>> numbers;
    // Columns are read by position: the takes first, then the identities. With two takes, the
    // first identity is column 2.
    for (std::size_t place = 0; place < takes.size(); ++place) {
        const Value& upcoming = row.at(int(place));
        // NULL means that the counter's row is missing. A typed take answers the upcoming number
        // as it is; the others go back by their count to the first number taken.
        if (upcoming.isNull())
            numbers.emplace_back();
        else
            numbers.emplace_back(takes[place].typed ? upcoming.integer() : upcoming.integer() - takes[place].count);
    }
    for (std::size_t place = 0; place < identities.size(); ++place) {
        const Value& drawn = row.at(int(takes.size() + place));
        numbers.push_back(drawn.isNull() ? std::nullopt : std::optional(drawn.integer()));
    }
    return numbers;
}

std::optional<qint64> takeNumberWithin(const Statements& db, const Counter& counter, qint64 first, qint64 last) {
    db.connection().takingCounter();
    // With a range of 100 to 199, an upcoming 150 is taken as it is, while 200 or a number left
    // from an earlier range gives 100.
    const QString taken =
        QString("case when %1 between :first and :last then %1 else :first end").arg(upcoming(counter));
    // A Next column must store the number after the one taken. Either way the upcoming number is
    // then one beyond it, hence the - 1 below.
    const QString value = counter.holds == Counter::Holds::Next ? taken + " + 1" : taken;
    const std::optional<qint64> after = store(db, counter, Sql(value, {{"first", first}, {"last", last}}));
    return after ? std::optional(*after - 1) : std::nullopt;
}

} // namespace nivar
