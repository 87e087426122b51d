#pragma once

#include "base/decimal.h"

namespace nivar {

/// What the invoice under entry says about the line being typed: its header and customer as they stand.
struct SaleTerms {
    /// The price list.
    QString ccodtipcli;
    /// The currency.
    QString ccodmoneda;
    /// `cmbbodega`, the preferred warehouse; "0000" for none.
    QString preferredWarehouse = "0000";
    /// The customer's identifier.
    QString cidasociad;
    /// The customer is an associate.
    bool isAssociate = false;
    /// `prp_cexoneraiv`: the customer pays no sales tax.
    bool customerExempt = false;
    /// `vendersinimpuesto`: the cashier chose an exempt sale.
    bool exemptSale = false;
    /// `chkaplicadesc`: discounts also for a customer who is not an associate.
    bool applyDiscount = false;
    /// `chkesco` of installation 0046: the customer buys on credit, and amounts round by rule "1".
    bool creditCustomer = false;
    /// `nporcedesc`: the discount over the whole invoice.
    Decimal nporcedesc;
};

} // namespace nivar
