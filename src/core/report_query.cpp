/*
 * Builds the SQL of reports without running it: conditions with their captions, a range of days, a
 * walk over distinct values, and one select repeated over the open periods and the history.
 */
#include "core/report_query.h"

namespace nivar {
ReportFilters& ReportFilters::add(const Sql& condition, const QString& caption) {
    condition_ = condition_ && condition;
    caption_ += caption;
    return *this;
}

Sql withinDays(const QString& column, QDate from, QDate to) {
    // The upper bound is exclusive: for 1 to 31 March the column must lie below 1 April at
    // midnight, so the last day counts whole.
    return Sql(column + " >= :desde and " + column + " < :hasta",
               {{"desde", from.startOfDay()}, {"hasta", to.addDays(1).startOfDay()}});
}

QString distinctInIndex(const QString& expression, const QString& from, const QString& condition, const QString& name) {
    const QString next =
        "select " + expression + " from " + from + (condition.isEmpty() ? QString() : " where " + condition);
    // Each step takes the smallest value above the last one: over A, A, B the walk finds A, then
    // B, then null, which ends it and is filtered out.
    const QString above = (condition.isEmpty() ? " where " : " and ") + expression + " > w." + name;
    return "select " + name + " from (with recursive walk (" + name + ") as ((" + next + " order by 1 limit 1) union " +
           "all select (" + next + above + " order by 1 limit 1) from walk w where w." + name +
           " is not null) select " + name + " from walk where " + name + " is not null) r";
}

Sql overBothPeriods(const std::function<Sql(const PeriodTables&)>& half, const QString& order) {
    return overBothPeriods(half, {ReportPiece{}}, order);
}

Sql overBothPeriods(const std::function<Sql(const PeriodTables&)>& half, const std::vector<ReportPiece>& pieces,
                    const QString& order) {
    std::vector<Sql> selects;
    for (const ReportPiece& piece : pieces)
        for (const bool history : {false, true})
            if (Sql select = half(PeriodTables(history, piece)); !select.isEmpty())
                selects.push_back(std::move(select));
    Sql statement = joined(selects, " union all ");
    // Added after the union, so it sorts the joined result and must name output columns or their
    // positions.
    if (!order.isEmpty())
        statement += " order by " + order;
    return statement;
}

} // namespace nivar
