/*
 * Keeps rows whose values line up by position with one shared Columns object, and derives new
 * tables from them. Rows that enter take the table's own Columns, and addColumn swaps in a longer
 * one for the table and its rows together, so that positions stay right. Sorting, removing
 * duplicates and grouping go through RowOrder and compare, so texts that differ only in case count
 * as equal there.
 */
#include "base/table.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace nivar {
namespace {

/// Orders the rows of one table by some of its columns.
class RowOrder {
public:
    // Names become positions once, so that comparing rows needs no lookup. "-nsaldo" is looked up
    // as "nsaldo" and kept as descending.
    RowOrder(const Columns& all, const QStringList& columns) {
        for (const QString& column : columns) {
            const bool descending = column.startsWith('-');
            const qsizetype position = all.indexOf(column.mid(descending ? 1 : 0));
            if (position < 0)
                throw std::out_of_range("No existe la columna " + column.toStdString() + ".");
            keys_.push_back({position, descending});
        }
    }

    bool operator()(const Row& a, const Row& b) const {
        for (const auto& [position, descending] : keys_) {
            if (const auto order = compare(a.at(position), b.at(position)); order != 0)
                return descending ? order > 0 : order < 0;
        }
        // Rows that tie on all keys are not less either way, the strict order that
        // std::stable_sort and std::set require.
        return false;
    }

private:
    std::vector<std::pair<qsizetype, bool>> keys_;
};

} // namespace

Table::Table(const QStringList& columns) : columns_(std::make_shared<Columns>(columns)) {}

Table::Table(const QStringList& columns, const std::vector<std::vector<Value>>& rows) : Table(columns) {
    for (const auto& values : rows)
        add(values);
}

void Table::add(std::vector<Value> values) {
    rows_.emplace_back(columns_, std::move(values));
}

void Table::append(const Row& row) {
    if (row.columns() == columns())
        return add(row.values_);
    // The table is widened first, so that its columns cover the row's. A row (b, c) added to a
    // table (a, b) is stored as (NULL, b, c), and the earlier rows get NULL for c.
    for (const QString& column : row.columns())
        addColumn(column);
    std::vector<Value> values;
    for (const QString& column : columns())
        values.push_back(row.optional(column));
    add(std::move(values));
}

void Table::append(const Table& other) {
    for (const QString& column : other.columns())
        addColumn(column);
    // The count is read once and rows are reached by index: a table appended to itself then
    // doubles and stops, though its storage moves as it grows.
    for (qsizetype index = 0, count = other.size(); index < count; ++index)
        append(other[index]);
}

void Table::append(Table&& other) {
    if (other.columns() != columns())
        return append(std::as_const(other));
    rows_.reserve(rows_.size() + other.rows_.size());
    for (Row& row : other.rows_) {
        row.columns_ = columns_;
        rows_.push_back(std::move(row));
    }
    other.rows_.clear();
}

void Table::set(qsizetype index, const QString& column, Value value) {
    addColumn(column);
    rows_.at(index).set(column, std::move(value));
}

void Table::remove(qsizetype index) {
    if (index >= 0 && index < size())
        rows_.erase(rows_.begin() + index);
}

void Table::compute(const QString& column, const std::function<Value(const Row&)>& formula) {
    addColumn(column);
    // The formula sees the column already there: NULL when it is new, its old value when it is
    // replaced.
    for (Row& row : rows_)
        row.set(column, formula(row));
}

// The pointer leads into the table's own rows and lasts only until they change. NULL finds only
// NULL.
const Row* Table::find(const QString& column, const Value& value) const {
    const auto found = std::ranges::find_if(rows_, [&](const Row& row) { return compare(row[column], value) == 0; });
    return found == rows_.end() ? nullptr : &*found;
}

Decimal Table::sum(const QString& column) const {
    Decimal total;
    for (const Row& row : rows_)
        total += row.number(column);
    return total;
}

QStringList Table::texts(const QString& column) const {
    QStringList result;
    for (const Row& row : rows_)
        result += row.text(column);
    return result;
}

Table Table::filtered(const Predicate& keep) const {
    Table result = withoutRows();
    std::ranges::copy_if(rows_, std::back_inserter(result.rows_), keep);
    return result;
}

Table Table::sorted(const QStringList& columns) const {
    Table result = *this;
    if (!empty()) {
        const RowOrder order(*columns_, columns);
        std::stable_sort(result.rows_.begin(), result.rows_.end(), std::cref(order));
    }
    return result;
}

Table Table::selected(const QStringList& columns) const {
    Table result(columns);
    for (const Row& row : rows_) {
        std::vector<Value> values;
        for (const QString& column : columns)
            values.push_back(row[column]);
        result.add(std::move(values));
    }
    return result;
}

Table Table::distinct() const {
    std::set<Row, RowOrder> seen(RowOrder(*columns_, columns()));
    return filtered([&](const Row& row) { return seen.insert(row).second; });
}

Table Table::grouped(const QStringList& key, const QStringList& sums) const {
    Table result = withoutRows();
    if (empty())
        return result;
    const RowOrder before(*columns_, key);
    for (Row row : sorted(key)) {
        // After sorting, a row that does not come after the last result has the same key. With (A,
        // 2), (B, 5), (A, 3), the second A becomes (A, 5) and takes the first one's place before B
        // follows.
        if (!result.empty() && !before(result.back(), row)) {
            for (const QString& column : sums)
                row.set(column, result.back().number(column) + row.number(column));
            result.rows_.pop_back();
        }
        result.rows_.push_back(std::move(row));
    }
    return result;
}

void Table::addColumn(const QString& column) {
    if (has(column))
        return;
    // Other tables may hold the old Columns, so it is replaced and never altered.
    columns_ = std::make_shared<Columns>(columns() + QStringList{column});
    for (Row& row : rows_) {
        row.columns_ = columns_;
        row.values_.emplace_back();
    }
}

Table Table::withoutRows() const {
    Table result;
    result.columns_ = columns_;
    return result;
}

} // namespace nivar
