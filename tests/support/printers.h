/*
 * Overloads that GoogleTest finds by the argument's namespace, so those for Qt's types stand in
 * the global one and the others in `nivar`.
 */
#pragma once

#include "base/table.h"

#include <ostream>

// How failed expectations show our values.

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// Keeps the listed punctuation readable and escapes the rest: a newline shows as %0A.
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"' << bytes.toPercentEncoding(" !\"#$&'()*+,/:;<=>?@").toStdString() << '"';
}

inline void PrintTo(QDate date, std::ostream* out) {
    *out << date.toString(Qt::ISODate).toStdString();
}

namespace nivar {

inline void PrintTo(const Decimal& number, std::ostream* out) {
    *out << number.toString().toStdString();
}

inline void PrintTo(const Value& value, std::ostream* out) {
    *out << (value.isNull() ? "NULL" : value.text().toStdString());
}

} // namespace nivar
