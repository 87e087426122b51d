#pragma once

#include "db/connection.h"

namespace nivar {

class Session;

/// The code of a new laboratory order (`faordenlab.ccodiorden`), ten digits, taken from the invoicing parameters'
/// counter `ncodiorden`. It is taken inside the caller's transaction, which keeps the counter locked until it ends.
QString takeLaboratoryOrderCode(Session& session);

/// The checks of a laboratory order before it is stored: it has a customer that can be invoiced, and a date.
void checkLaboratoryOrder(Session& session, const Row& order);

/// An order that an invoice has settled is kept as it was invoiced.
void refuseIfInvoiced(const Row& order);

/// The name of the associate or client, as invoicing knows it; empty when there is none with that code.
QString customerName(Session& session, const QString& cid);

} // namespace nivar
