/*
 * Resolves the names that a layout mentions and builds the texts it prints. A pattern is parsed
 * once, when its Text is built, into functions of a Scope; calling the Text runs them, and they
 * come back through Scope's reads, which look in the row first and then in the report's values. A
 * Scope holds only pointers and row bounds, so the report and the table must outlive it.
 */
#include "output/scope.h"

#include "base/dates.h"
#include "base/picture.h"
#include "base/texts.h"
#include "output/engine/samples.h"

#include <QRegularExpression>

namespace nivar::banded {
namespace {

/// A text from the data with its line breaks and other controls blanked (`withControlsBlanked`).
Value onOneLine(Value value) {
    if (value.type() != Value::Type::Text)
        return value;
    const QString text = value.text();
    QString blanked = withControlsBlanked(text);
    // The same address means that blanking changed nothing, so the value goes back as it came.
    return blanked.constData() == text.constData() ? value : Value(std::move(blanked));
}

/// What stands between two braces, without its format.
Formula reader(const QString& name) {
    if (name == "count")
        return [](const Scope& scope) { return Value(scope.count()); };
    if (name.startsWith("sum "))
        return [column = name.mid(4)](const Scope& scope) { return Value(scope.sum(column)); };
    if (name.endsWith('?'))
        return [column = name.chopped(1)](const Scope& scope) { return scope.optional(column); };
    return [name](const Scope& scope) { return scope[name]; };
}

Formula place(const QString& name, const QString& format) {
    if (format == "lines") {
        if (name.endsWith('?'))
            return [column = name.chopped(1)](const Scope& scope) { return Value(scope.lines(column)); };
        // The plain read comes first for its exception: `lines` alone gives an empty text for an
        // unknown name.
        return [name](const Scope& scope) {
            (void)scope[name];
            return Value(scope.lines(name));
        };
    }
    Formula read = reader(name);
    if (format.isEmpty())
        return read;
    if (format == "date")
        return [read](const Scope& scope) { return Value(dateText(read(scope).date())); };
    if (format == "whole")
        return [read](const Scope& scope) { return Value(QString::number(read(scope).number().toInteger())); };
    // Whatever format is left is a number of decimals, converted once while the pattern is parsed.
    return [read, decimals = format.toInt()](const Scope& scope) {
        return Value(amountText(read(scope).number(), decimals));
    };
}

} // namespace

Scope::Scope(const Report& report, const Table& rows) : report_(&report), rows_(&rows), end_(rows.size()) {}

// Only the bounds change: over(4, 7) counts 3 rows, and its `position` is 4, still an index into
// the whole table.
Scope Scope::over(qsizetype first, qsizetype end) const {
    Scope part = *this;
    part.first_ = part.current_ = first;
    part.end_ = end;
    return part;
}

Scope Scope::atLastRow() const {
    Scope last = *this;
    // For an empty range, such as 0 to 0, end_ - 1 would fall before the start, at -1.
    last.current_ = std::max(first_, end_ - 1);
    return last;
}

Scope Scope::table(const QString& name) const {
    // Both are static because the Scope returned keeps a pointer to its table.
    static const Table none;
    static const Table madeUp({"sample"}, {{1}, {2}, {3}});
    const auto found = report_->tables.constFind(name);
    if (found != report_->tables.constEnd())
        return {*report_, *found};
    return {*report_, report_->isSample ? madeUp : none};
}

std::optional<Value> Scope::find(const QString& name) const {
    // A column hides a report value of the same name. Past the last row, as over an empty table,
    // it reads as NULL and not as unknown.
    if (rows_->has(name))
        return current_ < rows_->size() ? (*rows_)[current_][name] : Value();
    if (report_->values.has(name))
        return report_->values[name];
    return std::nullopt;
}

Value Scope::readAsHanded(const QString& name, char sampleType) const {
    if (auto value = find(name))
        return *std::move(value);
    if (report_->isSample)
        return sampleValue(name, current_, sampleType);
    if (rows_->empty())
        return {};
    throw std::logic_error(QString("El formato %1 no recibió el dato %2.").arg(report_->layout, name).toStdString());
}

// The type letter counts only when a sample has to make the value up.
Value Scope::read(const QString& name, char sampleType) const {
    return onOneLine(readAsHanded(name, sampleType));
}

Value Scope::operator[](const QString& name) const {
    return read(name, 0);
}

Value Scope::optional(const QString& name) const {
    return report_->isSample ? read(name, 0) : onOneLine(find(name).value_or(Value()));
}

QString Scope::lines(const QString& name) const {
    const Value value = report_->isSample ? readAsHanded(name, 0) : find(name).value_or(Value());
    QString text = value.type() == Value::Type::Text ? value.text() : displayed(value);
    // Pairs go before single returns, so that "a\r\nb" gives one break and not two.
    if (text.contains(u'\r'))
        text.replace("\r\n", "\n").replace("\n\r", "\n").replace('\r', '\n');
    return withControlsBlanked(std::move(text), u' ', u"\n").trimmed();
}

Decimal Scope::number(const QString& name) const {
    return read(name, 'n').number();
}

QDate Scope::date(const QString& name) const {
    return read(name, 'd').date();
}

bool Scope::yes(const QString& name) const {
    return read(name, 'l').yes();
}

Decimal Scope::sum(const QString& column) const {
    Decimal total;
    // The copy starts again at first_, so a footer standing on row 6 of rows 4 to 6 still adds all
    // three, and this Scope does not move.
    for (Scope each = over(first_, end_); each.current_ < end_; ++each.current_)
        total += each.number(column);
    return total;
}

QString displayed(const Value& value) {
    switch (value.type()) {
    case Value::Type::Number:
        return amountText(value.number());
    case Value::Type::Date:
        return dateText(value.date());
    case Value::Type::DateTime:
        return value.dateTime().time() == QTime(0, 0) ? dateText(value.date()) : dateTimeText(value.dateTime());
    case Value::Type::Logical:
        return value.yes() ? "Sí" : "No";
    default:
        return value.text().trimmed();
    }
}

Text::Text(const QString& pattern) {
    static const QRegularExpression places(R"(\{([\w ?]+)(?::(\w+))?\})");
    if (pattern.isEmpty())
        return;
    // There is one literal more than there are values, empty ones included: "{a}-{b}" gives "",
    // "-" and "", so literals[i + 1] exists for each value.
    QStringList literals;
    std::vector<Formula> values;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& match : places.globalMatch(pattern)) {
        literals += pattern.mid(from, match.capturedStart() - from);
        values.push_back(place(match.captured(1), match.captured(2)));
        from = match.capturedEnd();
    }
    literals += pattern.mid(from);

    formula_ = [literals, values](const Scope& scope) {
        QString text = literals.front();
        for (std::size_t i = 0; i < values.size(); ++i)
            text += displayed(values[i](scope)) + literals[i + 1];
        return Value(text);
    };
}

// A bare name goes straight to `reader`, so "count" and "sum x" work without braces and `value`
// keeps the type read, where a pattern gives a text. A format needs the braces.
Source::Source(const QString& name) : Text(name.isEmpty() || name.contains('{') ? Text(name) : Text(reader(name))) {}

Condition filled(const QString& name) {
    return [name](const Scope& scope) { return !scope.optional(name).isEmpty(); };
}

Condition equals(const QString& name, const Value& value) {
    // A sample meets the condition whatever its data, so the parts that depend on it show.
    return [name, value](const Scope& scope) { return scope.report().isSample || scope.optional(name) == value; };
}

} // namespace nivar::banded
