#pragma once

#include "sales/invoice_draft.h"

namespace nivar {

class Session;

enum class ClientAccount { Expense, Income };

/// The account of a sale's cost or income: a client's own, empty when the client has none; `usual` for anyone else.
QString getcta_costo_mercaderia(Session& session, const InvoiceCustomer& customer, const QString& usual,
                                ClientAccount kind);

} // namespace nivar
