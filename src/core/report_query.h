#pragma once

#include "core/history.h"

/// What the reports share when they read: their conditions, each with the words that tell it under the title, and
/// the reading of the open periods together with the history of the closings.
namespace nivar {

/// Conditions joined by "and", with their captions in the order given.
///
///     ReportFilters filters;
///     filters.add(withinDays("d.dfechacrea", from, to), "Pagos recibidos en el periodo ... ");
///     if (oneRegister) filters.add(equal({{"d.ccodigocaj", code}}), "Pagos recibidos en la caja " + code + ". ");
class ReportFilters {
public:
    /// An empty condition adds only its caption.
    ReportFilters& add(const Sql& condition, const QString& caption = {});
    const Sql& condition() const { return condition_; }
    const QString& caption() const { return caption_; }

private:
    Sql condition_;
    QString caption_;
};

/// The column falls from the first day at midnight to the end of the last one, both whole.
Sql withinDays(const QString& column, QDate from, QDate to);

/// The distinct values of `expression` over the rows of `from` that meet `condition` (none: every row), in their order,
/// as the one column `name`; nulls are not values. Walked in an index on the expression from one value to the next
/// above it, so that the read grows with the values and not with the rows: a list that a form offers stays as quick on
/// a shop with years of history as on a new one.
///
///     distinctInIndex("clocalizac", "inexistenc", {}, "clocalizac")
QString distinctInIndex(const QString& expression, const QString& from, const QString& condition, const QString& name);

/// Which rows a piece of a report statement brings: the period's own, the voids and returns made in the period, or the
/// period's invoices voided after it.
enum class PeriodPiece { Main, Movements, VoidedLater };

/// A piece of a statement, and whether its amounts count against the others.
struct ReportPiece {
    PeriodPiece piece = PeriodPiece::Main;
    bool negated = false;
};

/// Which of two twins a half of a statement reads, and which piece it is.
class PeriodTables {
public:
    explicit PeriodTables(bool history, ReportPiece piece = {}) : history_(history), piece_(piece) {}
    const QString& operator()(const HistoryTwins& twins) const { return history_ ? twins.history : twins.live; }
    bool history() const { return history_; }
    PeriodPiece piece() const { return piece_.piece; }
    /// The amount, negated in a piece that counts against the others.
    QString amount(const QString& expression) const { return piece_.negated ? "-(" + expression + ")" : expression; }

private:
    bool history_;
    ReportPiece piece_;
};

/// A select over the open periods, followed by the same select over the closings' history, every row kept, and
/// ordered after both. The half is written once and names its tables through the PeriodTables it is given.
///
///     overBothPeriods([&](const PeriodTables& in) {
///         return Sql("select p.ccodformpa from " + in(family.payments) + " p") + where(filters.condition());
///     }, "1")
Sql overBothPeriods(const std::function<Sql(const PeriodTables&)>& half, const QString& order = {});
/// The same for several pieces: each piece over the open periods and then over the history, in the order given, every
/// row kept. A half that has nothing to bring for a piece answers an empty statement, and that piece is left out.
Sql overBothPeriods(const std::function<Sql(const PeriodTables&)>& half, const std::vector<ReportPiece>& pieces,
                    const QString& order = {});

} // namespace nivar
