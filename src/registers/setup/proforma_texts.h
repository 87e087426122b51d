#pragma once

#include "base/row.h"
#include "core/form_rights.h"

namespace nivar {
class Session;
}

/// The two texts printed on a supplier's proforma: the one row of `fatextopro`.
namespace nivar::setup {

/// Creates the row when there is none.
Row loadProformaTexts(Session& session);
/// Stores both texts; the form's right is read again first, inside the transaction (`requirePostingRight`).
void saveProformaTexts(Session& session, const Row& texts, const std::optional<PostingRight>& right = {});

} // namespace nivar::setup
