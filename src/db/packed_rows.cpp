#include "db/packed_rows.h"

#include "db/db_error.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <string>
#include <type_traits>

#include <charconv>

namespace nivar::packed {
namespace {

/// How `boundedRecord` ends, which `unbounded` finds in a statement.
const QString boundedEnd = " as text) as varchar(1000))";

/// A record's text: UTF-16 as a text cell reads, or the server's UTF-8 as the driver hands it over.
template <typename Unit>
using Text = std::basic_string_view<Unit>;

std::u16string_view wide(QStringView text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
}

template <typename Unit>
QString textOf(Text<Unit> text) {
    if constexpr (std::is_same_v<Unit, char>)
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    else
        return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

/// Whether the text holds the characters that a value holds: a text of UTF-8 is compared where it is ASCII alone.
bool sameText(std::u16string_view text, const QString& held) {
    return QStringView(held) == QStringView(text.data(), qsizetype(text.size()));
}

bool sameText(std::string_view text, const QString& held) {
    if (qsizetype(text.size()) != held.size())
        return false;
    const char16_t* units = reinterpret_cast<const char16_t*>(held.utf16());
    for (std::size_t place = 0; place < text.size(); ++place) {
        const auto c = static_cast<unsigned char>(text[place]);
        if (c >= 0x80 || units[place] != c)
            return false;
    }
    return true;
}

template <typename Unit>
DbError unreadable(Text<Unit> text) {
    return DbError("La base de datos guarda un valor que no se puede leer: " + textOf(text.substr(0, 40)));
}

/// ASCII digits from `at`, exactly `count` of them.
template <typename Unit>
std::optional<int> digitsAt(Text<Unit> text, std::size_t at, std::size_t count) {
    if (at + count > text.size())
        return std::nullopt;
    int number = 0;
    for (std::size_t place = at; place < at + count; ++place) {
        const Unit c = text[place];
        if (c < Unit('0') || c > Unit('9'))
            return std::nullopt;
        number = number * 10 + (c - Unit('0'));
    }
    return number;
}

/// "2026-12-29", as the server writes a date in the ISO style that the driver sets.
template <typename Unit>
std::optional<QDate> dateOf(Text<Unit> text) {
    const auto year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
    if (text.size() < 10 || !year || !month || !day || text[4] != Unit('-') || text[7] != Unit('-'))
        return std::nullopt;
    const QDate date(*year, *month, *day);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

/// "2026-12-29 10:11:12.345678"; the fraction is cut to milliseconds, as the driver's is.
template <typename Unit>
std::optional<QDateTime> momentOf(Text<Unit> text) {
    const std::optional<QDate> date = dateOf(text);
    const auto hour = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2), second = digitsAt(text, 17, 2);
    if (!date || text.size() < 19 || text[10] != Unit(' ') || !hour || !minute || !second || text[13] != Unit(':') ||
        text[16] != Unit(':'))
        return std::nullopt;
    int milliseconds = 0;
    if (text.size() > 19) {
        const std::size_t digits = text.size() - 20;
        if (text[19] != Unit('.') || digits < 1 || digits > 6 || !digitsAt(text, 20, digits))
            return std::nullopt;
        for (std::size_t place = 0; place < 3; ++place)
            milliseconds = milliseconds * 10 + (place < digits ? text[20 + place] - Unit('0') : 0);
    }
    const QTime time(*hour, *minute, *second, milliseconds);
    if (!time.isValid())
        return std::nullopt;
    return QDateTime(*date, time);
}

template <typename Unit>
std::optional<qint64> integerOf(Text<Unit> text) {
    char digits[24];
    if (text.size() >= sizeof digits)
        return std::nullopt;
    for (std::size_t place = 0; place < text.size(); ++place) {
        const auto c = static_cast<std::make_unsigned_t<Unit>>(text[place]);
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

template <typename Unit>
std::optional<Decimal> numberOf(Text<Unit> text) {
    if constexpr (std::is_same_v<Unit, char>)
        return Decimal::parse(text);
    else
        return Decimal::parse(QStringView(text.data(), qsizetype(text.size())));
}

/// The moments read last on a thread, by their texts. A moment in local time costs the system's time zone rules each
/// time it is made, under one lock for the whole program, which the threads that unpack a report's rows would take in
/// turns for each row; and a report's rows repeat a few moments (an inventory count's, a closing's, a document's
/// lines'), though not one after the other where they are sorted by product.
template <typename Unit>
class RecentMoments {
public:
    const QDateTime* find(Text<Unit> text) const {
        // The newest first: the moment of the row before is the likeliest.
        for (std::size_t back = 1; back <= count_; ++back) {
            const Entry& entry = entries_[(next_ + kept - back) % kept];
            if (Text<Unit>(entry.text) == text)
                return &entry.moment;
        }
        return nullptr;
    }
    void add(Text<Unit> text, const QDateTime& moment) {
        entries_[next_].text.assign(text);
        entries_[next_].moment = moment;
        next_ = (next_ + 1) % kept;
        count_ = std::min(count_ + 1, kept);
    }

private:
    static constexpr std::size_t kept = 16;
    struct Entry {
        std::basic_string<Unit> text;
        QDateTime moment;
    };
    std::array<Entry, kept> entries_;
    std::size_t next_ = 0;
    std::size_t count_ = 0;
};

template <typename Unit>
Value valueOf(Text<Unit> text, Value::Type kind) {
    switch (kind) {
    case Value::Type::Text: {
        // A fixed-width text comes padded with blanks, as a cell of its own does not.
        while (!text.empty() && text.back() == Unit(' '))
            text.remove_suffix(1);
        return textOf(text);
    }
    case Value::Type::Number:
        if (const std::optional<Decimal> number = numberOf(text))
            return *number;
        throw DbError("La base de datos guarda un valor que no es un número: " + textOf(text.substr(0, 40)));
    case Value::Type::Integer:
        if (const std::optional<qint64> number = integerOf(text))
            return *number;
        break;
    case Value::Type::Logical:
        if (text.size() == 1 && (text[0] == Unit('t') || text[0] == Unit('f')))
            return text[0] == Unit('t');
        break;
    case Value::Type::Date:
        if (const std::optional<QDate> date = dateOf(text); date && text.size() == 10)
            return *date;
        break;
    case Value::Type::DateTime: {
        thread_local RecentMoments<Unit> recent;
        if (const QDateTime* known = recent.find(text))
            return *known;
        if (const std::optional<QDateTime> moment = momentOf(text)) {
            recent.add(text, *moment);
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

/// The values of a record's text; a text of a column that the row before held the same keeps that row's value, which
/// shares its characters.
template <typename Unit>
std::vector<Value> unpackedRecord(Text<Unit> record, const std::vector<Value::Type>& kinds,
                                  const std::vector<Value>* before) {
    const auto malformed = [&] {
        return DbError("La fila leída no tiene la forma esperada: " + textOf(record.substr(0, 60)));
    };
    if (kinds.empty() || record.size() < 2 || record.front() != Unit('(') || record.back() != Unit(')'))
        throw malformed();
    if (before && before->size() != kinds.size())
        before = nullptr;
    std::vector<Value> values;
    values.reserve(kinds.size());
    std::basic_string<Unit> quoted;
    const auto add = [&](Text<Unit> text, std::size_t place) {
        if (before && kinds[place] == Value::Type::Text) {
            const Value& held = (*before)[place];
            if (const QString* heldText = held.storedText()) {
                Text<Unit> trimmed = text;
                while (!trimmed.empty() && trimmed.back() == Unit(' '))
                    trimmed.remove_suffix(1);
                if (sameText(trimmed, *heldText)) {
                    values.push_back(held);
                    return;
                }
            }
        }
        values.push_back(valueOf(text, kinds[place]));
    };
    std::size_t at = 1;
    const std::size_t end = record.size() - 1;
    for (std::size_t place = 0; place < kinds.size(); ++place) {
        if (at < end && record[at] == Unit('"')) {
            // Quoted: a quote inside is doubled, and a backslash stands before the character it keeps. Most quoted
            // values hold neither, and are read where they stand.
            const std::size_t first = at + 1;
            std::size_t mark = first;
            while (mark < end && record[mark] != Unit('"') && record[mark] != Unit('\\'))
                ++mark;
            if (mark < end && record[mark] == Unit('"') && (mark + 1 >= end || record[mark + 1] != Unit('"'))) {
                add(record.substr(first, mark - first), place);
                at = mark + 1;
            } else {
                quoted.assign(record.substr(first, mark - first));
                for (at = mark;; ++at) {
                    if (at >= end)
                        throw malformed();
                    const Unit c = record[at];
                    if (c == Unit('\\') || (c == Unit('"') && at + 1 < end && record[at + 1] == Unit('"'))) {
                        quoted += record[++at];
                    } else if (c == Unit('"')) {
                        ++at;
                        break;
                    } else {
                        quoted += c;
                    }
                }
                add(quoted, place);
            }
        } else {
            const std::size_t start = at;
            while (at < end && record[at] != Unit(','))
                ++at;
            // Nothing at all is NULL; an empty text comes quoted.
            if (at == start)
                values.emplace_back();
            else
                add(record.substr(start, at - start), place);
        }
        const bool last = place + 1 == kinds.size();
        if (last ? at != end : (at >= end || record[at] != Unit(',')))
            throw malformed();
        ++at;
    }
    return values;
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

QString boundedRecord(const QString& row) {
    return "cast(cast(" + row + boundedEnd;
}

QString unbounded(const QString& statement) {
    QString wide = statement;
    return wide.replace(boundedEnd, " as text) as varchar)");
}

QString selectList(const QStringList& columns) {
    return "cast(row(" + columns.join(", ") + ") as varchar) as packed";
}

std::vector<Value> unpacked(QStringView record, const std::vector<Value::Type>& kinds) {
    return unpackedRecord(wide(record), kinds, nullptr);
}

std::vector<Value> unpacked(std::string_view record, const std::vector<Value::Type>& kinds,
                            const std::vector<Value>* before) {
    return unpackedRecord(record, kinds, before);
}

} // namespace nivar::packed
