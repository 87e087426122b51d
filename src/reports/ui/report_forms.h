#pragma once

#include "forms/form.h"

namespace nivar {

/// "Reporte de Ventas" (`fareventas`).
std::unique_ptr<Form> salesReportForm(Workspace& workspace);
/// "Reporte de Pagos de Ventas" (`farepagos`) and "Reporte de Ventas por Consignación" (`farevencon`), over the
/// shop's registers.
std::unique_ptr<Form> salesPaymentsForm(Workspace& workspace);
std::unique_ptr<Form> consignmentReportForm(Workspace& workspace);
/// "Movimientos de Inventario" (`inremovinv`).
std::unique_ptr<Form> movementsReportForm(Workspace& workspace);
/// "Diferencia de Impuestos" (`fareimpues`).
std::unique_ptr<Form> taxReportForm(Workspace& workspace);
/// The ticket office's reports: `fpfrdistri`, `fpfrpagos` and `fpfrventas`.
FormList ticketReportForms();
/// The report forms.
FormList reportForms();

} // namespace nivar
