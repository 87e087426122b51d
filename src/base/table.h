#pragma once

#include "base/row.h"

#include <functional>

namespace nivar {

/// Rows in memory, with columns known at run time: what queries yield and reports, lookups and grids show.
/// Texts compare as in the database, without regard to case.
class Table {
public:
    using Predicate = std::function<bool(const Row&)>;

    Table() : Table(QStringList{}) {}
    explicit Table(const QStringList& columns);
    /// Columns that other tables share, such as those of a statement that runs again and again.
    explicit Table(std::shared_ptr<const Columns> columns) : columns_(std::move(columns)) {}
    Table(const QStringList& columns, const std::vector<std::vector<Value>>& rows);

    const QStringList& columns() const { return columns_->names(); }
    bool has(const QString& column) const { return columns_->indexOf(column) >= 0; }
    qsizetype size() const { return std::ssize(rows_); }
    bool empty() const { return rows_.empty(); }
    const Row& operator[](qsizetype index) const { return rows_.at(index); }
    const Row& front() const { return (*this)[0]; }
    const Row& back() const { return (*this)[size() - 1]; }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }

    /// One value per column, in order.
    void add(std::vector<Value> values);
    /// By name. Columns that the row lacks are NULL; those that the table lacks are added to it.
    void append(const Row& row);
    void append(const Table& other);
    /// The other's rows after these, moved where the columns are the same, in the same order.
    void append(Table&& other);
    void set(qsizetype index, const QString& column, Value value);
    void remove(qsizetype index);
    /// Adds or replaces a column, computed for each row.
    void compute(const QString& column, const std::function<Value(const Row&)>& formula);

    /// The first row that matches, or null.
    const Row* find(const QString& column, const Value& value) const;
    Decimal sum(const QString& column) const;
    QStringList texts(const QString& column) const;

    Table filtered(const Predicate& keep) const;
    /// Stable. A column written "-name" sorts descending.
    Table sorted(const QStringList& columns) const;
    Table selected(const QStringList& columns) const;
    /// The first of each set of equal rows, in their order.
    Table distinct() const;
    /// One row per key, in key order. Columns in `sums` are added up; any other takes its group's last row.
    Table grouped(const QStringList& key, const QStringList& sums) const;

    friend bool operator==(const Table& a, const Table& b) { return a.rows_ == b.rows_; }

private:
    void addColumn(const QString& column);
    Table withoutRows() const;

    std::shared_ptr<const Columns> columns_;
    std::vector<Row> rows_;
};

} // namespace nivar
