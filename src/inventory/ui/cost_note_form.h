#pragma once

#include "forms/form.h"

namespace nivar {

/// `infpndbncr`: debit and credit notes on a product's cost.
std::unique_ptr<Form> costNoteForm(Workspace& workspace);

} // namespace nivar
