#pragma once

#include "sales/invoice_draft.h"

namespace nivar {

class Session;

/// A pending order as it goes into an invoice.
struct OrderForInvoice {
    InvoicedOrder order;
    QString ccodtipcli, cnombrecli, cidasociad, ccodvendor, cnotadocum, cproyecto;
    /// The order's lines at its own prices, discounts and taxes.
    std::vector<InvoiceLine> lines;
};

/// `cargar_pedido`: reads a pending order with its lines, merged where the installation merges them, and refuses an
/// order that is not pending, or whose client is overdue.
OrderForInvoice cargar_pedido(Session& session, const QString& cnumpedido);

} // namespace nivar
