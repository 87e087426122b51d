#pragma once

#include "core/form_rights.h"
#include "db/connection.h"

namespace nivar {

class Session;

/// The registers whose cashier is the signed-on user: `cnombrecaj`, `ccodigocaj`.
Table cessionRegisters(Session& session);

/// The active discount sources: `ccompania`, `ccodclient`.
Table discountSources(Session& session);

/// The credit invoices of the register not voided, open and closed periods alike, in invoice-number order, each
/// with its cession where it has one: `cceder` (1 ceded, 0 not), the invoice's columns and the cession's.
Table cessionInvoices(Session& session, const QString& cashRegister);

/// Annotations as the cession stores them: line breaks become blanks, quotes are dropped, at most 500 characters.
QString cessionAnnotations(const QString& typed);

/// One ticked invoice of a run.
struct InvoiceToCede {
    qint64 nconsdocum = 0;
    QString cnumdocume;
    /// The discount source's code; empty when none was chosen.
    QString source;
};

/// Cedes the invoices in one transaction: each must have a source and still be a credit invoice not voided, in
/// the open or a closed period; its cession row is written anew, or inserted the first time. A refusal or a failure
/// leaves nothing of the run. `day` is the date on which the form was opened. The form's right is read again first;
/// none for a run made by no form.
void cedeInvoices(Session& session, const std::vector<InvoiceToCede>& invoices, QDate day, const QString& annotations,
                  const std::optional<PostingRight>& right = {});

} // namespace nivar
