#pragma once

#include "core/user.h"
#include "db/connection.h"

#include "credit/loan_arithmetic.h"

/// A credit line, and the rate, interest and instalment that it gives an associate.
namespace nivar {

class Session;

/// A row of `crcodlinea`: the whole row, unless its reader named the columns it uses.
class CreditLine : public Row {
public:
    explicit CreditLine(Row row) : Row(std::move(row)) {}

    QString code() const { return text("ccodigolin"); }
    LoanMethod method() const { return loanMethodOf(text("cmodcalcin")); }
    Decimal maximum() const { return number("nmontomaxi"); }
    /// Whether it draws on the associate's global available credit.
    bool isGlobal() const { return yes("cdiscreglo"); }
    /// Whether an associate's purchases on it are kept in one loan.
    bool keepsOneLoan() const { return integer("nnumcreaut") == 1; }
};

/// The line of that code; `lines` names another database's `crcodlinea`, checked and quoted, where it is read there.
/// Only the columns named, where some are: for a reader that hands the line to nothing that reads others.
std::optional<CreditLine> findCreditLine(const Statements& db, const QString& code,
                                         const QString& lines = QStringLiteral("crcodlinea"),
                                         const QStringList& columns = {});
/// Refuses a line that does not exist.
CreditLine readCreditLine(const Statements& db, const QString& code);

/// The line's method at that rate, with the associate's days per year and the installation's rounding.
LoanTerms loanTermsOf(Session& session, const CreditLine& line, const QString& associate, Decimal annualRate,
                      int periodDays);

struct RateQuery {
    QString associate;
    /// The amount financed.
    Decimal amount;
    /// The pay period times the number of payments.
    int termDays = 0;
    /// What chooses among bands that go by amount, where that is not the amount financed.
    std::optional<Decimal> bandAmount;
    /// The available credit that a variable rate depends on; computed when needed and not given.
    std::optional<Decimal> available;
};

struct LoanRate {
    /// Percent a year.
    Decimal percent;
    /// The rate's code.
    QString ccoditaint;
};

/// The rate of the line's band; nothing when no band holds the credit. It shows nothing.
std::optional<LoanRate> findLoanRate(Session& session, const CreditLine& line, const RateQuery& query);
/// The same, but it tells the user when there is no band or the bands cannot be read.
std::optional<LoanRate> calcula_tasa(Session& session, const CreditLine& line, const RateQuery& query);

/// How far interest in advance runs.
enum class AdvanceUntil {
    CutOff,
    /// At the installation that has the rule, the end of the month for those paid monthly; elsewhere the cut-off.
    CutOffOrMonthEnd,
};

/// The interest that the line charges in advance on the amount, from the work date on. Unrounded.
Decimal calcular_intereses(Session& session, const CreditLine& line, const QString& associate, Decimal annualRate,
                           Decimal amount, AdvanceUntil until = AdvanceUntil::CutOffOrMonthEnd);

/// The monthly limits of the line's band for that credit, or else the line's own.
InstalmentLimits monthlyInstalmentLimits(const Statements& db, const CreditLine& line, Decimal credit);

struct RepaymentPlan {
    Decimal instalment;
    int instalments = 0;
};

struct PlanProposal {
    /// A new loan's amount, or the balance that an extended one will have.
    Decimal credit;
    Decimal advanceInterest;
    RepaymentPlan plan;
    /// The instalment of the loan being extended, which some lines never lower.
    Decimal presentInstalment;
};

/// The plan within the line's instalment limits. When they change the instalment the term follows; refuses when none
/// can.
RepaymentPlan met_validacuota(const Statements& db, const CreditLine& line, const LoanTerms& terms,
                              const PlanProposal& proposal);

/// The refusal of an instalment that cannot repay a loan: the explanation, then the term's own reason.
Refusal termRefusal(const QString& explanation, const RepaymentTerm& term);

} // namespace nivar
