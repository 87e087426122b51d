#include "core/report_query.h"

namespace nivar {
namespace {

Sql half(QString select, const std::vector<HistoryTwins>& twins, bool history, const Sql& condition,
         const QString& tail) {
    for (const HistoryTwins& twin : twins)
        select.replace("{" + twin.live + "}", history ? twin.history : twin.live);
    return Sql(select) + where(condition) + Sql(tail.isEmpty() ? QString() : " " + tail);
}

} // namespace

ReportFilters& ReportFilters::add(const Sql& condition, const QString& caption) {
    condition_ = condition_ && condition;
    caption_ += caption;
    return *this;
}

Sql withinDays(const QString& column, QDate from, QDate to) {
    return Sql(column + " >= :desde and " + column + " < :hasta",
               {{"desde", from.startOfDay()}, {"hasta", to.addDays(1).startOfDay()}});
}

Sql overBothPeriods(const QString& select, const std::vector<HistoryTwins>& twins, const Sql& condition,
                    const QString& tail, const QString& order) {
    return half(select, twins, false, condition, tail) + " union all " + half(select, twins, true, condition, tail) +
           Sql(order.isEmpty() ? QString() : " order by " + order);
}

} // namespace nivar
