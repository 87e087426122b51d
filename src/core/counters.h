#pragma once

#include "db/statements.h"

namespace nivar {

/// A running number kept in a numeric column. Each function is one request, and answers nothing when the counter's
/// row is missing. Taking a number locks the row until the transaction ends; a rollback gives the number back. The
/// connection knows from then on that its transaction holds a counter (Connection::holdsCounter).
///
///     takeNumber(db.orSay("No fue posible ..."), {"facajas", "nconsfactu", {{"ccodigocaj", code}}})
struct Counter {
    enum class Holds {
        /// The number to use next, where 0 and NULL count as 1.
        Next,
        LastUsed,
    };

    QString table;
    QString column;
    /// Empty for a table of one row.
    Values key;
    Holds holds = Holds::Next;
    /// 0 for a numeric column; for a text column that keeps the number zero-padded, its width. Empty text counts as 0.
    int width = 0;
};

/// The number that would be taken now.
std::optional<qint64> peekNumber(const Statements& db, const Counter& counter);
/// Takes `count` consecutive numbers, and answers the first.
std::optional<qint64> takeNumber(const Statements& db, const Counter& counter, int count = 1);
/// For a number that the user typed: the counter advances only when that is the one it would give. Its row is
/// locked either way, so that a check for duplicates can follow. Answers the number it would give next.
std::optional<qint64> takeTypedNumber(const Statements& db, const Counter& counter, qint64 typed);
/// Makes the counter give at least `next` from now on; a counter that is already beyond it keeps its value, so that
/// it never moves back. Answers the number it gives next.
std::optional<qint64> raiseAtLeast(const Statements& db, const Counter& counter, qint64 next);
/// One counter's part in takeNumbers: `count` consecutive numbers, or the number that the user typed, as
/// takeTypedNumber takes it.
struct CounterTake {
    Counter counter;
    std::optional<qint64> typed;
    int count = 1;
};
/// A column that numbers its table's rows from a sequence of its own (an identity or serial column): drawn as the
/// server draws it for a row that leaves the column out, and, as there, never given back by a rollback.
struct IdentityDraw {
    QString table;
    QString column;
};
/// Takes from each counter, in their order and in one request, and answers for each what takeNumber or
/// takeTypedNumber would: for a posting that needs several numbers at once. Then, in the same request, the next
/// number of each identity, in their order, or nothing for a column that has no sequence; an identity named
/// several times is drawn as many times, for as many rows.
std::vector<std::optional<qint64>> takeNumbers(const Statements& db, const std::vector<CounterTake>& takes,
                                               const std::vector<IdentityDraw>& identities = {});
/// For a numbering that starts again each period: takes the counter's number while it lies between `first` and
/// `last`, and `first` otherwise.
std::optional<qint64> takeNumberWithin(const Statements& db, const Counter& counter, qint64 first, qint64 last);

} // namespace nivar
