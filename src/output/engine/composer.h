#pragma once

#include "output/engine/typesetter.h"

namespace nivar::banded {

/// Sets a report in pages.
Pages compose(const Layout& layout, const Report& report, const Progress& progress);

} // namespace nivar::banded
