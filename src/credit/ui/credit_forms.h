#pragma once

#include "forms/maintenance_form.h"

namespace nivar {

/// The forms that set up credit limits, for the application's registry.
FormList creditForms();

Maintenance lineLimitsForm(Session& session);
std::unique_ptr<Form> membershipLimitsForm(Workspace& workspace);
std::unique_ptr<Form> capacityTableForm(Workspace& workspace);

} // namespace nivar
