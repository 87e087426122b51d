#pragma once

#include "forms/form.h"

namespace nivar {

/// "Reporte de Ventas" (`fareventas`).
std::unique_ptr<Form> salesReportForm(Workspace& workspace);
/// The report forms.
FormList reportForms();

} // namespace nivar
