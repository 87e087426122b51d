#pragma once

#include "credit/credit_check.h"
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
    /// What the payment dialog quoted, where the line keeps one loan: the posting refuses a credit whose loan has
    /// changed since.
    std::optional<QuotedCredit> quoted;
};

struct LoanResult {
    /// The loan's number. Empty for those associations of the older suite that keep no loans.
    QString cnumoperac;
    /// The line as the loan read it, in the integrated suite.
    std::optional<CreditLine> line;
    /// Whether the loan is new.
    bool nuevo_credito = false;
    /// The interest in advance that was added to a new loan, in cents.
    Decimal intereses;
};

/// What a new loan is priced at: its rate, its interest in advance, the amount approved and the plan.
struct NewLoanTerms {
    LoanRate rate;
    Decimal interest;
    Decimal approved;
    RepaymentPlan plan;
    /// The day from which interest runs: the cut-off that the interest in advance reaches, or else none.
    QDate interestFrom;
};

/// A credit payment line's loan as far as it is worked out before the sale's counters, which the registers share,
/// and then as its number is taken with the others', so that a sale's requests under its counters do not grow with
/// its loans.
struct PreparedLoan {
    CreditLine line;
    /// A new loan's price, where nothing that the sale itself lends can change it: not on a line whose rate varies
    /// with the available credit.
    std::optional<NewLoanTerms> priced;
    /// Whether it opens a loan, as decided under the loan counter by takeLoanNumbers; nothing before.
    std::optional<bool> opens;
    /// The new loan's number and the moment that it is opened, by takeLoanNumbers.
    QString number;
    QDateTime opened;
    /// Where given, the new loan's row waits here for the caller, who writes the rows of all its loans together.
    std::vector<Values>* rows = nullptr;
};

/// Reads the line and prices a new loan, before the counters: nothing under the older suite, whose credits keep
/// their own path. A Refusal carries only the loan's own reason.
std::optional<PreparedLoan> prepareLoan(Session& session, const LoanRequest& request);
/// Decides, under each line's loan counter, which of the prepared loans still open a loan, and takes the numbers of
/// those in one request, with one look-up of them among the loans and one read of the clock. The requests are those
/// of the loans, in the same order; each needs its invoice's number.
void takeLoanNumbers(Session& session, const std::vector<const LoanRequest*>& requests,
                     const std::vector<PreparedLoan*>& loans);

/// What a debit note makes of that loan.
struct ExtendedLoanTerms {
    /// The balance once the request's amount is added.
    Decimal balance;
    LoanRate rate;
    RepaymentPlan plan;
};

/// The loan that a debit note of the request would extend: the associate's latest on the line, or under the policy
/// the latest that still has a balance. Nothing when there is none.
std::optional<LoanToExtend> loanToExtend(const Statements& db, const LoanRequest& request);
/// The loan that a credit on a line that keeps one loan extends, as it stands: the one that `loanToExtend` finds, or
/// none while nothing is owed on the line, as the payment dialog quotes it. Locked where asked, for the posting.
std::optional<LoanToExtend> loanQuotedOn(const Statements& db, const LoanRequest& request, bool locked = false);

/// A credit of a sale, in the order of the sale's payments, as the posting holds it to its quote.
struct SaleCredit {
    QString line;
    Decimal amount;
    std::optional<QuotedCredit> quoted;
    /// Whether its line keeps one loan, as the posting has read the line: such a credit must carry its quote.
    bool keepsOneLoan = false;
};
/// Inside the posting's transaction, before any loan of the sale: locks the associate and the loans that the quoted
/// credits extend, and refuses with StaleQuote, before anything is written, a credit on a line that keeps one loan
/// that carries no quote, a credit whose loan is not as it stood when its instalment was quoted, or one whose sale's
/// earlier credits on the line are not those it was quoted after. The caller that has locked the associate already
/// says so.
void holdToQuotes(Session& session, const QString& associate, const std::vector<SaleCredit>& credits,
                  const LoanPolicy& policy, bool associateLocked = false);

/// The balance, rate and plan that the debit note gives the loan. The posting keeps them, and the payment dialog's
/// credit page quotes them before the sale is saved, so that the cashier tells the associate the deduction that is
/// made. A Refusal carries only the loan's own reason.
ExtendedLoanTerms extendedLoanTerms(Session& session, const CreditLine& line, const LoanRequest& request,
                                    const LoanToExtend& loan);

/// Asks the cashier how to extend the loan, where the parameters offer a choice and the request extends one.
LoanExtension askLoanExtension(Session& session, const LoanRequest& request);

/// Opens or extends the loan, inside the caller's transaction. A Refusal carries only the loan's own reason.
LoanResult actualizar_credito(Session& session, const LoanRequest& request, const PreparedLoan* prepared = nullptr);

/// Debits the line's receivable account with the amount and its interest in advance, and credits that interest.
void addLoanLines(Session& session, const LoanRequest& request, const LoanResult& loan, JournalLines& lines,
                  Decimal exchangeRate = 1);

} // namespace nivar
