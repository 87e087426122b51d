#pragma once

#include "db/connection.h"

/// The invoices of other suppliers attached to a purchase document (`cpdetprove`).
namespace nivar {

class Session;

/// The key of an attached invoice: the document's key, the number zero-padded to 15 and the supplier.
QString otherInvoiceKey(const QString& cllavedocu, const QString& cnumdocume, const QString& ccodprovee);

/// `busca_prov`: the supplier's name and the days of its payroll type (30 without one); nothing when there is no
/// such supplier or it cannot be read.
struct OtherSupplier {
    QString ccompania;
    int days = 0;
};
std::optional<OtherSupplier> busca_prov(Session& session, const QString& ccodprovee);

/// What the checks need beside the row.
struct OtherInvoiceContext {
    QString cllavedocu;
    /// The document's start date.
    QDate dfechainic;
    /// `cpparametr.cmodifotra`: the term of each invoice may be set, and is required.
    bool termsAllowed = false;
    QString localCurrency;
};

/// The checks of an attached invoice, first failure first, and its columns made whole: the rate 1 in the local
/// currency, no term where none may be set, and the key, built anew for a modified row whose number or supplier
/// changed and checked against the others.
void completeOtherInvoice(Session& session, const OtherInvoiceContext& context, Row& invoice,
                          const std::optional<Row>& before);

} // namespace nivar
