#pragma once

#include "forms/form.h"

namespace nivar {

/// "Reporte de Ventas" (`fareventas`).
std::unique_ptr<Form> salesReportForm(Workspace& workspace);
/// The ticket office's reports: `fpfrdistri`, `fpfrpagos` and `fpfrventas`.
FormList ticketReportForms();
/// The report forms.
FormList reportForms();

} // namespace nivar
