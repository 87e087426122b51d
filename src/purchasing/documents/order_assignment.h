#pragma once

#include "core/form_rights.h"
#include "db/connection.h"

/// Receiving a purchase order into a typed purchase document (`cpordedocu`), with its follow-up (`cpsegorden`).
namespace nivar {

class Session;

/// The orders that the document may receive: of its supplier and currency, with a total, approved (or pending where
/// orders need no approval) and received by no document; in order-number order, with the creator's name.
Table assignableOrders(Session& session, const QString& ccodprovee, const QString& ccodmoneda);
/// The lines of an order, with their products' `cmaneexist`, by line number.
Table assignableOrderLines(Session& session, const QString& cnumeorden);

/// In one transaction: the document locked and typed, the order claimed from the state that allowed it, its lines
/// copied, the link and the follow-up written, and the document's totals. Repeated products of one unit merge into
/// one line; of two units, or already on the document, the order is refused before anything is written. The host
/// form's right is read again first; none for an assignment made by no form.
void assignOrder(Session& session, const QString& cllavedocu, const QString& cnumeorden,
                 const std::optional<PostingRight>& right = {});

} // namespace nivar
