#pragma once

#include "registers/ui/setup/parts.h"

/// The pages of the invoicing parameters form.
namespace nivar::setup {

/// A whole number of at least 1.
FieldSpec counterField(const QString& column, const QString& label, int digits = 15);

Item electronicInvoicingPage(Session& session);
/// The controls that only this installation sees; there may be none.
Items installationControls(Session& session);

} // namespace nivar::setup
