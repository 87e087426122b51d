#pragma once

#include "db/statements.h"
#include "sales/invoice_draft.h"
#include "sales/sales_register.h"

namespace nivar {

/// What the customer field's validation knows besides the text typed.
struct CustomerContext {
    /// The customer chosen so far on this invoice.
    InvoiceCustomer current;
    /// `Check_si_no1`: a card reader is in use, so an unknown identifier is tried as a card number.
    bool cardReader = false;
    /// The credit line of the loaded order; empty without an order.
    QString orderCreditLine;
    /// The order number in the order field, and whether its customer type rules (installation 0345).
    QString orderNumber;
    bool typeFromOrder = false;
    /// `prp_cidasocia2`: the last identifier read with the bar-code prefix on this invoice (installation 0428).
    QString lastBarCodeCustomer;
    /// The form's caption, the title of some messages.
    QString caption;
};

/// What the validation decided.
struct CustomerSelection {
    /// The customer, with the identifier as the field now shows it.
    InvoiceCustomer customer;
    /// The field was empty: a cash sale, with the name free to type.
    bool none = false;
    /// `chkcenvfacpdf`: the client receives the electronic invoice as PDF.
    bool sendsPdf = false;
    /// `lblstatus`: the associate's status; empty to hide it.
    QString status;
    /// The price list that the customer imposes (installation 0428), and whether the cashier may still change it.
    std::optional<QString> priceList;
    bool priceListEditable = true;
    /// The labour condition shown (installation 0265).
    QString labourCondition;
    /// The client's maximum credit (installation 0170).
    Decimal maximumCredit;
    /// `txtdisponible`, what is left of the line kept for it (installation 0110).
    Decimal specialAvailable;
    QString lastBarCodeCustomer;
};

/// The validation of the customer field `cidasociad`: normalises what was typed, refuses customers who may not buy,
/// and finds the name, kind, pay frequency, tax exemption and available credit. Refuses with its message.
CustomerSelection selectCustomer(Session& session, const SalesRegister& till, const QString& typed,
                                 const CustomerContext& context);

/// The available credit shown for a customer (the field `nmontodisp`); `shown` is the amount shown so far.
Decimal displayedCredit(Session& session, const SalesRegister& till, const InvoiceCustomer& customer,
                        const QString& orderCreditLine, Decimal shown);

/// `met_calcdipoespion` (installation 0110): what the associate has left of the line kept for it.
Decimal met_calcdipoespion(Session& session, const QString& associate);

/// An associate's accumulated bonus: what was granted, less what has been paid with it.
Decimal accumulatedBonus(const Statements& db, const QString& associate);

/// `fnc_activocnombasoci`: "S" when customers are looked up in the view that carries card numbers, else "N".
QString fnc_activocnombasoci(Session& session);

} // namespace nivar
