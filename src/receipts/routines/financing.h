#pragma once

#include "receipts/document.h"

namespace nivar::receipt {

/// What the receipt with supplier and credit lines reads beyond the invoice.
struct Extras {
    QString supplier;
    QString currency;
    /// The client's open credits, when read.
    std::optional<Decimal> credits;
    /// The format's credit legend, at the one installation that prints it.
    QString creditLegend;
    std::optional<Decimal> charges;
};

/// Prints the financing order through the format's report layout, on the receipt printer, in place of the text
/// receipt.
bool printFinancingLayout(Session& session, const ReceiptCall& call, const SavedInvoice& invoice,
                          const Company& company, const QString& warranty, const Extras& extras);

} // namespace nivar::receipt
