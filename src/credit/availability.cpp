/*
 * Works out what an associate may still take on a credit line and brings it down to one amount.
 * getdisp reads which rule the selling context has switched on and fills a CreditFigure, through
 * caldisponi for "S" or fun_capanti for "C". availableAmount picks the amount from that figure,
 * and calcular_disponible joins the two steps for invoicing. A failure in getdisp travels on as an
 * empty optional, which calcular_disponible turns into 0.
 */
#include "credit/availability.h"

#include "base/texts.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "credit/available/computation.h"
#include "db/dialect.h"

namespace nivar {
namespace {

/// Installations that work out available credit with dispholvik.
NIVAR_QUIRK(limitedByMembership, "0082");

QString parameterTable(SellingContext context) {
    switch (context) {
    case SellingContext::Restaurant:
        return "faparasoda";
    case SellingContext::Tickets:
        return "fpparametr";
    case SellingContext::Invoicing:
        break;
    }
    return "faparametr";
}

} // namespace

Decimal AvailabilityDetail::counted() const {
    Decimal total;
    for (const CreditBacking& row : backing)
        total += row.counted;
    return total;
}

Decimal AvailabilityDetail::owed() const {
    Decimal total;
    for (const CreditBalance& row : balances)
        total += row.balance;
    return total;
}

const AvailabilityRow* Availability::first(AvailabilityKind kind) const {
    const auto row = std::ranges::find(rows, kind, &AvailabilityRow::cdispo);
    return row == rows.end() ? nullptr : &*row;
}

const AvailabilityRow* Availability::ruling(bool globalLine) const {
    if (const AvailabilityRow* own = first(AvailabilityKind::Line); own && !globalLine)
        return own;
    const AvailabilityRow* overall = first(AvailabilityKind::Global);
    return overall ? overall : first(AvailabilityKind::Membership);
}

std::optional<Availability> caldisponi(Session& session, const AvailabilityRequest& request) {
    std::optional<Availability> result;
    try {
        // The result is assigned only once the computation has returned, so it is still empty
        // after a tolerated error or a refusal.
        tolerate(session, [&] {
            result = session.fnc_eselcliente(limitedByMembership) ? dispholvik(session, request)
                                                                  : AvailabilityComputation(session, request).run();
        });
    } catch (const Refusal& refusal) {
        session.user.tell(refusal.message);
    }
    return result;
}

std::optional<CreditFigure> getdisp(Session& session, const QString& line, const QString& associate,
                                    SellingContext context) {
    QString rule;
    // A table name cannot be a bound value, so it is joined into the text; it comes from the fixed
    // names in parameterTable.
    if (!tolerate(session,
                  [&] { rule = session.db.value("select cvalidispo from " + parameterTable(context)).text(); }))
        return std::nullopt;

    CreditFigure figure;
    // The order matters for tickets: they know only the rule "S", and with any other they return
    // an empty figure, not nothing, before "C" is looked at.
    if (same(rule, "S"))
        figure.availability = caldisponi(session, {.associate = associate, .line = line});
    else if (context == SellingContext::Tickets)
        return figure;
    else if (same(rule, "C"))
        figure.ncapacidad = fun_capanti(session, associate);
    return figure.availability || figure.ncapacidad ? std::optional(figure) : std::nullopt;
}

std::optional<Decimal> fun_capanti(Session& session, const QString& associate) {
    const QString seniority = dialect::daysBetween("a.dfechainga", dialect::now());
    std::optional<Decimal> capacity;
    tolerate(session, [&] {
        // A salary of 1,000 in a band of 40 percent gives 400. Where bands overlap, the one that
        // starts earliest comes first.
        capacity =
            session.db
                .value("select a.nsalarioas * b.nporcentaj / 100 from asmaestras a join facapapago b on " + seniority +
                           " between b.ndiasminim and b.ndiasmaxim"
                           " where a.cidasociad = :associate order by b.ndiasminim",
                       {{"associate", associate}})
                .number();
    });
    return capacity;
}

Decimal openLoanBalance(const Statements& db, const QString& associate, const QString& line) {
    return db
        .value("select sum(nsaldocred) from crprestamo"
               " where cidasociad = :associate and ccodigolin = :line and nsaldocred > 0",
               {{"associate", associate}, {"line", line}})
        .number();
}

Decimal availableAmount(Session& session, const CreditFigure& figure, const QString& associate, const QString& code) {
    // An empty figure, as tickets can have, ends here as 0.
    if (!figure.availability)
        return figure.ncapacidad.value_or(0);
    const CreditLine line = readCreditLine(session.db, code);
    // No rows is not the same as no credit. A maximum of 5,000 with 1,200 in open loans leaves
    // 3,800, or the full 5,000 where cmaximosgc is "C".
    if (figure.availability->rows.empty())
        return line.maximum() - (same(line.text("cmaximosgc"), "C") ? 0 : openLoanBalance(session.db, associate, code));
    const AvailabilityRow* row = figure.availability->ruling(line.isGlobal());
    // A negative amount is passed on as it is; 0 stands only for rows of which none rules the
    // line.
    return row ? row->ndispo : 0;
}

Decimal calcular_disponible(Session& session, const QString& associate, const QString& line) {
    const std::optional<CreditFigure> figure = getdisp(session, line, associate);
    return figure ? availableAmount(session, *figure, associate, line) : 0;
}

} // namespace nivar
