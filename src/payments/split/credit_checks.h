#pragma once

#include "payments/split/credit_quote.h"

/// What a sale on credit must pass before its payment is taken. Each check throws its refusal.
namespace nivar {

/// The checks of an associate's credit. Answers whether it opens a new loan.
bool checkAssociateCredit(const SaleToPay& sale, const PaymentDraft& draft, const CreditQuote& quote);
/// Whether the line allows that many grace instalments.
bool graceFits(const PaymentDraft& draft, const CreditLine& line);

/// The limit that comes before any other check of a credit, whoever the customer is.
void checkCustomerLimit(const SaleToPay& sale);
/// The limits that come after the credit's own checks, whoever the customer is.
void checkCustomerStanding(const SaleToPay& sale, const PaymentDraft& draft);

} // namespace nivar
