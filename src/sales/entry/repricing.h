#pragma once

#include "sales/entry/sale_terms.h"
#include "sales/invoice_line.h"
#include "sales/sales_register.h"

namespace nivar {

/// `recalcular_precios`: prices every line again by the invoice's price list and currency; `fromCurrency` is the
/// currency in which the lines are priced now. All lines or none: it refuses at the first line that cannot be priced,
/// and the lines are then as they were. A tax exemption of the customer or of the sale stays.
std::vector<InvoiceLine> recalcular_precios(Session& session, const SalesRegister& till, const SaleTerms& terms,
                                            const std::vector<InvoiceLine>& lines, const QString& fromCurrency);

/// `met_validarlist` (installation 0209 with its procedure): the price list that the customer's sale takes, and
/// whether the cashier may still change it. `payment` is "01" after a cash payment, empty at the customer's choice.
struct CustomerPriceList {
    QString ccodtipcli;
    std::optional<bool> editable;
};
std::optional<CustomerPriceList> met_validarlist(Session& session, const QString& customer, const QString& payment);

} // namespace nivar
