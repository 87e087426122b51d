#pragma once

#include "forms/form.h"

namespace nivar {

/// The forms of invoice voiding, for the application's registry.
FormList voidingForms();

std::unique_ptr<Form> invoiceVoidForm(Workspace& workspace);

} // namespace nivar
