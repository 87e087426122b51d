#pragma once

#include "base/value.h"

namespace nivar::banded {

/// A likely value for a column in that row. Without a type ('n', 'd' or 'l') the name's own type letter decides.
Value sampleValue(const QString& name, qsizetype row, char type = 0);

} // namespace nivar::banded
