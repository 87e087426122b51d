#pragma once

#include "receipts/receipt_call.h"
#include "voiding/invoice_void.h"

/// The electronic credit note that cancels a voided electronic invoice.
namespace nivar {

/// The four records that the e-invoice service takes, each already delimited.
struct CreditNoteRecords {
    QString header;
    QString reference;
    QString lines;
    QString taxes;
};

struct CreditNoteLine {
    QString product;
    QString description;
    /// As the service names it.
    QString unit;
    Decimal quantity;
    Decimal price;
    Decimal discount;
    bool discounted = false;
    bool keepsStock = true;
    Decimal tax;
    /// The product's tax code and percentage, for a taxed line.
    QString taxCode;
    Decimal taxPercent;
    /// Where the client is exempt and the line is not taxed: type, number, institution, amount, percentage.
    std::optional<QStringList> exemption;
    Decimal exemptAmount;
    Decimal exemptPercent;
};

/// All that the records say, gathered from the voided invoice.
struct CreditNote {
    QString issuer;
    QString invoiceNumber;
    QDateTime moment;
    QStringList paymentForms;
    qint64 payments = 0;
    Decimal net, tax, discount;
    QString currency;
    Decimal rate;
    QString email, customerName, telephone, identification, address;
    /// "A", "C" or "I".
    QString customerKind;
    QString foreignOrNational;
    QString registerCode;
    QString observations;
    QString invoiceKey;
    QString invoiceNotes;
    QDateTime invoiceDate;
    std::vector<CreditNoteLine> lines;
};

/// The records of the credit note. A "|" inside a value becomes a blank, and so does a "," outside the header.
CreditNoteRecords creditNoteRecords(const CreditNote& note);

/// `met_consulta_service`: gathers and sends the credit note of a committed void, and logs each voided line. The key
/// answered, or contingency; nothing, after warning the user, when the note could not be gathered or logged.
std::optional<DocumentKey> met_consulta_service(Session& session, const InvoiceToVoid& invoice,
                                                const VoidRequest& request, const VoidedInvoice& voided);

} // namespace nivar
