#pragma once

#include "output/report.h"

/// A cash count is a table of a currency's notes and coins, the largest first: the name `cdenominac`, the face value
/// `ncifradeno` and the count `cantidad`.
namespace nivar {

class Session;

/// The currency's count, with every count at 0.
Table denominations(Session& session, const QString& currency);
Decimal countedTotal(const Table& count);
/// The count that makes up the amount with the fewest pieces; what is left rounds to the smallest one.
Table distribuir_monedas(Decimal amount, Table count);

/// Whether the signed-on user may see the balances of registers.
bool maySeeBalances(Session& session);

struct CashCount {
    Table count;
    /// The currency's code and description.
    QString currency, currencyName;
    Decimal balance;
    bool showsBalance = true;
    QString registerCode, cashier, notes;
};
Report cashCountReport(const CashCount& cash);

} // namespace nivar
