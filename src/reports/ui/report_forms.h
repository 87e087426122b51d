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
/// "Reporte de Existencia" (`inreexiste`).
std::unique_ptr<Form> stockReportForm(Workspace& workspace);
/// "Valuación de Inventarios" (`inrevaluac`) and "Rotación de Inventario" (`inrerotaci`).
std::unique_ptr<Form> valuationReportForm(Workspace& workspace);
std::unique_ptr<Form> rotationReportForm(Workspace& workspace);
/// "Listas de precios" (`inreprecio`).
std::unique_ptr<Form> priceListReportForm(Workspace& workspace);
/// "Reporte de Compras" (`cpredocume`).
std::unique_ptr<Form> purchaseReportForm(Workspace& workspace);
/// "Diferencia de Impuestos" (`fareimpues`).
std::unique_ptr<Form> taxReportForm(Workspace& workspace);
/// "Reporte de Rentabilidad" (`farerentab`).
std::unique_ptr<Form> profitabilityReportForm(Workspace& workspace);
/// "Análisis de Compras en Unidades." (`inreanacom`).
std::unique_ptr<Form> purchaseAnalysisForm(Workspace& workspace);
/// "Compras por productos" (`inrecompra`).
std::unique_ptr<Form> purchasesByProductForm(Workspace& workspace);
/// "Reporte de Descuentos" (`faredescue`).
std::unique_ptr<Form> discountsReportForm(Workspace& workspace);
/// "Pago de Comisiones" (`inrecomisi`).
std::unique_ptr<Form> commissionReportForm(Workspace& workspace);
/// The ticket office's reports: `fpfrdistri`, `fpfrpagos` and `fpfrventas`.
FormList ticketReportForms();
/// The report forms.
FormList reportForms();

} // namespace nivar
