#pragma once

#include "base/decimal.h"

#include <optional>

namespace nivar {

class Session;

/// Reads the weight on the register's scale through the outside reader program, which leaves it in "leepeso.txt";
/// converts it by the unit's short name ("KILO", "GRS", "LBS"). Nothing, after a message, when no weight was read;
/// 0 after a message for a unit that cannot be weighed. Settings `[scale] program` and `folder`.
std::optional<Decimal> readScale(Session& session, const QString& unitShortName);

/// The weight in characters 5 to 10 of the reader's first line, converted by the unit; nothing for another unit.
std::optional<Decimal> weightOf(const QString& line, const QString& unitShortName);

} // namespace nivar
