#include "core/report_query.h"

namespace nivar {
ReportFilters& ReportFilters::add(const Sql& condition, const QString& caption) {
    condition_ = condition_ && condition;
    caption_ += caption;
    return *this;
}

Sql withinDays(const QString& column, QDate from, QDate to) {
    return Sql(column + " >= :desde and " + column + " < :hasta",
               {{"desde", from.startOfDay()}, {"hasta", to.addDays(1).startOfDay()}});
}

Sql overBothPeriods(const std::function<Sql(const PeriodTables&)>& half, const QString& order) {
    return half(PeriodTables(false)) + " union all " + half(PeriodTables(true)) +
           Sql(order.isEmpty() ? QString() : " order by " + order);
}

} // namespace nivar
