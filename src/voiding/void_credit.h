#pragma once

#include "ledger/journal.h"

/// The credit note with which a void gives back to a loan what a sale's credit payment charged to it. It belongs
/// inside the void's transaction.
namespace nivar {

struct LoanCredit {
    QString operation;
    QString associate;
    /// The credit payment's line and applied amount.
    QString line;
    Decimal applied;
    /// The sale's entry, which names the debit note of a sale that extended the loan, and the void's.
    EntryKey saleEntry;
    EntryKey voidEntry;
    /// The parameters whose `ccodconcep` is the note's concept.
    QString conceptParameters = "faparametr";
    QString remark;
    /// What made the movement.
    QString corigmovim = "14";
    QDateTime moment;
    /// The database of the replica where credits are replicated, if any: reads come from it and writes go to it
    /// first.
    std::optional<QString> replica;
    /// Whether a loan that the sale opened gets back the interest in advance worked out anew, rather than what it was
    /// opened for beyond the amount.
    bool recomputesAdvanceInterest = false;
    /// What a failed computation or counter says before what failed.
    QString failurePrefix = "Se produjo una inconsistencia ";
    /// The documents whose sale movements count as the loan's live sales, where a loan without its sale's movement
    /// gives back what they leave of its balance, and is cancelled when none remain; empty for the store's rule.
    QString liveSales;
};

/// What the note left.
struct CreditedLoan {
    /// The sale extended the loan by a debit note, rather than opening it.
    bool byDebitNote = false;
    Decimal remains;
    /// The loan and its payroll are as the note leaves them: nothing is left for the caller.
    bool settled = false;
};

/// The columns of the loan that creditTheLoan reads, and the checks of its balance before it: a step that reads
/// another column of the loan adds it here.
extern const QString creditedLoanColumns;

/// Writes the note on the loan, read locked by the caller with at least creditedLoanColumns: a debit note of the sale
/// is reversed, and the instalment spread again over what is left; a loan that the sale opened is credited the lesser
/// of its balance and what it was opened for, so that later debit notes stay. An empty line is the sale movement's, or
/// else the loan's.
CreditedLoan creditTheLoan(Session& session, const LoanCredit& credit, const Row& loan);
/// The notes of one sale's credits on loans of their own, each as creditTheLoan writes it, in requests that do not
/// grow with the loans: their debit notes, lines and rates are read together, their numbers taken as one block of the
/// concept's counter in the credits' order, and the notes and balances written together. The credits share the
/// sale's entry, the database and the concept's parameters.
std::vector<CreditedLoan> creditTheLoans(Session& session, const std::vector<LoanCredit>& credits,
                                         const std::vector<Row>& loans);

} // namespace nivar
