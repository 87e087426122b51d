/*
 * Reads a held value as whatever type is asked for, and compares two values in two ways. The
 * readers call one another to convert, and what has no sensible reading comes out as zero, an
 * empty text or an invalid date. Equality is strict about text, while compare gives the order that
 * sorting and searching in a table use.
 */
#include "base/value.h"

#include "base/dates.h"

#include <QCollator>

namespace nivar {

Value::Value(QDate date) {
    if (date.isValid())
        data_ = date;
}

Value::Value(QDateTime moment) {
    if (moment.isValid())
        data_ = std::move(moment);
}

Value Value::ofBytes(QByteArray bytes) {
    Value value;
    value.data_ = std::move(bytes);
    return value;
}

bool Value::isEmpty() const {
    if (isNumeric() || type() == Type::Logical)
        return number().isZero();
    // A held date is never empty: the constructors turn an invalid one into NULL.
    return !isTemporal() && text().trimmed().isEmpty();
}

QString Value::text() const {
    switch (type()) {
    case Type::Null:
        return {};
    case Type::Text:
        return std::get<QString>(data_);
    case Type::Integer:
    case Type::Number:
        return number().toString();
    case Type::Date:
        return dateText(date());
    case Type::DateTime:
        return dateTimeText(dateTime());
    case Type::Logical:
        return yesNo(yes());
    case Type::Bytes:
        return QString::fromLatin1(bytes());
    }
    return {};
}

Decimal Value::number() const {
    switch (type()) {
    case Type::Number:
        return std::get<Decimal>(data_);
    case Type::Integer:
        return std::get<qint64>(data_);
    case Type::Logical:
        return yes() ? 1 : 0;
    case Type::Text:
        return Decimal::parse(std::get<QString>(data_)).value_or(0);
    default:
        return 0;
    }
}

qint64 Value::integer() const {
    return type() == Type::Integer ? std::get<qint64>(data_) : number().toInteger();
}

QDate Value::date() const {
    if (type() == Type::Text)
        return parseDate(text());
    // dateTime calls back into date only for a date or a text, and both are settled without
    // reaching that call, so the two cannot loop.
    return type() == Type::Date ? std::get<QDate>(data_) : dateTime().date();
}

QDateTime Value::dateTime() const {
    if (type() == Type::DateTime)
        return std::get<QDateTime>(data_);
    return type() == Type::Date || type() == Type::Text ? date().startOfDay() : QDateTime();
}

QByteArray Value::bytes() const {
    return type() == Type::Bytes ? std::get<QByteArray>(data_) : text().toUtf8();
}

bool Value::yes() const {
    if (type() == Type::Logical)
        return std::get<bool>(data_);
    // Any text that begins with S or s is yes; a number never is, not even 1.
    return type() == Type::Text && std::get<QString>(data_).startsWith('S', Qt::CaseInsensitive);
}

bool operator==(const Value& a, const Value& b) {
    if (a.isNumeric() && b.isNumeric())
        return a.number() == b.number();
    // A date equals a moment at the start of that day.
    if (a.type() != b.type() && a.isTemporal() && b.isTemporal())
        return a.dateTime() == b.dateTime();
    return a.data_ == b.data_;
}

std::weak_ordering compare(const Value& a, const Value& b) {
    // false sorts before true, so a NULL in a alone gives less, and two NULLs tie.
    if (a.isNull() || b.isNull())
        return b.isNull() <=> a.isNull();
    if (a.isNumeric() && b.isNumeric())
        return a.number() <=> b.number();
    if (a.isTemporal() && b.isTemporal())
        return a.date() != b.date() ? a.date().toJulianDay() <=> b.date().toJulianDay()
                                    : b.dateTime().time().msecsTo(a.dateTime().time()) <=> 0;
    thread_local const QCollator spanish = [] {
        QCollator collator{QLocale(QLocale::Spanish)};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        return collator;
    }();
    // Kinds that do not match meet here as texts: the number 10 comes before the text "9".
    return spanish.compare(a.text(), b.text()) <=> 0;
}

} // namespace nivar
