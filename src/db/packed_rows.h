#pragma once

#include "base/value.h"

#include <QStringList>

#include <optional>
#include <string_view>
#include <vector>

namespace nivar {
class DbError;
}

namespace nivar::packed {

// A row read as one cell. The driver converts each cell that it hands over on its own, at a thousand instructions or
// more a cell, however short: a wide row that a posting reads for every line (a product's) comes cheaper as the text
// of the server's record, "(12,abc,,"a b")", unpacked here by the types of the table's columns.

/// The kind of value that a column of that server type reads as, as the driver gives it; nothing for a type whose
/// record text is not read here, whose table is then read cell by cell.
std::optional<Value::Type> kindOf(const QString& serverType);

/// The select list that packs the columns: one text cell, "packed". A `varchar` of no stated length, to which the
/// driver gives a width of 255, so that the rows are read many at a time; a longer one is read again by itself.
QString selectList(const QStringList& columns);

/// A record's text, of `row` (a row value, such as a subquery's alias), as one cell of 1,000 characters, which the
/// driver reads many rows at a time where rows are wider than `selectList`'s width. The server cuts a longer text
/// short, wherever the bound falls in it: a record of a bounded statement that cannot be read is taken for one cut
/// short, and the statement is read again with `unbounded`.
QString boundedRecord(const QString& row);
/// The statement's text with each `boundedRecord` of no stated length, whose longer rows are read by themselves; the
/// same text where it has none.
QString unbounded(const QString& statement);

/// The values of a record's text, each read as its kind. A DbError for a text that is not a record of that many
/// values, or a value that is not of its kind: a number that is none, such as NaN, is never read as 0.
std::vector<Value> unpacked(QStringView record, const std::vector<Value::Type>& kinds);
/// The same of the record's UTF-8, as the driver hands it over. A text of a column that `before`, the values of the
/// record read just before, holds the same is that value, which shares its characters: the rows of a report repeat a
/// product's name or a kind of movement row after row.
std::vector<Value> unpacked(std::string_view record, const std::vector<Value::Type>& kinds,
                            const std::vector<Value>* before);

} // namespace nivar::packed
