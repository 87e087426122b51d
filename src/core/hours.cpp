/*
 * Checks a typed twelve-hour time and turns it into a QTime, the conversion relying on the check
 * to make its split and numbers valid.
 */
#include "core/hours.h"

#include <QRegularExpression>

namespace nivar {

bool fnc_validahora(const QString& typed) {
    static const QRegularExpression shape("^\\s*(\\d{1,2}):(\\d{2})\\s*$");
    const QRegularExpressionMatch match = shape.match(typed);
    if (!match.hasMatch())
        return false;
    const int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).toInt();
    // The shape alone would let 0:30, 13:00 or 10:75 through.
    return hours >= 1 && hours <= 12 && minutes <= 59;
}

std::optional<QTime> twelveHourTime(const QString& typed, const QString& half) {
    if (!fnc_validahora(typed) || (half != "AM" && half != "PM"))
        return std::nullopt;
    const QStringList parts = typed.trimmed().split(':');
    // The remainder turns 12 into 0 before the half is added: 12:30 AM gives 0:30, 12:30 PM gives
    // 12:30 and 1:05 PM gives 13:05.
    const int hours = parts[0].toInt() % 12 + (half == "PM" ? 12 : 0);
    return QTime(hours, parts[1].toInt());
}

} // namespace nivar
