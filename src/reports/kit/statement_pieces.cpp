/*
 * Composes the SQL text of one half of a statement, with the kind of piece in `in` deciding the
 * joins, the condition and the sign. In the movement piece, from() works out for each line the
 * fraction undone, `mv.nparte`, and part() multiplies line values by it, so those amounts need
 * from() in the same select. Values are summed first, then converted to the report's currency,
 * then signed and named. entry() likewise relies on entryJoin() being among the joins given to
 * from() in that piece.
 */
#include "reports/kit/statement_pieces.h"

#include "db/dialect.h"
#include "registers/register_family.h"
#include "reports/other_movements.h"
#include "voiding/invoice_void.h"

namespace nivar {

Sql Half::from(const QString& joins) const {
    const RegisterFamily& shop = shopRegisters();
    Sql text(
        " from " + in(shop.documents) + " d join " + in(shop.documentLines) +
        // A line names its product by the product's own code, so the codes match exactly, which is quicker.
        " l on l.nconsdocum = d.nconsdocum join inproducto i on i.cnumproduc = " + dialect::bytewise("l.cnumproduc") +
        (filters.byRegister() ? " join facajas r on r.ccodigocaj = d.ccodigocaj" : "") + joins);
    // The lateral join gives the fraction a name once per line, so the amounts can refer to it
    // without repeating its expression. It comes after `joins`, which therefore cannot refer to
    // `mv`.
    if (movement())
        text += " cross join lateral (select " + share() + " as nparte) mv";
    return text;
}

Sql Half::where(bool withSent, const Sql& also) const {
    // `withSent` counts in the main piece alone; the other two ignore it.
    switch (in.piece()) {
    case PeriodPiece::Main:
        return nivar::where(filters.condition(in) && (withSent ? filters.sent() : Sql()) && also);
    case PeriodPiece::Movements:
        return nivar::where(filters.movements(in) && also);
    case PeriodPiece::VoidedLater:
        return nivar::where(filters.voidedLater(in) && also);
    }
    return {};
}

// Ask this before using where(): without a condition for the movements or the later voids, only
// `also` would be left to limit the rows. The main piece never counts as empty.
bool Half::empty() const {
    return (in.piece() == PeriodPiece::Movements && filters.movements(in).isEmpty()) ||
           (in.piece() == PeriodPiece::VoidedLater && filters.voidedLater(in).isEmpty());
}

Sql Half::converted(const QString& value, bool local) const {
    const Sql currency = local ? Sql::of(filters.localCurrency()) : Sql(invoiceCurrency_);
    return nivar::converted(Sql(value), currency, filters.currency());
}

// `charges` is added outside the sum, so it must be an aggregate or a grouped expression, and
// part() does not scale it in the movement piece. Exempt and taxed are decided line by line: lines
// of 100 with no tax and 116 with 16 of tax give a total of 216, tax 16, exempt 100 and taxed 100.
Sql Half::sixAmounts(const QString& charges, bool exemptCharges) const {
    const QString added = charges.isEmpty() ? QString() : " + " + charges;
    const QString exemptAdded = exemptCharges ? added : QString();
    return amount("l.nmtoimpues", "nmontoimpu") + ", " + amount("l.nmontodesc", "nmontodesc") + ", " +
           signedAs(converted("sum(" + part("l.npreciotot") + ")" + added), "nmontotota") + ", " +
           amount("l.nmontocost * l.ncantidad", "nmontocost", true) + ", " +
           signedAs(converted("sum(case when l.nmtoimpues = 0 then " + part("l.npreciotot - l.nmtoimpues") +
                              " else 0 end)" + exemptAdded),
                    "nmontoexce") +
           ", " +
           signedAs(
               converted("sum(case when l.nmtoimpues > 0 then " + part("l.npreciotot - l.nmtoimpues") + " else 0 end)"),
               "nmontograb");
}

// Here the header's tax decides for the whole invoice: a total of 216 with 16 of tax gives 200
// taxed and 0 exempt, even if some lines bear no tax. The cost is still summed from the lines. The
// select must be grouped by invoice, with the header's columns in the grouping.
Sql Half::headerAmounts() const {
    return plain(undone("d.nmontoimpu", true), "nmontoimpu") + ", " +
           plain(undone("d.nmontodesc", true), "nmontodesc") + ", " +
           plain(undone("d.nmontotota", true), "nmontotota") + ", " +
           amount("l.nmontocost * l.ncantidad", "nmontocost", true) + ", " +
           plain(undone("case when d.nmontoimpu = 0 then d.nmontotota - d.nmontoimpu else 0 end", true), "nmontoexce") +
           ", " +
           plain(undone("case when d.nmontoimpu > 0 then d.nmontotota - d.nmontoimpu else 0 end", true), "nmontograb");
}

QString Half::undone(const QString& value, bool grouped) const {
    if (!movement())
        return value;
    // If half of a single line of 116 is returned on an invoice of 116, the ratio is 58 / 116 =
    // 0.5 and a header tax of 16 becomes 8.00. An invoice with a zero total has no ratio, and its
    // value is taken whole. Ungrouped rows need the window sum, since each line is its own row.
    const QString lines = "sum(" + part("l.npreciotot") + ")" + (grouped ? "" : " over (partition by d.nconsdocum)");
    return "round((" + value + ") * coalesce(" + lines + " / nullif(d.nmontotota, 0), 1), 2)";
}

Sql Half::inReportCurrency() const {
    const ReportCurrency& currency = filters.currency();
    return Sql(dialect::bytewise("d.ccodmoneda") + " = :moneda and :local = :reporte",
               {{"moneda", currency.code}, {"local", filters.localCurrency()}, {"reporte", currency.code}});
}

QString Half::entry() const {
    // A return on an invoice that is not voided finds no `ve` row, so the invoice's own entry is
    // used.
    if (!movement())
        return "d.ctipasient, d.cnumasient";
    return "coalesce(ve.ctipasient, d.ctipasient) as ctipasient, coalesce(ve.cnumasient, d.cnumasient) as "
           "cnumasient";
}

QString Half::entryJoin() const {
    if (!movement())
        return {};
    QStringList tables;
    for (const QString& movements : movementTables)
        tables +=
            "select ctipasient, cnumasient, cllavedocu, dfechamovi from " + movements + " where ctipodocum = 'AF'";
    // The latest matching movement wins, and the limit of one row keeps the join from multiplying
    // the invoice's lines, which would inflate the sums. The test on `d.cstatdocum` leaves `ve`
    // null for invoices not voided.
    return " left join lateral (select v.ctipasient, v.cnumasient from (" + tables.join(" union all ") +
           ") v where d.cstatdocum = 'A' and " + voidKeyNames("v.cllavedocu", "d.cnumdocume").text() +
           " order by v.dfechamovi desc limit 1) ve on true";
}

Half Half::grouped() const {
    // The copy refers to the same filters and period tables, which must outlive it.
    Half half = *this;
    // Compared byte by byte, which is quicker, and handed on in the column's own collation.
    half.invoiceCurrency_ = "(" + dialect::caseBlind("max(" + dialect::bytewise("d.ccodmoneda") + ")") + ")";
    return half;
}

Sql Half::signedAs(const Sql& value, const QString& name) const {
    // Passing a dummy "x" shows whether this piece leaves amounts as they are; if not, the whole
    // value is negated, in brackets.
    return (in.amount("x") == "x" ? value : "-(" + value + ")") + " as " + name;
}

// With 3 of 12 units returned the share is 0.25; a line of zero quantity gives 0. For returns
// only, a voided invoice also counts just its returned share; otherwise a void counts as 1, with
// no return added on top.
Sql Half::share() const {
    Sql returned("0");
    if (filters.showsReturns())
        returned = "coalesce(" + filters.returned() + " / nullif(l.ncantidad, 0), 0)";
    if (filters.returnsOnly())
        return returned;
    return "case when d.cstatdocum = 'A' then 1 else " + returned + " end";
}

} // namespace nivar
