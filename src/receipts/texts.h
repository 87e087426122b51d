#pragma once

#include "base/decimal.h"

#include <QDateTime>

/// How receipts write values.
namespace nivar::receipt {

/// A value from the database, trimmed and with its control characters made blanks, so that a name or a note
/// cannot reach the printer as a command.
QString plain(const QString& text);
/// The same without trimming it: the blanking of every raw job (`blankedControls`), the upper control codes of 128
/// to 159 included, one unit for each column that the text prints.
QString blanked(QString text);
// These measure a text blanked, in the columns that it prints.
/// The first characters only.
QString cut(const QString& text, int width);
/// Cut to the width and padded on the right with blanks.
QString padded(const QString& text, int width);
/// Padded on the left with blanks; longer texts stand whole.
QString rightIn(const QString& text, int width);
/// Cut to `cutTo` and centred in `width`.
QString centredIn(const QString& text, int cutTo, int width);

/// "99,999,999.99"; asterisks when it does not fit.
QString amount13(Decimal amount);
/// "9999,999,999.99".
QString amount15(Decimal amount);
/// "999,999,999,999.99".
QString amount18(Decimal amount);
/// With four decimals, without blanks.
QString quantity(Decimal amount);
/// Rounded to a whole number, without blanks.
QString wholeQuantity(Decimal amount);
/// dd/MM/yyyy.
QString date(QDate day);
/// A blank and the time of day as " 03:07:09 PM".
QString timeOfDay(const QDateTime& moment);
/// The document number without its leading zeros.
QString documentNumber(const QString& cnumdocume);
/// A rule of that many "-".
QString rule(int width = 40);

} // namespace nivar::receipt
