#pragma once

#include "forms/maintenance_form.h"

namespace nivar {

/// The purchasing forms, for the application's registry.
FormList purchasingForms();

Maintenance payablesParametersForm(Session& session);
Maintenance supplierTypesForm(Session& session);

} // namespace nivar
