#pragma once

#include "base/decimal.h"

namespace nivar {

/// The number in a picture such as "999,999.99", exactly as wide as the picture. Commas stand where the picture
/// has them, and only between digits. A number that does not fit gives asterisks.
QString pictured(Decimal number, const QString& picture);
/// Right-aligned in `width` characters, without separators. Decimals are given up before the number overflows
/// into asterisks.
QString fixedWidth(Decimal number, int width, int decimals = 0);
/// "1,234,567.80", as wide as it needs.
QString amountText(Decimal number, int decimals = 2);
/// Reads a number with or without thousands separators; a comma anywhere but between groups of three digits before
/// the point makes it no number.
std::optional<Decimal> parseAmount(QString text);

/// How many digits a picture has before and after its point.
struct PictureDigits {
    int whole = 0;
    int decimals = 0;
};
PictureDigits digitsOf(const QString& picture);

} // namespace nivar
