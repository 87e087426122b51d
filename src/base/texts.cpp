/*
 * Compares codes and names, folds them into keys, and pads, cuts, cleans or recodes texts. same,
 * isOneOf and foldedCode follow one rule, that case and the code's trailing blanks do not count,
 * so a change to one of them must be made in the others. No function keeps changing state between
 * calls.
 */
#include "base/texts.h"

#include <QAnyStringView>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cstring>

namespace nivar {

bool same(const QString& a, const QString& b) {
    return rightTrimmed(a).compare(rightTrimmed(b), Qt::CaseInsensitive) == 0;
}

namespace {

// The view points into the caller's text and lasts no longer than it. Only the plain blank is
// dropped; tabs stay.
QStringView withoutTrailingBlanks(QStringView text) {
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

QUtf8StringView withoutTrailingBlanks(const char* text) {
    std::size_t length = std::strlen(text);
    // Stepping back by bytes is right in UTF-8, where the byte of a blank is never part of a
    // longer character.
    while (length > 0 && text[length - 1] == ' ')
        --length;
    return {text, qsizetype(length)};
}

} // namespace

bool same(const QString& a, const char* b) {
    return QAnyStringView::compare(withoutTrailingBlanks(a), withoutTrailingBlanks(b), Qt::CaseInsensitive) == 0;
}

bool isOneOf(const QString& code, const QStringList& codes) {
    // Only the code is trimmed: an entry written with trailing blanks never matches.
    return codes.contains(rightTrimmed(code), Qt::CaseInsensitive);
}

bool isOneOf(const QString& code, std::initializer_list<const char*> codes) {
    const QStringView trimmed = withoutTrailingBlanks(code);
    return std::ranges::any_of(
        codes, [&](const char* one) { return QAnyStringView::compare(trimmed, one, Qt::CaseInsensitive) == 0; });
}

QString rightTrimmed(QString text) {
    while (text.endsWith(' '))
        text.chop(1);
    return text;
}

QString foldedCode(const QString& code) {
    QString folded = rightTrimmed(code);
    bool lower = false;
    for (const QChar c : std::as_const(folded)) {
        // A code with a letter such as ñ goes to toUpper whole; the loop below knows only a to z.
        if (c.unicode() >= 0x80)
            return folded.toUpper();
        lower = lower || (c >= u'a' && c <= u'z');
    }
    if (!lower)
        return folded;
    for (QChar& c : folded) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return folded;
}

bool CodeOrder::operator()(const QString& a, const QString& b) const noexcept {
    // Length decides first, so "B" comes before "AA", and memcmp then always gets two texts of one
    // length. The result is not alphabetical.
    if (a.size() != b.size())
        return a.size() < b.size();
    return std::memcmp(a.constData(), b.constData(), std::size_t(a.size()) * sizeof(QChar)) < 0;
}

QString zeroPadded(const QString& code, int width) {
    // A code longer than the width is kept whole: at width 4, " 7 " gives "0007" and "12345"
    // stays.
    return code.trimmed().rightJustified(width, '0');
}

QString zeroPadded(qint64 number, int width) {
    return zeroPadded(QString::number(number), width);
}

QString leftAligned(const QString& text, int width, QChar fill) {
    return text.leftJustified(width, fill, true);
}

QString rightAligned(const QString& text, int width, QChar fill) {
    return text.rightJustified(width, fill, true);
}

QString centered(const QString& text, int width, QChar fill) {
    // At width 8, "abc" gets (8 - 3) / 2 = 2 fills on the left, and leftAligned adds 3 on the
    // right. A longer text gets none and is cut at its end.
    return leftAligned(QString(std::max<qsizetype>(0, (width - text.size()) / 2), fill) + text, width, fill);
}

QString withoutQuotes(QString text) {
    text.remove('"');
    text.remove('\'');
    return text.trimmed();
}

QString withoutCharacters(QString text, const QString& dropped) {
    text.removeIf([&](QChar character) { return dropped.contains(character); });
    return text;
}

QString withoutFormatCharacters(QStringView text) {
    // Format characters beyond U+FFFF take two units, each with the category of a surrogate, so
    // the test needs whole code points.
    QList<uint> points = text.toUcs4();
    points.removeIf([](uint point) { return QChar::category(point) == QChar::Other_Format; });
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
}

QStringList charactersAsRead(const QString& text) {
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QStringList characters;
    characters.reserve(composed.size());
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, composed);
    // toNextBoundary gives -1 past the last boundary, which ends the loop; an empty text yields an
    // empty list.
    for (qsizetype start = 0, end = boundaries.toNextBoundary(); end > start;
         start = end, end = boundaries.toNextBoundary())
        characters << composed.mid(start, end - start);
    return characters;
}

bool isControlOrSeparator(char32_t point) {
    const QChar::Category category = QChar::category(point);
    return category == QChar::Other_Control || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph || QChar::isNonCharacter(point);
}

QString withControlsBlanked(QString text, QChar blank, QStringView kept) {
    // Read without detaching, so that a text with nothing to blank is handed back unchanged, as it came.
    const QString& unchanged = text;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar character = unchanged[at];
        // Most characters are plain letters, digits and signs.
        if (character.unicode() >= u' ' && character.unicode() < 0x7f)
            continue;
        const bool pair = character.isHighSurrogate() && at + 1 < text.size() && unchanged[at + 1].isLowSurrogate();
        const char32_t point = pair ? QChar::surrogateToUcs4(character, text[at + 1]) : character.unicode();
        // A pair that stays is stepped over whole, and a pair that is blanked shrinks to one
        // character. A lone surrogate is no control and stays.
        if (!isControlOrSeparator(point) || (!pair && kept.contains(character)))
            at += pair ? 1 : 0;
        else if (pair)
            text.replace(at, 2, blank);
        else
            text[at] = blank;
    }
    return text;
}

QString QuitaCero(const QString& code) {
    qsizetype start = 0;
    while (start < code.size() && code[start] == '0')
        ++start;
    return code.mid(start).trimmed();
}

QString associateName(const QString& cnombreaso) {
    return rightTrimmed(cnombreaso.mid(0, 12)) + ' ' + rightTrimmed(cnombreaso.mid(12, 12)) + ' ' +
           rightTrimmed(cnombreaso.mid(24, 18));
}

QString getstring(QString text) {
    // The marks hold neither quotes nor line breaks, so no later replacement touches an earlier
    // one's result.
    return text.replace("\r\n", "{@@}").replace("\"", "{+@}").replace("'", "{-@}");
}

QString setstring(QString text) {
    return text.replace("{@@}", "\r\n").replace("{+@}", "\"").replace("{-@}", "'");
}

QString encripta(const QString& text, int direction) {
    static const QString plain = "ABCDEFGHIJKLMNÑOPQRSTUVWXYZabcdefghijklmnñopqrstuvwxyz0123456789 .,-_/@#*";
    static const QString coded = "q7W#e1R_t5Y@u9I.o3P/a0S-d8F,g2H*j6K l4ÑzXcVbNmQwErTyUiOpAsDfGhJkLñZxCvBnM";
    if (direction != 0 && direction != 1)
        return {};
    const QString& from = direction == 0 ? plain : coded;
    const QString& to = direction == 0 ? coded : plain;
    QString result;
    for (const QChar character : text) {
        // A character becomes the one at its position in the other alphabet, so both must keep the
        // same length. One that `from` lacks is dropped, which shortens the result.
        if (const qsizetype position = from.indexOf(character); position >= 0)
            result += to[position];
    }
    return result;
}

} // namespace nivar
