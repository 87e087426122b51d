#pragma once

#include "core/form_rights.h"
#include "sales/invoice_draft.h"

namespace nivar {

class Session;

/// The sellers who took part in a sale (`fafpfavend`), kept under the number of the invoice under entry and the
/// entry itself, since two workstations may be proposed one number; the save moves them to the number it takes.
/// The invoice's save asks when there are none, and dropping the invoice deletes them.
QStringList participantsOf(Session& session, const InvoiceHeader& invoice);
bool hasParticipants(Session& session, const InvoiceHeader& invoice);
/// Each change reads the register's right again inside its transaction (`requirePostingRight`), so that a right taken
/// while the sale stands open refuses it with nothing written.
void addParticipant(Session& session, const InvoiceHeader& invoice, const QString& ccodvendor,
                    const std::optional<PostingRight>& right);
void removeParticipant(Session& session, const InvoiceHeader& invoice, const QString& ccodvendor,
                       const std::optional<PostingRight>& right);
void dropParticipants(Session& session, const InvoiceHeader& invoice);

} // namespace nivar
