/*
 * Turns stored values into the text that receipts print. The width helpers blank the control
 * characters before they measure.
 */
#include "receipts/texts.h"

#include "base/picture.h"
#include "base/texts.h"
#include "output/raw_printer.h"

namespace nivar::receipt {

QString blanked(QString text) {
    return blankedControls(std::move(text));
}

QString plain(const QString& text) {
    return blanked(text).trimmed();
}

QString cut(const QString& text, int width) {
    return blanked(text).left(width);
}

QString padded(const QString& text, int width) {
    return leftAligned(blanked(text), width);
}

QString rightIn(const QString& text, int width) {
    const QString printed = blanked(text);
    // A text of 12 characters in a width of 10 comes back with all 12: the column grows, but no
    // digit is lost.
    return printed.size() >= width ? printed : rightAligned(printed, width);
}

QString centredIn(const QString& text, int cutTo, int width) {
    // The cut comes first, so a cutTo of 36 in a width of 40 leaves at least 4 columns free.
    return centered(cut(text, cutTo), width);
}

QString amount13(Decimal amount) {
    return pictured(amount, "99,999,999.99");
}

QString amount15(Decimal amount) {
    return pictured(amount, "9999,999,999.99");
}

QString amount18(Decimal amount) {
    return pictured(amount, "999,999,999,999.99");
}

QString quantity(Decimal amount) {
    return fixedWidth(amount, 10, 4).trimmed();
}

QString wholeQuantity(Decimal amount) {
    return fixedWidth(amount.rounded(0), 18, 0).trimmed();
}

QString date(QDate day) {
    return day.toString("dd/MM/yyyy");
}

QString timeOfDay(const QDateTime& moment) {
    // The C locale keeps AM and PM the same whatever the system's language.
    return " " + QLocale::c().toString(moment.time(), "hh:mm:ss AP");
}

QString documentNumber(const QString& cnumdocume) {
    return QuitaCero(plain(cnumdocume));
}

QString rule(int width) {
    return QString(width, u'-');
}

} // namespace nivar::receipt
