/*
 * Writes a Value as the text that a statement's parameters carry, in UTF-16 or in UTF-8. One
 * switch over the value's kind yields the UTF-16 text; the QString form wraps it, and the UTF-8
 * form encodes texts itself and narrows what the switch wrote for the other kinds. Both appending
 * functions add to the end of the caller's buffer. A null adds nothing, just as an empty text
 * does, so the caller has to tell the two apart.
 */
#include "db/odbc.h"

#include <QStringEncoder>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

namespace nivar::odbc {
namespace {

/// yyyy-MM-dd, and HH:mm:ss.zzz after it for a moment: Qt's own formatting goes through the calendar and the locale,
/// which costs more than the rest of a parameter.
void appendIsoText(std::u16string& out, QDate day, std::optional<QTime> time = {}) {
    // Fills the places from the right, so a short number gets leading zeros: 7 in 2 places gives
    // "07", and 45 milliseconds in 3 give "045". Digits beyond the width are dropped, which is why
    // the year's range is checked first.
    const auto digits = [&out](int number, int width) {
        char16_t written[8];
        for (int place = width - 1; place >= 0; --place, number /= 10)
            written[place] = char16_t(u'0' + number % 10);
        out.append(written, std::size_t(width));
    };
    if (day.year() >= 0 && day.year() <= 9999) {
        digits(day.year(), 4);
    } else {
        // The sign counts toward the four places: -5 gives "-005", while 12024 keeps its five
        // digits. The clamp leaves out the terminating zero.
        char year[16];
        const int length = std::snprintf(year, sizeof year, "%04d", day.year());
        out.append(year, year + std::clamp(length, 0, int(sizeof year) - 1));
    }
    out += u'-';
    digits(day.month(), 2);
    out += u'-';
    digits(day.day(), 2);
    if (!time)
        return;
    out += u' ';
    digits(time->hour(), 2);
    out += u':';
    digits(time->minute(), 2);
    out += u':';
    digits(time->second(), 2);
    out += u'.';
    digits(time->msec(), 3);
}

} // namespace

QString parameterText(const Value& value) {
    std::u16string text;
    appendParameterText(text, value);
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

void appendParameterText(std::u16string& out, const Value& value) {
    switch (value.type()) {
    case Value::Type::Date:
        appendIsoText(out, value.date());
        return;
    case Value::Type::DateTime: {
        const QDateTime moment = value.dateTime();
        appendIsoText(out, moment.date(), moment.time());
        return;
    }
    case Value::Type::Logical:
        out += value.yes() ? u"true" : u"false";
        return;
    case Value::Type::Bytes: {
        const QByteArray hex = value.bytes().toHex();
        out.append(hex.cbegin(), hex.cend());
        return;
    }
    case Value::Type::Text: {
        // Without its trailing blanks; the server cannot store a zero byte, which goes as a blank.
        const QString& text = *value.storedText();
        const auto* characters = reinterpret_cast<const char16_t*>(text.constData());
        std::size_t length = std::size_t(text.size());
        // Blanks and zeros go in any mixture, but a tab or a line break at the end stays. A text
        // of blanks alone becomes empty.
        while (length > 0 && (characters[length - 1] == u' ' || characters[length - 1] == u'\0'))
            --length;
        // Marks where this value begins, so that the replacement leaves alone what the buffer held
        // before.
        const std::size_t start = out.size();
        out.append(characters, length);
        if (std::u16string_view(characters, length).find(u'\0') != std::u16string_view::npos)
            std::replace(out.begin() + std::ptrdiff_t(start), out.end(), u'\0', u' ');
        return;
    }
    case Value::Type::Integer: {
        char digits[24];
        const auto written = std::to_chars(std::begin(digits), std::end(digits), value.integer());
        out.append(digits, written.ptr);
        return;
    }
    case Value::Type::Number:
        value.number().appendTo(out);
        return;
    case Value::Type::Null:
        return;
    }
}

void appendParameterUtf8(std::string& out, const Value& value) {
    const std::size_t start = out.size();
    if (value.type() == Value::Type::Text) {
        // As appendParameterText trims and blanks it, through Qt's encoder, which takes ASCII many letters at a time.
        const QString& text = *value.storedText();
        qsizetype length = text.size();
        while (length > 0 && (text[length - 1] == u' ' || text[length - 1] == u'\0'))
            --length;
        // Three bytes for each UTF-16 unit is the most UTF-8 needs: "€" is one unit and three
        // bytes, a surrogate pair two units and four bytes. The second resize cuts off what was
        // not used.
        out.resize(start + 3 * std::size_t(length));
        QStringEncoder encoder(QStringEncoder::Utf8);
        char* const end = encoder.appendToBuffer(out.data() + start, QStringView(text).first(length));
        out.resize(std::size_t(end - out.data()));
        if (std::memchr(out.data() + start, 0, out.size() - start))
            std::replace(out.begin() + std::ptrdiff_t(start), out.end(), '\0', ' ');
        return;
    }
    // Digits, signs, letters and points: the text of every other kind is ASCII.
    thread_local std::u16string wide;
    // The buffer keeps its capacity from one call to the next on the same thread, so the last
    // value's text must be cleared first.
    wide.clear();
    appendParameterText(wide, value);
    out.resize(start + wide.size());
    std::transform(wide.begin(), wide.end(), out.begin() + std::ptrdiff_t(start), [](char16_t c) { return char(c); });
}

} // namespace nivar::odbc
