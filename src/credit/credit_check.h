#pragma once

#include "core/user.h"
#include "db/connection.h"

/// The invoice's own checks of a sale on credit.
namespace nivar {

class Session;

struct CreditSale {
    QString associate;
    QString line;
    Decimal total;
    /// The available amount shown; nothing where the total is not held to it.
    std::optional<Decimal> available;
    /// Whether the user may go past a failed check: `faparametr.comitedisp`.
    bool mayOverride = false;
    /// The loans that the sale's earlier payments will open on the line, and all that they finance on it.
    int pendingLoans = 0;
    Decimal pendingAmount;
};

struct CreditVerdict {
    /// The credit opens a new loan; otherwise it extends the latest one.
    bool nuevo_credito = false;
    /// The line keeps one loan per associate.
    bool agrupalinea = false;
};

/// The loans that an available amount is worked out from.
enum class LoansCounted { None, Line, EveryLine };

/// What the payment dialog held a credit to when it accepted it.
struct HeldCredit {
    /// The available amount, after the sale's earlier credits.
    Decimal available;
    /// The associate's balance on the loans that the amount counts.
    Decimal owed;
    /// The amount counts the loans of every line, not only the credit's.
    bool everyLine = false;
};

/// The loan that a debit note extends, as it stands before the sale.
struct LoanToExtend {
    QString cnumoperac;
    Decimal balance;
    Decimal instalment;
    int instalments = 0;
    int paid = 0;
    QString ccoditaint;

    bool operator==(const LoanToExtend&) const = default;
};

/// What the payment dialog quoted a credit on a line that keeps one loan per associate: the loan as it stood before
/// the sale when the instalment was worked out, or none where nothing was owed on it, and what the sale's earlier
/// credits on the line add to it before this one.
struct QuotedCredit {
    std::optional<LoanToExtend> loan;
    Decimal earlier;
};

/// Whether the quote still stands on the loan as it is now, with what the sale's earlier credits on the line take.
inline bool quoteStands(const QuotedCredit& quoted, const std::optional<LoanToExtend>& now, Decimal earlier) {
    return quoted.loan == now && quoted.earlier == earlier;
}

/// The refusal of a credit whose quote no longer stands. The cashier mends it by quoting the credit again, so it is
/// told alone, and the payment dialog opens on it.
class StaleQuote : public Refusal {
public:
    StaleQuote();
};

/// The associate's balance on the loans of the line, or of every line.
Decimal owedOnLoans(const Statements& db, const QString& associate, const QString& line, bool everyLine);
/// Inside the posting's transaction, before any loan of the sale: locks the associate, and refuses with the payment
/// dialog's message a credit that what was lent to the associate since it was accepted leaves without room.
void recheckAvailable(Session& session, const QString& associate, const QString& line, Decimal amount,
                      const HeldCredit& held);

/// Holds the sale to the available amount and to the line's limits. It may ask, so no transaction may be open.
CreditVerdict valida_disponible(Session& session, const CreditSale& sale);
/// Only the line's limits: the size of a credit and the number of open loans.
CreditVerdict checkLineLimits(Session& session, const CreditSale& sale);
/// Refuses with the objection, unless the user may go on and wants to.
void objectToCredit(Session& session, const Message& objection, bool mayOverride);

/// The register's payment forms, `cdetformpa` and `ccodformpa`, by description. Refuses when it has none.
Table cargar_formapago(Session& session, const QString& ccodigocaj, const QString& assignments = "fapagoxcaj");

} // namespace nivar
