#pragma once

#include "receipts/receipt_call.h"
#include "receipts/tape.h"
#include "sales/saved_invoice.h"

/// The voucher that a void prints once it is committed.
namespace nivar {

/// What the void form keeps of a voided invoice for its voucher.
struct VoucherRequest {
    qint64 nconsdocum = 0;
    /// The register chosen on the form.
    QString ccodigocaj;
    bool history = false;
    /// The customer gets the voucher by e-mail too, where the installation offers it.
    bool sendElectronic = false;
    /// The observations of the void, `vpbc_notas`.
    QString observations;
    /// The credit note's key, where the e-invoice service was told.
    std::optional<DocumentKey> creditNote;
    /// The certifier's document of the void, `vpcc_iddte`; empty where it is not certified.
    QString certified;
};

/// The 40-column void text, and its line count for the page-length command.
Tape voidVoucherText(const SavedInvoice& invoice, const QString& company, const QDate& workDate, const QString& time);
/// `imprimir`: false when the voucher was not produced, after saying why where there is a reason to give.
bool imprimirAnulacion(Session& session, const VoucherRequest& request);

} // namespace nivar
