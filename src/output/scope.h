#pragma once

#include "output/report.h"

namespace nivar::banded {

/// What a layout can read at one place of a report: a row, the rows around it, and the report's values.
/// Headers stand on the first row of their group or report, footers on the last.
class Scope {
public:
    /// The whole table, standing on its first row.
    Scope(const Report& report, const Table& rows);
    /// The rows from `first` up to, and without, `end`.
    Scope over(qsizetype first, qsizetype end) const;
    Scope row(qsizetype index) const { return over(index, index + 1); }
    Scope atLastRow() const;
    /// A side table; empty when the report has none of that name.
    Scope table(const QString& name) const;

    /// The row's column or else the report's value. Any other name is a programming error and throws.
    Value operator[](const QString& name) const;
    /// NULL when there is neither.
    Value optional(const QString& name) const;
    /// Every read gives a text from the data on one line, each line break and control a blank, since a break in a
    /// name would split what prints it. This one keeps the breaks of a value made of lines, such as the conditions
    /// of payment that the program writes a line apart, as "\n": `{name:lines}` in a layout's text.
    QString lines(const QString& name) const;
    QString text(const QString& name) const { return (*this)[name].text().trimmed(); }
    Decimal number(const QString& name) const;
    QDate date(const QString& name) const;
    bool yes(const QString& name) const;

    /// Over the group or the report that a header or a footer belongs to.
    Decimal sum(const QString& column) const;
    qsizetype count() const { return end_ - first_; }
    /// The row's place in the table, from 0.
    qsizetype position() const { return current_; }
    qsizetype first() const { return first_; }
    const Report& report() const { return *report_; }

private:
    std::optional<Value> find(const QString& name) const;
    /// As it was handed over, line breaks and all.
    Value readAsHanded(const QString& name, char sampleType) const;
    Value read(const QString& name, char sampleType) const;

    const Report* report_;
    const Table* rows_;
    qsizetype first_ = 0;
    qsizetype end_;
    qsizetype current_ = 0;
};

using Formula = std::function<Value(const Scope&)>;
using Condition = std::function<bool(const Scope&)>;

/// A value as it is printed: amounts with separators and two decimals, dates as day/month/year.
QString displayed(const Value& value);

/// A text to print: a function of the Scope, or a literal with places to fill.
///
///     {cnombrecli}        a column or a value         {vlcc_copia?}     one that may be absent
///     {ncantidad:3}       with three decimals         {dfechacrea:date} without its time
///     {sum nmontotota}    the group's or the report's sum               {count}  its number of rows
///     {nnumdocume:whole}  a number as it is typed, without separators or decimals
///     {vlcc_pagos:lines}  a text made of lines, which keeps its line breaks (`Scope::lines`)
///
/// The literal's own line breaks stand; a value in its places prints on one line.
class Text {
public:
    Text() = default;
    Text(const QString& pattern);
    Text(const char* pattern) : Text(QString::fromUtf8(pattern)) {}
    template <std::invocable<const Scope&> Function>
    Text(Function function) : formula_(std::move(function)) {}

    explicit operator bool() const { return bool(formula_); }
    Value value(const Scope& scope) const { return formula_ ? formula_(scope) : Value(); }
    QString operator()(const Scope& scope) const { return displayed(value(scope)); }

private:
    Formula formula_;
};

/// What a column shows: a Text, except that a literal without places is the name of a column.
class Source : public Text {
public:
    Source(const QString& name);
    Source(const char* name) : Source(QString::fromUtf8(name)) {}
    template <std::invocable<const Scope&> Function>
    Source(Function function) : Text(std::move(function)) {}
};

/// The column or value is there and is not blank, zero or false.
Condition filled(const QString& name);
Condition equals(const QString& name, const Value& value);

} // namespace nivar::banded
