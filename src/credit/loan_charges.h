#pragma once

#include "db/connection.h"

/// The charges that a credit line adds to its loans.
namespace nivar {

class Session;

/// A loan or a request, as far as its charges depend on it.
struct ChargedLoan {
    QString line;
    QString associate;
    Decimal approved;
    Decimal balance;
    Decimal instalment;
    /// The loan's number; empty for a request.
    QString operation;
};

/// The charges added to each instalment. It shows nothing.
Decimal fun_calccargcuota(Session& session, const ChargedLoan& loan);
/// The sum of a stored loan's monthly charges; 0 after a failure, which has been shown.
Decimal fnc_getcargos(Session& session, const QString& operation, const QString& associate);

/// What the opening charges of a new loan would come to. It records nothing, and a failure throws.
Decimal fnc_cargoscred(Session& session, const ChargedLoan& loan, int instalments);
/// Has the database work out the opening charges of a new loan, records those that are not capitalised, and answers
/// the total of all.
Decimal met_distcargos(Session& session, const ChargedLoan& loan, int instalments);

} // namespace nivar
