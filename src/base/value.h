#pragma once

#include "base/decimal.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <variant>
#include <vector>

namespace nivar {

/// What a column, a field or a bound parameter holds. Reading it as another type converts; NULL reads as empty.
class Value {
public:
    enum class Type { Null, Text, Integer, Number, Date, DateTime, Logical, Bytes };

    Value() = default;
    Value(QString text) : data_(std::move(text)) {}
    Value(const char* text) : data_(QString::fromUtf8(text)) {}
    Value(Decimal number) : data_(number) {}
    template <std::integral Integer>
    Value(Integer number) {
        if constexpr (std::same_as<Integer, bool>)
            data_ = number;
        else
            data_ = qint64(number);
    }
    /// An invalid date is NULL.
    Value(QDate date);
    Value(QDateTime moment);
    static Value ofBytes(QByteArray bytes);

    Type type() const { return Type(data_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isNumeric() const { return type() == Type::Integer || type() == Type::Number; }
    bool isTemporal() const { return type() == Type::Date || type() == Type::DateTime; }
    /// NULL, a blank text, zero or false.
    bool isEmpty() const;

    QString text() const;
    /// The text it holds, when it is a text: read without a copy.
    const QString* storedText() const { return std::get_if<QString>(&data_); }
    Decimal number() const;
    qint64 integer() const;
    QDate date() const;
    QDateTime dateTime() const;
    QByteArray bytes() const;
    /// True for the flag "S" and for a true logical.
    bool yes() const;

    /// Exact: texts that differ in case differ. Numbers compare by value, whatever their type.
    friend bool operator==(const Value& a, const Value& b);

private:
    std::variant<std::monostate, QString, qint64, Decimal, QDate, QDateTime, bool, QByteArray> data_;
};

/// Orders as the database does: NULL lowest, texts in Spanish order and without regard to case.
std::weak_ordering compare(const Value& a, const Value& b);

/// The flag "S" or "N".
inline QString yesNo(bool yes) {
    return yes ? QStringLiteral("S") : QStringLiteral("N");
}

struct NamedValue {
    NamedValue() = default;
    NamedValue(QString name, Value value) : name(std::move(name)), value(std::move(value)) {}

    QString name;
    Value value;
};

/// Columns with their values: {{"cunimedida", code}, {"nvalordefe", 1}}.
using Values = std::vector<NamedValue>;

} // namespace nivar
