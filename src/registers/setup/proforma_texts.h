#pragma once

#include "base/row.h"

namespace nivar {
class Session;
}

/// The two texts printed on a supplier's proforma: the one row of `fatextopro`.
namespace nivar::setup {

/// Creates the row when there is none.
Row loadProformaTexts(Session& session);
void saveProformaTexts(Session& session, const Row& texts);

} // namespace nivar::setup
