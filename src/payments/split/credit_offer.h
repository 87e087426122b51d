#pragma once

#include "credit/credit_line.h"
#include "payments/split/sale_to_pay.h"

/// The credit lines that a sale offers its associate, and how much each has left.
namespace nivar {

/// The lines: name, code and longest term `nplamaxfin`.
Table cargar_lineas(const SaleToPay& sale);
/// Whether the associate's conditions leave no line, at the installation that then withdraws a payment form.
bool conditionsBarCredit(const SaleToPay& sale, const Table& lines);

struct SeniorityTerms {
    /// The longest term, in days.
    int plazofina = 0;
    /// The annual rate.
    Decimal tasa;
};

/// The term and rate that the associate's seniority sets on the line, if it does. Refuses with the database's reason.
std::optional<SeniorityTerms> fnc_gettasaplazoantig(const SaleToPay& sale, const QString& line);

/// What the employer's maximum, or the associate's own exception to it, leaves on a group of lines.
struct CreditMaximum {
    Decimal maximum;
    /// The loans on those lines, and this sale's credits.
    Decimal owed;
    bool isException = false;

    bool exceededBy(Decimal amount) const { return owed >= 0 && owed + amount > maximum; }
};

/// Nothing when no maximum applies to the line.
std::optional<CreditMaximum> met_validarmaximocredito(const SaleToPay& sale, const QString& line);

struct AvailableCredit {
    /// What is left after the credits that the sale already has.
    Decimal nmontodisp;
    /// The instalment that the associate can still take on.
    Decimal ncapacidad;
    bool shown = true;
    /// The amount is the associate's extra one, which nobody may go past.
    bool prp_cutidispex = false;
    /// The maximum that financing the whole amount due would pass.
    std::optional<CreditMaximum> exceeded;
    /// The loans that the amount was worked out from.
    LoansCounted counted = LoansCounted::None;
};

AvailableCredit availableCredit(const SaleToPay& sale, const CreditLine& line);

} // namespace nivar
