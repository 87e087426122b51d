/*
 * Writes dates and times as fixed text and reads typed dates back. Both parsers share one splitter
 * and differ only in which number they take for the day. Bad input throws nothing: it yields an
 * empty text, an invalid date, no value or a placeholder.
 */
#include "base/dates.h"

#include <QRegularExpression>

#include <array>
#include <cstdlib>
#include <ctime>

namespace nivar {

QString dateText(QDate date) {
    return date.isValid() ? QString::asprintf("%02d/%02d/%04d", date.day(), date.month(), date.year()) : QString();
}

QString monthFirstDateText(QDate date) {
    return date.isValid() ? QString::asprintf("%02d/%02d/%04d", date.month(), date.day(), date.year()) : QString();
}

QString timeText(QTime time) {
    if (!time.isValid())
        return {};
    // The hour wraps to 1 through 12: hour 0 gives 11 % 12 + 1 = 12 AM, hour 12 gives 12 PM and
    // hour 15 gives 3 PM.
    return QString::asprintf("%02d:%02d:%02d %s", (time.hour() + 11) % 12 + 1, time.minute(), time.second(),
                             time.hour() < 12 ? "AM" : "PM");
}

QString dateTimeText(const QDateTime& moment) {
    return moment.isValid() ? dateText(moment.date()) + ' ' + timeText(moment.time()) : QString();
}

namespace {

/// The three numbers of a typed date, the year with its century; none when the text is no date.
std::optional<std::array<int, 3>> dateParts(const QString& text) {
    // The `(?|` group numbers both alternatives alike, so captures 1 and 2 hold the first two
    // numbers with separators or without. Without separators each needs two digits.
    static const QRegularExpression form(R"(^(?|(\d\d?)[-/.](\d\d?)[-/.]|(\d\d)(\d\d))(\d\d|\d{4})$)");
    const QRegularExpressionMatch parts = form.match(text.trimmed());
    if (!parts.hasMatch())
        return std::nullopt;
    int year = parts.captured(3).toInt();
    // Two-digit years below 70 fall in the 2000s, the others in the 1900s: 69 gives 2069, 70 gives
    // 1970.
    if (parts.capturedLength(3) == 2)
        year += year < 70 ? 2000 : 1900;
    return std::array{parts.captured(1).toInt(), parts.captured(2).toInt(), year};
}

} // namespace

QDate parseDate(const QString& text) {
    const auto parts = dateParts(text);
    // QDate checks the calendar: "31/02/2001" fits the form and still comes out invalid.
    return parts ? QDate((*parts)[2], (*parts)[1], (*parts)[0]) : QDate();
}

QDate parseMonthFirstDate(const QString& text) {
    const auto parts = dateParts(text);
    return parts ? QDate((*parts)[2], (*parts)[0], (*parts)[1]) : QDate();
}

QString fun_mesgener(int month) {
    constexpr std::array names{"Enero", "Febrero", "Marzo",     "Abril",   "Mayo",      "Junio",
                               "Julio", "Agosto",  "Setiembre", "Octubre", "Noviembre", "Diciembre"};
    return month >= 1 && month <= 12 ? names[month - 1] : "Mes no definido";
}

QString diasemana(QDate date) {
    constexpr std::array names{"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES", "SABADO", "DOMINGO"};
    // Monday is 1. An invalid date has weekday 0, which would index before the array.
    return date.isValid() ? names[date.dayOfWeek() - 1] : " ";
}

QString convertir_fecha(QDate date, bool lineBreak) {
    constexpr std::array names{"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sábado", "Domingo"};
    if (!date.isValid())
        return {};
    return QString("%1 %2%3%4 del %5")
        .arg(names[date.dayOfWeek() - 1], date.toString("dd"), lineBreak ? "\r" : " ", fun_mesgener(date.month()))
        .arg(date.year());
}

std::optional<int> getdias(const QString& frequency) {
    constexpr std::array days{30, 15, 14, 7};
    // The letter's place here is the index into `days`, so both keep one order: "q" is found at 1
    // and gives 15.
    const qsizetype position = frequency.isEmpty() ? -1 : QString("MQBS").indexOf(frequency[0].toUpper());
    return position < 0 ? std::nullopt : std::optional(days[position]);
}

void readTimeZoneOnce() {
    // With TZ set, the library reads the zone when TZ changes and not otherwise; ":" names a file. A TZ that is set
    // but empty stands for UTC, and is kept too.
    if (std::getenv("TZ") != nullptr)
        return;
    setenv("TZ", ":/etc/localtime", 0);
    tzset();
}

} // namespace nivar
