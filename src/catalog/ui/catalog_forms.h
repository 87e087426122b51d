#pragma once

#include "forms/maintenance_form.h"

namespace nivar {

/// The catalogue's forms, for the application's registry.
FormList catalogForms();

Maintenance unitsForm(Session& session);

} // namespace nivar
