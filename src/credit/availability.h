#pragma once

#include "db/connection.h"

/// How much an associate may still take on a credit line.
namespace nivar {

class Session;

/// "LIN", "GLO" and "MEM".
enum class AvailabilityKind { Line, Global, Membership };

/// The associate seen from one side. Its amounts have two decimals.
struct AvailabilityRow {
    /// The side.
    AvailabilityKind cdispo = AvailabilityKind::Line;
    /// The available amount, which can be negative.
    Decimal ndispo;
    /// The percentage of the base that balances take.
    Decimal npordispo;
    /// The instalment that the associate can still take on.
    Decimal ncapaci;
    /// That capacity as a percentage of the salary.
    Decimal nporendeuda;
    /// The approval condition that applies.
    QString ccomenta;
};

/// Something that counts towards availability: a savings product, the salary, a membership band.
struct CreditBacking {
    QString product;
    QString productNumber;
    QString description;
    Decimal base;
    Decimal percentage;
    /// The part of the base that counts.
    Decimal counted;
    bool hasInstalment = false;
    Decimal instalment;
    Decimal charges;
    /// A product's percentage as its rule has it, before increments and exceptions.
    Decimal rulePercentage;
};

/// Something that counts against availability: a loan, a request, the credit being asked for; or a freeze's marker.
struct CreditBalance {
    QString line;
    /// The loan's or the request's number.
    QString operation;
    QString description;
    Decimal instalment;
    Decimal balance;
    Decimal charges;
};

/// What one row was worked out from.
struct AvailabilityDetail {
    std::vector<CreditBacking> backing;
    std::vector<CreditBalance> balances;

    Decimal counted() const;
    Decimal owed() const;
};

struct Availability {
    /// Can be empty, and can hold two rows of the line.
    std::vector<AvailabilityRow> rows;
    AvailabilityDetail line, global, membership;

    /// The first row of that kind, or null.
    const AvailabilityRow* first(AvailabilityKind kind) const;
    /// The row that rules a line: its own unless it is global or has none, else the first of the others. Or null.
    const AvailabilityRow* ruling(bool globalLine) const;
};

struct AvailabilityRequest {
    QString associate;
    QString line;
    /// A balance that the credit being arranged will pay off, and its instalment.
    Decimal payOff, payOffInstalment;
    /// The credit being asked for, and its instalment.
    Decimal requested, requestedInstalment;
    /// That credit's number, if it has one.
    QString operation;
    /// An instalment that is given back to the payment capacity.
    Decimal releasedInstalment;
    /// For an account statement, whose global amount one installation does not cap.
    bool forStatement = false;
};

/// The available credit by line, globally and by membership time. Nothing after a failure, which has been shown.
std::optional<Availability> caldisponi(Session& session, const AvailabilityRequest& request);

/// Whose parameters choose the credit rule.
enum class SellingContext { Invoicing, Restaurant, Tickets };

/// The figure of the rule that is switched on. Ticket sales without a rule get neither member.
struct CreditFigure {
    /// Under the rule "S".
    std::optional<Availability> availability;
    /// Under the rule "C": the capacity by seniority and salary.
    std::optional<Decimal> ncapacidad;
};

/// The credit gate. Nothing when no rule is switched on, or after a failure, which has been shown.
std::optional<CreditFigure> getdisp(Session& session, const QString& line, const QString& associate,
                                    SellingContext context = SellingContext::Invoicing);
/// The share of the gross salary for the associate's seniority; 0 outside every band, nothing after a failure.
std::optional<Decimal> fun_capanti(Session& session, const QString& associate);

/// The sum of the associate's loans on the line that still have a balance.
Decimal openLoanBalance(const Statements& db, const QString& associate, const QString& line);
/// The figure as one amount: the ruling row's, the capacity, or without rows what the line's maximum leaves.
Decimal availableAmount(Session& session, const CreditFigure& figure, const QString& associate, const QString& line);
/// The associate's available credit on the line when invoicing; 0 when there is no figure.
Decimal calcular_disponible(Session& session, const QString& associate, const QString& line);

/// The available amount of a line of the older suite. Never negative; 0, in silence, when a read fails.
Decimal getdisp50(Session& session, const QString& line, const QString& associate);

} // namespace nivar
