#pragma once

#include "base/decimal.h"
#include "printing/print_format.h"

#include <QDateTime>

#include <optional>

namespace nivar {

/// All that a row-and-column invoice page prints, read beforehand.
struct DotMatrixInvoice {
    /// A format of kind "M".
    PrintFormat format;
    /// The invoice's header; its `cidasociad` is the associate's or else the client's identifier.
    Row header;
    /// The invoice's lines, with the unit's short name `cnombcorto`.
    Table lines;
    /// The payment lines by payment form, with their loans' `ncuotapres` and `nnumcuotas`.
    Table payments;
    /// The moratory rate of the first payment's receivable line; none without one.
    std::optional<Decimal> ntasamorep;
    /// The customer's identifier as the invoice form shows it.
    QString formCustomer;
    /// Field 23: the customer's address.
    QString address;
    /// Field 24: the customer's telephone.
    QString telephone;
    /// Field 06 at one installation: the company of the client whose code the header carries, when there is one.
    std::optional<QString> clientCompany;
    /// The installation's own texts for fields 06, 07 and 19 to 22.
    bool companyNames = false;
    /// The dispatch's own rule at that installation: field 05 is left out, 07 and 19 to 21 print one blank.
    bool blankedFields = false;
    /// Only the fields of a cash sale, 01 to 18: the others print empty.
    bool saleFieldsOnly = false;
    /// The moment of the page's macros.
    QDateTime now;
};

/// The bytes that go to the printer: the page-length command and then the page. Refuses a format whose fields
/// are not defined, taller than one byte can say, or with a field that falls outside the page or on a line
/// already written.
QByteArray dotMatrixPage(const DotMatrixInvoice& invoice);

} // namespace nivar
