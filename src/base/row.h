#pragma once

#include "base/value.h"

#include <QHash>
#include <QStringList>

#include <memory>

namespace nivar {

/// Column names in lower case, shared by the rows of a table.
class Columns {
public:
    explicit Columns(const QStringList& names = {});
    const QStringList& names() const { return names_; }
    /// -1 when there is no such column. Case is ignored.
    qsizetype indexOf(const QString& name) const;
    /// The same for a name that the program spells, such as "cnumproduc": looked up by its letters, without a text
    /// made for it.
    qsizetype indexOf(const char* name) const;

private:
    QStringList names_;
    QHash<QString, qsizetype> positions_;
};

/// Values by column name. Reading a column that is not there is a programming error and throws.
class Row {
public:
    Row();
    Row(std::initializer_list<NamedValue> values) : Row(Values(values)) {}
    explicit Row(const Values& values);
    Row(std::shared_ptr<const Columns> columns, std::vector<Value> values);

    const QStringList& columns() const { return columns_->names(); }
    bool has(const QString& column) const { return columns_->indexOf(column) >= 0; }
    bool has(const char* column) const { return columns_->indexOf(column) >= 0; }
    const Value& operator[](const QString& column) const;
    const Value& operator[](const char* column) const;
    const Value& at(qsizetype position) const { return values_.at(position); }
    /// NULL when the column is not there: for columns that older databases lack.
    Value optional(const QString& column) const { return has(column) ? (*this)[column] : Value(); }
    Value optional(const char* column) const { return has(column) ? (*this)[column] : Value(); }

    QString text(const QString& column) const { return (*this)[column].text(); }
    Decimal number(const QString& column) const { return (*this)[column].number(); }
    qint64 integer(const QString& column) const { return (*this)[column].integer(); }
    QDate date(const QString& column) const { return (*this)[column].date(); }
    QDateTime dateTime(const QString& column) const { return (*this)[column].dateTime(); }
    bool yes(const QString& column) const { return (*this)[column].yes(); }
    QString text(const char* column) const { return (*this)[column].text(); }
    Decimal number(const char* column) const { return (*this)[column].number(); }
    qint64 integer(const char* column) const { return (*this)[column].integer(); }
    QDate date(const char* column) const { return (*this)[column].date(); }
    QDateTime dateTime(const char* column) const { return (*this)[column].dateTime(); }
    bool yes(const char* column) const { return (*this)[column].yes(); }

    /// Adds the column when it is missing.
    void set(const QString& column, Value value);
    void set(const char* column, Value value);
    Values values() const;
    Values values(const QStringList& columns) const;

    friend bool operator==(const Row& a, const Row& b) { return a.columns() == b.columns() && a.values_ == b.values_; }

private:
    friend class Table;
    std::shared_ptr<const Columns> columns_;
    std::vector<Value> values_;
};

} // namespace nivar
