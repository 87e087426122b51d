/*
 * Builds the SQL `case` that converts a report's amounts; the amount and both currencies are each
 * written into it twice.
 */
#include "core/report_currency.h"

namespace nivar {

Sql converted(const Sql& amount, const Sql& from, const ReportCurrency& currency) {
    const Sql to = Sql::of(currency.code);
    return "case when " + from + " = " + to + " then " + amount + " else convertir_monto(" + amount + ", " + from +
           ", " + to + ", " + Sql::of(currency.day) + ", " + Sql::of(currency.rateType()) + ") end";
}

} // namespace nivar
