#pragma once

#include "core/lookup.h"

/// The ways in which a sale can be paid, `faformapag`.
namespace nivar::setup {

/// Creates the seven standard payment forms, all or none, when the table is empty.
void seedPaymentForms(Session& session);
Lookup paymentFormLookup();
bool isCardPaymentForm(const QString& ccodformpa);

/// What a restaurant sale proposes for a payment form.
struct PaymentFormDefaults {
    /// The running document number.
    Decimal nconsecuti;
    /// The bank.
    QString ccodibanca;
    /// The bank's card.
    QString ccodtarjet;
    /// The amount.
    Decimal nmontoreci;
};

/// Whether the database keeps default values.
bool prp_cvaldefpag(Session& session);
std::optional<PaymentFormDefaults> paymentFormDefaults(Session& session, const QString& ccodformpa);
/// Refuses with the procedure's own text when that does.
void storePaymentFormDefaults(Session& session, const Row& paymentForm, const PaymentFormDefaults& defaults);

/// Nothing after a failed read, which is reported.
std::optional<Table> activeBankList(Session& session);
/// The bank's cards of the payment form's kind; none for a payment form that is not a card.
std::optional<Table> bankCardList(Session& session, const QString& ccodformpa, const QString& ccodibanca);

} // namespace nivar::setup
