#pragma once

#include "voiding/invoice_to_void.h"

#include <chrono>

/// The Guatemalan certifier's credit note of a void, and the older notice through its web service.
namespace nivar {

/// `met_infile`: stages the credit note, waits for the certifier's verdict and records it. The identifier of the
/// credit note once it is staged, `vpcc_iddte`; false in `certified` after telling the user why not.
struct CertifiedVoid {
    QString iddte;
    bool certified = false;
};
CertifiedVoid met_infile(Session& session, const InvoiceToVoid& invoice, const QString& ccodigocaj,
                         std::chrono::milliseconds pause = std::chrono::seconds(2));

/// What the web service's document says of the voided invoice.
struct WebServiceVoid {
    qint64 creditNote = 0;
    QString resolution;
    QString series;
    QString registerCode;
    QDate invoiceDate;
    QString customerName;
    QString notes;
    QString taxNumber;
    Decimal net, tax, total, discount;
    QString invoiceNumber;
    struct Line {
        Decimal quantity;
        QString description;
        Decimal total;
    };
    std::vector<Line> lines;
};
/// The credit-note document of the web service. Plain values are escaped; a "]]>" inside a CDATA section is split.
QString notaCreditoXml(const WebServiceVoid& document);

/// `met_poldrunwebservice`: sends the void to the certifier's web service. True when it took it, false with its reason
/// in `refusal` when it refused it, nothing when the register's series could not be read.
std::optional<bool> met_poldrunwebservice(Session& session, const InvoiceToVoid& invoice, const QString& ccodigocaj,
                                          QString& refusal);

} // namespace nivar
