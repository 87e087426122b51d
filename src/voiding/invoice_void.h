#pragma once

#include "core/form_rights.h"
#include "voiding/invoice_to_void.h"

#include <set>

/// The void of a whole invoice: the sale's posting run backwards, in one transaction. The restaurant and ticket voids
/// take the same steps over their own tables.
namespace nivar {

/// What the user decides for one void.
struct VoidRequest {
    /// The observations, which go before the invoice's notes.
    QString observations;
    /// The register chosen on the form.
    QString ccodigocaj;
    /// The invoice's date on the form, which installations that date voids by it may have moved.
    QDate date;
    /// The customer gets the voucher by e-mail too.
    bool sendElectronic = false;
    /// The loans that the user agreed to leave as they are, because they have been paid on since.
    std::set<QString> loansLeft;
    /// The form's right, read again inside the void's transaction; none for a void made by no form.
    std::optional<PostingRight> right;
};

/// A product line given back: its movement key and product, `cur_llavedoc`.
struct VoidedLine {
    QString cllavedocu;
    QString cnumproduc;
};

/// What the void leaves for the notices and the voucher.
struct VoidedInvoice {
    qint64 nconsdocum = 0;
    QString cnumdocume;
    QString ccodigocaj;
    /// The movement type's consecutive.
    QString consmovi;
    /// The reversal entry; empty where none was written.
    EntryKey entry;
    std::vector<VoidedLine> lines;
};

/// The movement key of a voided line: "AF", the invoice's number and the consecutive, in 21 characters at most.
QString voidMovementKey(const QString& cnumdocume, const QString& consmovi);
/// The condition that the void key in the column `key` names the invoice number in the column `number`, in either form
/// of voidMovementKey. The longer form keeps the number only without its zeros, ahead of a consecutive of five digits
/// or more, so a reader should also match the line's product and warehouse.
Sql voidKeyNames(const QString& key, const QString& number);

/// `guardar_anulacion`: voids the invoice in one transaction of its own. It throws what stops it; nothing is then
/// written. An invoice that another workstation has voided meanwhile is refused with "La factura ya fue anulada".
VoidedInvoice guardar_anulacion(Session& session, const VoidSettings& settings, const InvoiceToVoid& invoice,
                                const VoidRequest& request);

/// The Process command, from the backup to the success message: asks what is to be asked, voids, and reports. True
/// when the invoice was voided.
bool anularFactura(Session& session, const VoidSettings& settings, const InvoiceToVoid& invoice, VoidRequest& request);

/// `met_evalfecha`: whether a void dated by the invoice's date falls in the open accounting period; it may move the
/// date to the work date. False after telling the user why not.
bool met_evalfecha(Session& session, QDate& date);

} // namespace nivar
