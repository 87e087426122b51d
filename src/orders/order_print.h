#pragma once

#include "orders/order_posting.h"
#include "output/layout.h"
#include "output/report.h"

namespace nivar {

/// The order, pro-forma or quotation of the order shown, in the installation's layout. Refuses an order that is not
/// stored, or has no printable line.
Report orderReport(Session& session, const OrderHeader& order);
/// The suppliers' pro-forma of the order: its lines by the products' suppliers.
Report supplierProformaReport(Session& session, const OrderHeader& order);

/// `cmdImprimir`: opens the print dialog over orderReport.
void imprimirPedido(Session& session, const OrderHeader& order);
/// `cmdprovee`: opens the print dialog over supplierProformaReport.
void imprimirProformaProveedores(Session& session, const OrderHeader& order);

std::vector<Layout> orderLayouts();

} // namespace nivar
