#pragma once

#include "base/decimal.h"

/// Instalments and rates as the older suite works them out.
namespace nivar {

struct OlderLine {
    /// Percent a month.
    Decimal monthlyRate;
    /// The period of the rate that its loans store: "S", "B", "Q" or "M".
    QString ratePeriod;
    bool chargesInterest = false;
};

/// The instalment under that association's rules, for an associate who is paid with that frequency.
Decimal calcuo50(Decimal amount, int term, int association, const OlderLine& line, const QString& frequency);
/// What a credit adds to a loan of the older suite: association 2 keeps it without its share of the invoice's tax.
Decimal olderSuiteCharge(int association, Decimal amount, Decimal invoiceTax, Decimal invoiceTotal);
/// The rate that a new loan stores.
Decimal caltasa50(const OlderLine& line);

} // namespace nivar
