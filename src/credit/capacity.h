#pragma once

#include "db/connection.h"

/// The instalment that an associate can still carry. It can be negative.
namespace nivar {

class Session;

enum class CreditRole { Borrower, Guarantor };

/// The capacity that available credit reports. It is 0, after a message, when the associate, the line, the salary or
/// the guarantor's percentage is missing. A failed statement throws.
Decimal fun_capacpago(Session& session, const QString& line, const QString& associate,
                      CreditRole role = CreditRole::Borrower);

/// The payment dialog's form of it, with the net-salary floor, the divided capacity and the line's minimum. Refuses
/// when it cannot be worked out.
Decimal met_capacpago(Session& session, const QString& line, const QString& associate,
                      CreditRole role = CreditRole::Borrower);

struct PersonalGuarantees {
    Decimal covered;
    Decimal instalments;
};

/// What the associate guarantees in person on open loans of the lines whose guarantees count.
PersonalGuarantees personalGuarantees(Session& session, const QString& associate);

} // namespace nivar
