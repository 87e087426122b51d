#pragma once

#include "payments/split/credit_quote.h"

/// What a sale on credit must pass before its payment is taken. Each check throws its refusal.
namespace nivar {

/// What the checks of an associate's credit decided.
struct AcceptedCredit {
    /// It opens a new loan; otherwise it extends the latest one.
    bool opensLoan = false;
    /// The available credit that it was held to, where that amount is a limit worked out from the loans.
    std::optional<HeldCredit> held;
};

/// The checks of an associate's credit.
AcceptedCredit checkAssociateCredit(const SaleToPay& sale, const PaymentDraft& draft, const CreditQuote& quote);
/// Whether the line allows that many grace instalments.
bool graceFits(const PaymentDraft& draft, const CreditLine& line);

/// The limit that comes before any other check of a credit, whoever the customer is.
void checkCustomerLimit(const SaleToPay& sale);
/// The limits that come after the credit's own checks, whoever the customer is.
void checkCustomerStanding(const SaleToPay& sale, const PaymentDraft& draft);

} // namespace nivar
