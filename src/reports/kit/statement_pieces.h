#pragma once

#include "core/report_currency.h"
#include "core/report_query.h"

/// The pieces of a statement over the invoices, their lines and products, that the sales-like reports share: a half of
/// the statement over one period's tables, its amounts converted and signed, and in the movement piece each line's
/// part that a void or a return undoes.
///
///     const auto half = [&](const PeriodTables& in) {
///         const Half h(filters, in);
///         return h.empty() ? Sql() : "select l.cnumproduc, " + h.amount("l.npreciotot", "nmontotota") + h.from() +
///                                        h.where() + " group by l.cnumproduc";
///     };
///     overBothPeriods(half, {{PeriodPiece::Main}, {PeriodPiece::Movements, true}}, "cnumproduc");
namespace nivar {

/// What the pieces ask of a report's filters. Conditions speak of the invoice header `d`, its line `l` and the line's
/// product `i`.
class PieceFilters {
public:
    virtual ~PieceFilters() = default;
    /// The rows of the period, by every filter of the report.
    virtual Sql condition(const PeriodTables& in) const = 0;
    /// What the main piece adds where it is asked to; empty for nothing.
    virtual Sql sent() const { return {}; }
    /// The voids and returns of the period; empty for none.
    virtual Sql movements(const PeriodTables& in) const = 0;
    /// The period's invoices voided after it; empty for none.
    virtual Sql voidedLater(const PeriodTables& in) const = 0;
    /// Whether each row carries its register, joined as `r`.
    virtual bool byRegister() const = 0;
    /// The report's currency, and the local one in which costs are kept.
    virtual const ReportCurrency& currency() const = 0;
    virtual const QString& localCurrency() const = 0;
    /// Whether the movements shown are returns only, and whether they include returns.
    virtual bool returnsOnly() const = 0;
    virtual bool showsReturns() const = 0;
    /// The quantity of the line `l` returned within the period.
    virtual Sql returned() const = 0;
};

/// One half of a statement: a piece of the report over the open periods or over the history.
class Half {
public:
    Half(const PieceFilters& filters, const PeriodTables& in) : filters(filters), in(in) {}

    bool movement() const { return in.piece() == PeriodPiece::Movements; }

    /// " from " the invoices `d`, their lines `l` and the lines' products `i`, the register `r` where the rows carry
    /// it, the joins given, and in the movement piece each line's part that is undone (`mv.nparte`).
    Sql from(const QString& joins = {}) const;
    /// The condition of this piece, with "where" and what else is asked; empty when the piece brings nothing.
    Sql where(bool withSent = false, const Sql& also = {}) const;
    /// Whether this piece has nothing to bring.
    bool empty() const;

    /// A line's value; in the movement piece only its part undone.
    QString part(const QString& value) const { return movement() ? "(" + value + ") * mv.nparte" : value; }
    /// A value held in the invoice's currency, or in the local one, in the report's.
    Sql converted(const QString& value, bool local = false) const;
    /// The amount of the row's lines, converted and signed, under its name.
    Sql amount(const QString& value, const QString& name, bool local = false) const {
        return signedAs(converted("sum(" + part(value) + ")", local), name);
    }
    /// A value of the header or of one line, converted and signed.
    Sql plain(const QString& value, const QString& name) const { return signedAs(converted(value), name); }
    /// The six amounts of most reports (tax, discount, total, cost, exempt and taxed), the header's charges added to
    /// the total, and to the exempt amount unless told not to, where they count.
    Sql sixAmounts(const QString& charges = {}, bool exemptCharges = true) const;
    /// The header's own tax, discount and total, and its exempt and taxed amounts, not summed over the lines.
    Sql headerAmounts() const;
    /// A value of the header; in the movement piece only the share of the invoice that is undone: all of it for a
    /// void, for a return what its lines returned of the total. The invoice's lines are the row's group, or, where
    /// each line is a row, the piece's rows of the invoice.
    QString undone(const QString& value, bool grouped) const;
    /// The invoice needs no conversion: it is in the report's currency, which is the local one.
    Sql inReportCurrency() const;
    /// A quantity: negative in the movement piece, where only the part undone counts.
    QString quantity(const QString& value) const { return movement() ? "-(" + part(value) + ")" : value; }
    /// The register and its name, as columns and as grouping, where the rows carry it.
    QString registerColumns() const { return filters.byRegister() ? ", d.ccodigocaj, r.cnombrecaj" : QString(); }
    /// Which piece a row comes from, so that an invoice's own rows and its voids' stay apart.
    QString piece() const { return QString::number(int(in.piece())) + " as npieza"; }
    /// The journal entry of the row: in the movement piece, that of the invoice's void where there is one.
    QString entry() const;
    /// The join that finds the void's entry (`ve`), for the movement piece.
    QString entryJoin() const;
    /// The same half for rows that add up several lines of one currency: the currency is the group's.
    Half grouped() const;
    /// A value converted and negated in a piece that counts against the others, under its name.
    Sql signedAs(const Sql& value, const QString& name) const;

    const PieceFilters& filters;
    const PeriodTables& in;

private:
    QString invoiceCurrency_ = "d.ccodmoneda";

    /// The part of a line that the movement undoes: all of it for a voided invoice, else its returned share.
    Sql share() const;
};

} // namespace nivar
