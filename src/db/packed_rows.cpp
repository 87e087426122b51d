#include "db/packed_rows.h"

#include "db/db_error.h"

#include <QDateTime>

#include <charconv>

namespace nivar::packed {
namespace {

DbError unreadable(QStringView text) {
    return DbError("La base de datos guarda un valor que no se puede leer: " + text.left(40).toString());
}

/// ASCII digits from `at`, exactly `count` of them.
std::optional<int> digitsAt(QStringView text, qsizetype at, qsizetype count) {
    if (at + count > text.size())
        return std::nullopt;
    int number = 0;
    for (qsizetype place = at; place < at + count; ++place) {
        const char16_t c = text[place].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        number = number * 10 + (c - u'0');
    }
    return number;
}

/// "2026-12-29", as the server writes a date in the ISO style that the driver sets.
std::optional<QDate> dateOf(QStringView text) {
    const auto year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
    if (text.size() < 10 || !year || !month || !day || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const QDate date(*year, *month, *day);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

/// "2026-12-29 10:11:12.345678"; the fraction is cut to milliseconds, as the driver's is.
std::optional<QDateTime> momentOf(QStringView text) {
    const std::optional<QDate> date = dateOf(text);
    const auto hour = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2), second = digitsAt(text, 17, 2);
    if (!date || text.size() < 19 || text[10] != u' ' || !hour || !minute || !second || text[13] != u':' ||
        text[16] != u':')
        return std::nullopt;
    int milliseconds = 0;
    if (text.size() > 19) {
        const qsizetype digits = text.size() - 20;
        if (text[19] != u'.' || digits < 1 || digits > 6 || !digitsAt(text, 20, digits))
            return std::nullopt;
        for (qsizetype place = 0; place < 3; ++place)
            milliseconds = milliseconds * 10 + (place < digits ? text[20 + place].unicode() - u'0' : 0);
    }
    const QTime time(*hour, *minute, *second, milliseconds);
    if (!time.isValid())
        return std::nullopt;
    return QDateTime(*date, time);
}

std::optional<qint64> integerOf(QStringView text) {
    char digits[24];
    if (text.size() >= qsizetype(sizeof digits))
        return std::nullopt;
    for (qsizetype place = 0; place < text.size(); ++place) {
        const char16_t c = text[place].unicode();
        if (c >= 0x80)
            return std::nullopt;
        digits[place] = char(c);
    }
    qint64 number = 0;
    const auto [end, failure] = std::from_chars(digits, digits + text.size(), number);
    if (failure != std::errc() || end != digits + text.size())
        return std::nullopt;
    return number;
}

Value valueOf(QStringView text, Value::Type kind) {
    switch (kind) {
    case Value::Type::Text: {
        // A fixed-width text comes padded with blanks, as a cell of its own does not.
        while (text.endsWith(u' '))
            text.chop(1);
        return text.toString();
    }
    case Value::Type::Number:
        if (const std::optional<Decimal> number = Decimal::parse(text))
            return *number;
        throw DbError("La base de datos guarda un valor que no es un número: " + text.left(40).toString());
    case Value::Type::Integer:
        if (const std::optional<qint64> number = integerOf(text))
            return *number;
        break;
    case Value::Type::Logical:
        if (text == u"t" || text == u"f")
            return text == u"t";
        break;
    case Value::Type::Date:
        if (const std::optional<QDate> date = dateOf(text); date && text.size() == 10)
            return *date;
        break;
    case Value::Type::DateTime: {
        // A moment in local time costs the system's time zone rules each time it is made, and the rows of a report
        // often repeat one (the moment of the report, a closing's): the last one read is made again from its text.
        thread_local QString lastText;
        thread_local QDateTime lastMoment;
        if (!lastText.isNull() && text == lastText)
            return lastMoment;
        if (const std::optional<QDateTime> moment = momentOf(text)) {
            lastText = text.toString();
            lastMoment = *moment;
            return *moment;
        }
        break;
    }
    case Value::Type::Null:
    case Value::Type::Bytes:
        break;
    }
    throw unreadable(text);
}

} // namespace

std::optional<Value::Type> kindOf(const QString& serverType) {
    static const QHash<QString, Value::Type> kinds{
        {"int2", Value::Type::Integer},   {"int4", Value::Type::Integer},  {"int8", Value::Type::Integer},
        {"numeric", Value::Type::Number}, {"float4", Value::Type::Number}, {"float8", Value::Type::Number},
        {"bool", Value::Type::Logical},   {"date", Value::Type::Date},     {"timestamp", Value::Type::DateTime},
        {"bpchar", Value::Type::Text},    {"varchar", Value::Type::Text},  {"text", Value::Type::Text}};
    const auto found = kinds.constFind(serverType);
    return found == kinds.cend() ? std::nullopt : std::optional(*found);
}

QString selectList(const QStringList& columns) {
    return "cast(row(" + columns.join(", ") + ") as varchar) as packed";
}

std::vector<Value> unpacked(QStringView record, const std::vector<Value::Type>& kinds) {
    const auto malformed = [&] {
        return DbError("La fila leída no tiene la forma esperada: " + record.left(60).toString());
    };
    if (kinds.empty() || record.size() < 2 || record.front() != u'(' || record.back() != u')')
        throw malformed();
    std::vector<Value> values;
    values.reserve(kinds.size());
    QString quoted;
    qsizetype at = 1;
    const qsizetype end = record.size() - 1;
    for (std::size_t place = 0; place < kinds.size(); ++place) {
        if (at < end && record[at] == u'"') {
            // Quoted: a quote inside is doubled, and a backslash stands before the character it keeps. Most quoted
            // values hold neither, and are read where they stand.
            const qsizetype first = at + 1;
            qsizetype mark = first;
            while (mark < end && record[mark] != u'"' && record[mark] != u'\\')
                ++mark;
            if (mark < end && record[mark] == u'"' && (mark + 1 >= end || record[mark + 1] != u'"')) {
                values.push_back(valueOf(record.mid(first, mark - first), kinds[place]));
                at = mark + 1;
            } else {
                quoted = record.mid(first, mark - first).toString();
                for (at = mark;; ++at) {
                    if (at >= end)
                        throw malformed();
                    const QChar c = record[at];
                    if (c == u'\\' || (c == u'"' && at + 1 < end && record[at + 1] == u'"')) {
                        quoted += record[++at];
                    } else if (c == u'"') {
                        ++at;
                        break;
                    } else {
                        quoted += c;
                    }
                }
                values.push_back(valueOf(quoted, kinds[place]));
            }
        } else {
            const qsizetype start = at;
            while (at < end && record[at] != u',')
                ++at;
            // Nothing at all is NULL; an empty text comes quoted.
            values.push_back(at == start ? Value() : valueOf(record.mid(start, at - start), kinds[place]));
        }
        const bool last = place + 1 == kinds.size();
        if (last ? at != end : (at >= end || record[at] != u','))
            throw malformed();
        ++at;
    }
    return values;
}

} // namespace nivar::packed
