#pragma once

#include "core/installations.h"
#include "receipts/document.h"

namespace nivar::receipt {

/// Installations that print the client's open credits and the format's credit legend under an invoice on credit.
NIVAR_QUIRK(creditsShown, "1543");
/// Installations that print the register's currency and narrower amounts.
NIVAR_QUIRK(currencyShown, "0381");
/// Installations that print the administrative charges of an invoice on credit.
NIVAR_QUIRK(administrativeCharges, "0027");

/// What the receipt with supplier and credit lines reads beyond the invoice.
struct Extras {
    QString supplier;
    QString currency;
    /// The client's open credits, when read.
    std::optional<Decimal> credits;
    /// The format's credit legend, at the one installation that prints it.
    QString creditLegend;
    std::optional<Decimal> charges;
    /// "Disponible consumo soda:" and the associate's restaurant allowance, on the receipts that print it; empty
    /// without one.
    QString allowance;
};

bool paidOnCredit(const SavedInvoice& invoice);
/// Sets the layout's payment pairs, numbered in payment-form order from 1 (at least five, empty where there are
/// fewer), and the credit pair of the last row; answers the change.
Decimal paymentValues(Row& values, const Table& payments);
/// Sets the layout's first payment (`vlcc_detalpag`, `vpb_detapago1`), each later one in turn (`vpb_detapago2`, the
/// last remaining) and the loan of the last (`vlcc_cnumop`, `vlcc_cuota`, `vlcc_finan`, `vlcc_rebaj`), in the order of
/// the payments given; all empty where there is none.
void firstAndLaterPayments(Row& values, const Table& payments);
/// Sets the layout's discount, tax and total of the header, the sum of the lines' quantities and their subtotal
/// without tax (`vpb_descuento`, `vpb_impuestos`, `vpb_total`, `vpb_totalarticulos`, `vpb_subtotal`).
void documentTotalValues(Row& values, const SavedInvoice& invoice);
/// The supplier of the first product, and at the installations that print them the credits and the format's credit
/// legend, the register's currency and the administrative charges of an invoice on credit, where the database has
/// the routine that sums them. A failed read of the currency is refused with its own message.
[[nodiscard]] Extras readExtras(Session& session, const ReceiptCall& call, const SavedInvoice& invoice,
                                const Format& format);
/// The administrative charges of an invoice on credit, at the installation that prints them and where the database
/// has the routine that sums them; 0 when it gives no row or its call fails, or nothing where `onlyFromRow`.
[[nodiscard]] std::optional<Decimal> readCharges(Session& session, const SavedInvoice& invoice,
                                                 bool onlyFromRow = false);
/// The electronic key, its number and the legends of a report layout, read again with the consignment flag. An
/// accepted document takes the legend of the register given where it names a "DGT-" resolution.
void electronicValues(Session& session, Row& values, qint64 identity, const std::optional<QString>& registerCode);
/// The allowance text, where the database has the routine that reads it: refused with the statement's error when
/// that fails.
[[nodiscard]] QString readAllowance(Session& session, const ReceiptCall& call);

/// Prints the financing order through the format's report layout, on the receipt printer, in place of the text
/// receipt.
bool printFinancingLayout(Session& session, const ReceiptCall& call, const SavedInvoice& invoice,
                          const Company& company, const QString& warranty, const Extras& extras);

} // namespace nivar::receipt
