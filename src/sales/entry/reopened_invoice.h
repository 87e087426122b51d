#pragma once

#include "sales/invoice_draft.h"

namespace nivar {

class Session;

/// A saved invoice of the register, as the invoicing form shows it again: for looking at and reprinting only.
struct ReopenedInvoice {
    qint64 nconsdocum = 0;
    /// "N" normal, "A" voided.
    QString cstatdocum;
    /// The loan operation that the invoice created; empty for none.
    QString cnumoperac;
    QDateTime dfechacrea;
    /// The header, the customer and the lines, without the payments.
    InvoiceDraft draft;
    InvoiceTotals totals;
    /// The client receives the electronic invoice as PDF.
    bool sendsPdf = false;
};

/// `cargar_factura`: the invoice of that identity at that register, from the current tables. Refuses when it is not
/// there.
ReopenedInvoice cargar_factura(Session& session, qint64 nconsdocum, const QString& ccodigocaj);

} // namespace nivar
