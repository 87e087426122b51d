#pragma once

#include "core/report_query.h"
#include "reports/kit/statement_pieces.h"
#include "reports/other_movements.h"
#include "reports/sales/sales_options.h"

namespace nivar {

class Session;

/// The first step of every sales report: the dates checked, the period's limits, the condition that picks the invoices
/// and lines with its caption, and the conditions of the voids and returns shown against them. Conditions speak of the
/// invoice header `d`, its line `l` and the line's product `i`, in whichever period the statement reads.
class SalesFilters : public PieceFilters {
public:
    /// Refuses wrong dates or hours and a register or product ticked without its code. Asks whether earlier periods'
    /// voids and returns, and later voids of the period's invoices, are wanted.
    SalesFilters(Session& session, const SalesOptions& options);

    const SalesOptions& options() const { return options_; }
    const MovementWindow& period() const { return period_; }
    /// "Subtotal por Caja".
    bool byRegister() const override { return options_.grouping == SalesGrouping::ByRegister; }
    /// Every filter of the form, the period first.
    Sql condition(const PeriodTables& in) const override;
    /// The sent-invoice condition, which only the invoice reports add; empty when not asked.
    Sql sent() const override;
    /// The voids and returns of the period, in both movement tables, and those of earlier invoices where they were
    /// asked for; empty for "Ninguna".
    Sql movements(const PeriodTables& in) const override;
    /// The period's invoices voided after it; empty unless asked.
    Sql voidedLater(const PeriodTables& in) const override;
    /// Whether returns are among the movements shown.
    bool showsReturns() const override;
    bool returnsOnly() const override { return options_.others == OtherMovements::Returns; }
    /// The quantity of the line `l` returned within the period.
    Sql returned() const override { return returnedWithin(period_); }
    /// Whether the voids and returns count against the sales, as everywhere but at one installation.
    bool negatesMovements() const { return negates_; }
    /// "en el periodo desde el ... ", each filter's words, and the currency's.
    const QString& caption() const { return caption_; }
    /// The local currency, in which costs are kept; empty when none is defined.
    const QString& localCurrency() const override { return local_; }
    const ReportCurrency& currency() const override { return options_.currency; }

protected:
    /// What a report built on these filters adds to every filter but the period and the state; empty for nothing.
    virtual Sql more(const PeriodTables&) const { return {}; }

private:
    Sql filters(const PeriodTables& in, bool withState) const;
    Sql earlier() const;

    SalesOptions options_;
    MovementWindow period_;
    QString caption_;
    QString local_;
    bool earlierAsked_ = false;
    bool laterAsked_ = false;
    bool payableBalance_ = false;
    bool withdrawal_ = false;
    bool accountForm_ = false;
    bool negates_ = true;
};

/// The hour typed and its half of the day, checked as `met_validahora` checks it: false after its message.
bool met_validahora(Session& session, const ClockTime& time);

} // namespace nivar
