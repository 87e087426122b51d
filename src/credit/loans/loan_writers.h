#pragma once

#include "credit/credit_line.h"
#include "credit/loan_posting.h"

/// The three ways in which actualizar_credito posts a credit.
namespace nivar {

/// Opens a loan.
LoanResult crear_credito(Session& session, const CreditLine& line, const LoanRequest& request,
                         const PreparedLoan* prepared = nullptr);
/// Checks the term and prices a new loan.
NewLoanTerms priceNewLoan(Session& session, const CreditLine& line, const LoanRequest& request);
/// Whether the line's rate can be known before the sale lends: not where it varies with the available credit.
bool pricedBeforeLending(const CreditLine& line);
/// Whether the request still opens a loan: another register, or an earlier line of the invoice, may have opened the
/// one that the line allows.
bool stillOpensLoan(Session& session, const CreditLine& line, const LoanRequest& request);
/// Whether stillOpensLoan looks for the one loan that the line allows.
bool checksTheOneLoan(const Session& session, const CreditLine& line, const LoanRequest& request);
/// Adds the amount to the associate's latest loan on the line, by a debit note.
LoanResult nota_debito(Session& session, const CreditLine& line, const LoanRequest& request);
/// Opens or increases a loan of the older suite.
LoanResult credito_50(Session& session, const LoanRequest& request);

/// The counter that numbers the line's loans.
Counter loanCounter(const CreditLine& line);
/// What a sale says when a new loan's number cannot be taken, or is a loan's already.
Message loanNumberFailure(const LoanPolicy& policy);
/// Takes the number of a new loan; refuses one that a loan already has.
QString getconscred(Session& session, const CreditLine& line, const QString& invoice);

/// The instalment typed in the payment dialog, where it prevails.
std::optional<Decimal> prevailingInstalment(const Session& session, const LoanRequest& request);
/// The terms of the line at that rate: the installation's under the rules of invoicing, else the line's year basis.
LoanTerms termsFor(Session& session, const CreditLine& line, const LoanRequest& request, Decimal annualRate);
/// The rate that was found; refuses without one.
LoanRate requireRate(const std::optional<LoanRate>& rate);

} // namespace nivar
