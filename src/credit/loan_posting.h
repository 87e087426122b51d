#pragma once

#include "credit/credit_line.h"
#include "ledger/journal.h"

/// Turns one credit payment line of an associate's invoice into a loan:
///
///     request.extension = askLoanExtension(session, request);    // before the transaction
///     const LoanResult loan = actualizar_credito(session, request);
///     addLoanLines(session, request, loan, lines);
namespace nivar {

/// What becomes of the instalment and the term of a loan that is extended.
enum class LoanExtension {
    /// The new balance is spread over the payments asked for.
    NewTerm,
    /// The same, and the count of instalments paid starts again.
    Refinance,
    /// The new balance is spread over the instalments that are left.
    KeepTerm,
    /// The instalment stays and the term grows.
    KeepInstalment,
};

/// The invoice that is being saved.
struct CreditInvoice {
    /// Fifteen digits.
    QString number;
    QString registerCode;
    QDate date;
    QString customerName;
    QString notes;
    /// The whole invoice with its tax, and that tax.
    Decimal total, tax;
    /// Empty under the older suite.
    EntryKey entry;
};

/// The charges that one installation puts on new loans.
struct OpeningCharges {
    /// The approved amount from which they apply: `faparametr.nmtorefcar`.
    Decimal threshold;
    /// What the invoice shows as charges.
    Decimal amount;
};

/// How a kind of sale lends. Invoices follow the installations' rules of invoicing; other sales say what they keep.
struct LoanPolicy {
    /// The parameters whose `ccodconcep` is the concept of debit notes.
    QString conceptParameters = "faparametr";
    /// What a new loan's comment says before the sale's number.
    QString loanComment = "Crédito generado de Factura No. ";
    /// The installations' rules of invoicing: instalment limits, typed instalments, agreed first payments, charges,
    /// the invoice's notes as comment, the interest routine and a loan per purchase.
    bool invoiceRules = true;
    /// A debit note goes to the associate's latest loan with a balance, keeps its rate, term and approved amount, and
    /// spreads the new balance over the instalments left.
    bool withinLoanTerms = false;
    /// How far a new loan's interest in advance runs.
    AdvanceUntil advanceUntil = AdvanceUntil::CutOffOrMonthEnd;
    /// What a failed computation or counter says before what failed.
    QString failurePrefix = "Se produjo una inconsistencia ";

    Message failed(const QString& what) const { return failurePrefix + what; }
};

struct LoanRequest {
    CreditInvoice invoice;
    QString associate;
    /// The associate's payroll plan, and the days between its pay days.
    QString payrollPlan;
    int periodDays = 0;

    QString line;
    /// What the payment line applies to the invoice.
    Decimal amount;
    int payments = 0;
    /// Whether this payment line opens a new loan, as was decided when it was accepted.
    bool nuevo_credito = false;
    LoanExtension extension = LoanExtension::NewTerm;
    /// The instalment that the payment dialog left. Only one installation takes it over the computed one.
    Decimal typedInstalment;
    /// Only one installation stores them.
    int graceInstalments = 0;
    /// Given when the invoice computes charges and `faparametr.ccobracarg` is on.
    std::optional<OpeningCharges> charges;
    LoanPolicy policy;
};

struct LoanResult {
    /// The loan's number. Empty for those associations of the older suite that keep no loans.
    QString cnumoperac;
    /// Whether the loan is new.
    bool nuevo_credito = false;
    /// The interest in advance that was added to a new loan, in cents.
    Decimal intereses;
};

/// Asks the cashier how to extend the loan, where the parameters offer a choice and the request extends one.
LoanExtension askLoanExtension(Session& session, const LoanRequest& request);

/// Opens or extends the loan, inside the caller's transaction. A Refusal carries only the loan's own reason.
LoanResult actualizar_credito(Session& session, const LoanRequest& request);

/// Debits the line's receivable account with the amount and its interest in advance, and credits that interest.
void addLoanLines(Session& session, const LoanRequest& request, const LoanResult& loan, JournalLines& lines,
                  Decimal exchangeRate = 1);

} // namespace nivar
