#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace nivar {

/// "28/12/2001"; empty for an invalid date.
QString dateText(QDate date);
/// "12/28/2001", month first, as a form may show its dates; empty for an invalid date.
QString monthFirstDateText(QDate date);
/// "03:05:09 PM".
QString timeText(QTime time);
/// "28/12/2001 03:05:09 PM".
QString dateTimeText(const QDateTime& moment);
/// Reads day, month and year as people type them: "28/12/2001", "8-1-01", "28122001". Invalid for anything else.
QDate parseDate(const QString& text);
/// The same with the month first: "12/28/2001", "1-8-01", "12282001".
QDate parseMonthFirstDate(const QString& text);

/// The name of a month, "Enero" to "Diciembre".
QString fun_mesgener(int month);
/// The weekday in capitals; one blank for no date.
QString diasemana(QDate date);
/// The long date: "Viernes 28 Diciembre del 2001", optionally broken after the day.
QString convertir_fecha(QDate date, bool lineBreak = false);
/// The days of a pay frequency, by its first letter: "M", "Q", "B" or "S".
std::optional<int> getdias(const QString& frequency);

/// Has the C library read the machine's time zone once, where the environment names none: without `TZ` it looks at
/// /etc/localtime again for every local time it works out, twice for each `QDateTime` made of a date and a time
/// (some 4.5 µs, where 0.3 suffice). `TZ` then names that same file. A zone that the environment names is kept. A
/// program calls it first thing; a change of the machine's zone is seen when the program starts again.
void readTimeZoneOnce();

} // namespace nivar
