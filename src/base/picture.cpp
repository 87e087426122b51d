/*
 * Lays numbers out as text for pictures, fixed widths and grouped amounts, and reads grouped
 * amounts back. Rounding and parsing are left to Decimal; the code here only places or strips
 * characters.
 */
#include "base/picture.h"

#include <QRegularExpression>

namespace nivar {
namespace {

bool holdsDigit(QChar position) {
    return position == '9' || position == '#';
}

} // namespace

PictureDigits digitsOf(const QString& picture) {
    return {int(std::ranges::count_if(picture.section('.', 0, 0), holdsDigit)),
            int(std::ranges::count_if(picture.section('.', 1), holdsDigit))};
}

QString pictured(Decimal number, const QString& picture) {
    const PictureDigits room = digitsOf(picture);
    // Only the sign and digits remain, to be placed from the right: 1234.5 in "999,999.99" becomes
    // "123450".
    QString rest = number.toString(room.decimals).remove('.');
    // The zero before the point gives way when there is no position for it.
    if (rest.size() > room.whole + room.decimals && number.rounded(room.decimals).abs() < 1)
        rest.remove(rest.indexOf('0'), 1);

    QString result = picture;
    for (qsizetype i = picture.size() - 1; i >= 0; --i) {
        // A comma with no digit left for it takes the minus sign or a blank, so -123.45 gives "
        // -123.45".
        const bool separator = picture[i] == ',';
        if (!holdsDigit(picture[i]) && (!separator || (!rest.isEmpty() && rest.back().isDigit())))
            continue;
        result[i] = rest.isEmpty() ? ' ' : rest.back();
        rest.chop(1);
    }
    return rest.isEmpty() ? result : QString(picture.size(), '*');
}

QString fixedWidth(Decimal number, int width, int decimals) {
    for (; decimals >= 0; --decimals) {
        // Each try rounds the original number: 1234.567 in width 6 ends as "1234.6".
        if (const QString text = number.toString(decimals); text.size() <= width)
            return text.rightJustified(width);
    }
    return QString(width, '*');
}

QString amountText(Decimal number, int decimals) {
    QString text = number.toString(decimals);
    const qsizetype firstDigit = text.startsWith('-') ? 1 : 0;
    // Going leftwards keeps the remaining positions valid; stopping at the first digit avoids
    // "-,123.00".
    for (qsizetype i = (decimals > 0 ? text.indexOf('.') : text.size()) - 3; i > firstDigit; i -= 3)
        text.insert(i, ',');
    return text;
}

std::optional<Decimal> parseAmount(QString text) {
    // Commas only between groups of three digits before the point: "1,5" is no number, never 15.
    static const QRegularExpression grouped(R"(^\s*[-+]?(\d{1,3}(,\d{3})+|\d*)(\.\d*)?\s*$)");
    // The form also lets an empty text or a lone point through, which Decimal::parse then turns
    // down.
    if (!grouped.match(text).hasMatch())
        return std::nullopt;
    return Decimal::parse(text.remove(','));
}

} // namespace nivar
