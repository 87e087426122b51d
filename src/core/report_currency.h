#pragma once

#include "core/currencies.h"

namespace nivar {

/// The currency in which a report expresses its amounts, and the rate that converts them.
struct ReportCurrency {
    QString code;
    QString description;
    QDate day;
    RateSide side = RateSide::Buy;

    /// 1 for the buy rate and 2 for the sell rate, as `convertir_monto` takes it.
    int rateType() const { return side == RateSide::Buy ? 1 : 2; }
    QString heading() const { return "Montos Expresados en " + description.toUpper() + ". "; }
};

/// The amount, held in the currency `from` (a column or a bound code), in the report's currency at its rate: the
/// server's `convertir_monto`, which is not called for an amount already in that currency.
///
///     converted("sum(l.npreciotot)", "d.ccodmoneda", currency) + " as nmontotota"
Sql converted(const Sql& amount, const Sql& from, const ReportCurrency& currency);

/// Description, code and symbol of every currency, in the order of their codes.
inline Table currencyList(const Statements& db) {
    return db.query("select cdescmoned, ccodmoneda, csigmoneda from comoneda order by ccodmoneda");
}

} // namespace nivar
