/*
 * Maintains two sets of day bands: the amount allowed on a line by length of membership, in
 * faperixlin, and the capacity percentage by seniority, in facapapago. Each write first calls
 * requirePostingRight, then validates where it adds a band, and only then touches the table.
 * Membership writes share one key and one way of reporting failure, while capacity writes go
 * straight to the session's connection.
 */
#include "credit/credit_limits.h"

#include "core/errors.h"
#include "core/session_core.h"

namespace nivar {
namespace {

// The line and both days identify a band, and the amount stays out of the key. Insert, update and
// delete all build on this, so a change here affects all three.
Values keyOf(const MembershipLimit& limit) {
    return {{"ccodigolin", limit.line}, {"nlimitemin", limit.firstDay}, {"nlimitemax", limit.lastDay}};
}

/// A failure shows the server's text and then the verdict.
void writeLimit(Session& session, const QString& verdict, const std::function<void()>& statement) {
    // The error is told first and the verdict thrown after it, so the user sees two messages and
    // the caller's work stops.
    if (const std::optional<DbError> error = session.db.attempt(statement)) {
        session.user.tell(recordedRefusal(session, *error, {"{error}", Icon::Stop}).message);
        throw Refusal(verdict, Icon::Stop);
    }
}

const char* const notSaved = "No fue posible actualizar los datos";

} // namespace

Table olderSuiteLines(Session& session) {
    if (!session.onOlderSuite())
        return Table({"cdetalleli", "ccodigolin"});
    return session.db.query("select tipo as cdetalleli, codigo as ccodigolin from " + session.olderSuite("mlinea01") +
                            " where nivar = 'S' order by tipo");
}

Table membershipLimits(Session& session, const QString& line) {
    return session.db.orSay({"{error}", Icon::Stop})
        .query("select nlimitemin, nlimitemax, nmtomaximo from faperixlin where ccodigolin = :line order by nlimitemin",
               {{"line", line}});
}

void addMembershipLimit(Session& session, const MembershipLimit& limit, const std::optional<PostingRight>& right) {
    requirePostingRight(session, right);
    const auto refuseWhen = [](bool condition, const QString& text) {
        refuseIf(condition, {text, Icon::Stop}, "nlimitemin");
    };
    refuseWhen(limit.line.isEmpty(), "Debe incluir la línea de crédito");
    // Two zeros count as days not filled in, so a band covering day 0 alone cannot be added.
    refuseWhen(limit.firstDay == 0 && limit.lastDay == 0, "Debe incluir el período de tiempo");
    refuseWhen(limit.firstDay > limit.lastDay, "El perídodo inicial debe ser menor o igual al final");
    for (const Row& band : membershipLimits(session, limit.line)) {
        // Both ends are included, so two bands overlap when each starts no later than the other
        // ends. Beside an existing band 0 to 90, a new one of 90 to 180 is refused and 91 to 180
        // is accepted.
        refuseWhen(limit.firstDay <= band.integer("nlimitemax") && band.integer("nlimitemin") <= limit.lastDay,
                   "Ya existe un perídodo que incluye el que se ha incluido actualmente");
    }
    Values row = keyOf(limit);
    row.push_back({"nmtomaximo", limit.amount});
    writeLimit(session, notSaved, [&] { session.db.insert("faperixlin", row); });
}

void changeMembershipAmount(Session& session, const MembershipLimit& limit, const std::optional<PostingRight>& right) {
    requirePostingRight(session, right);
    writeLimit(session, notSaved, [&] {
        // Only the amount changes. The days are part of the key, so moving a band means removing
        // it and adding another, which also runs the overlap check.
        session.db.update("faperixlin", {{"nmtomaximo", limit.amount}}, keyOf(limit));
    });
}

void removeMembershipLimit(Session& session, const MembershipLimit& limit, const std::optional<PostingRight>& right) {
    requirePostingRight(session, right);
    writeLimit(session, "No fue posible eliminar los datos", [&] { session.db.remove("faperixlin", keyOf(limit)); });
}

Table capacityBands(Session& session) {
    // The ascending order is what lets proposedCapacityBand take the last row as the latest band.
    return session.db.query("select ndiasminim, ndiasmaxim, nporcentaj from facapapago order by ndiasminim");
}

CapacityBand proposedCapacityBand(Session& session) {
    const Table bands = capacityBands(session);
    if (bands.empty())
        return {};
    // Past the days the boxes hold, the proposal stops at the last of them.
    const qint64 end = std::min(bands.back().integer("ndiasmaxim"), CapacityBand::mostDays);
    // The proposal starts the day after the last band and spans one day more than that band's end:
    // after a band ending on day 30 it is 31 to 61. Capping the end beforehand keeps the doubling
    // far inside qint64. Once the end reaches mostDays, both proposed days are mostDays.
    return {std::min(end + 1, CapacityBand::mostDays), std::min(2 * end + 1, CapacityBand::mostDays)};
}

void addCapacityBand(Session& session, const CapacityBand& band, const std::optional<PostingRight>& right) {
    requirePostingRight(session, right);
    // A first day past the range is refused too: its last day is either past it or below the first.
    refuseIf(band.lastDay > CapacityBand::mostDays,
             {"El rango final de los días de antiguedad debe ser menor o igual a 999,999,999", Icon::None},
             "ndiasmaxim");
    // Zero is a valid last day, so a band of 0 to 0 is accepted here, unlike a membership limit.
    refuseIf(band.lastDay < 0, {"El rango final de los días de antiguedad debe ser mayor o igual a cero", Icon::None},
             "ndiasmaxim");
    refuseIf(band.lastDay < band.firstDay,
             {"El rango final de los días de antiguedad debe ser mayor o igual al inicial", Icon::None}, "ndiasmaxim");
    refuseIf(band.percentage < 0, {"El porcentaje debe ser mayor o igual a cero", Icon::None}, "nporcentaj");
    session.db.insert("facapapago",
                      {{"ndiasminim", band.firstDay}, {"ndiasmaxim", band.lastDay}, {"nporcentaj", band.percentage}});
}

void removeCapacityBand(Session& session, qint64 firstDay, const std::optional<PostingRight>& right) {
    requirePostingRight(session, right);
    // The first day alone selects what is removed; the last day and the percentage play no part.
    session.db.remove("facapapago", {{"ndiasminim", firstDay}});
}

} // namespace nivar
