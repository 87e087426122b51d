/*
 * Checks and reads for the club's activities: length of use, clashes between periods, the state of
 * a register and the list of activities about to end. The public functions run their queries
 * inside guarded or tolerate, so that a failure becomes a message and a plain answer instead of
 * reaching the caller. The two booking checks also refuse on purpose inside guarded, which turns a
 * refusal into the answer no. Bookings come from mcresvacti and activities in use from mcactensuo,
 * and both the clash check and the due list have to look at the two tables.
 */
#include "club/activities.h"

#include "core/errors.h"
#include "core/server_time.h"
#include "core/session_core.h"

namespace nivar {
namespace {

constexpr int defaultWarningMinutes = 5;

Statements orFail(Session& session, const QString& text) {
    return session.db.orSay({text, Icon::Warning, "Mensaje de Error"});
}

Message refusal(const QString& text) {
    return {text, Icon::Warning, "Mensaje del Sistema"};
}

QString withAdvice(const QString& text) {
    return text + "Si el problema persiste contacte a Dornel Sistemas";
}

// Both ends of between count, so a stored 10:00 to 11:00 collides with a new 11:00 to 12:00. The
// first two tests find a new end inside a stored period; the last two are needed for a stored
// period that lies wholly inside the new one, such as 10:00 to 11:00 within 9:00 to 13:00.
Sql colliding(const QString& activity, const QDateTime& start, const QDateTime& end) {
    return {"ccodactivi = :activity and (:start between dfechainic and dfechafina "
            "or :end between dfechainic and dfechafina "
            "or dfechainic between :start and :end or dfechafina between :start and :end)",
            {{"activity", activity}, {"start", start}, {"end", end}}};
}

// The time limit applies to the booked half alone; activities in use are listed whatever their
// end, with a blank booking number and 'S' as crealizada. The client's name comes from asmaestras
// when nclierelac is 1 and from mcclientes otherwise. The left joins keep a row whose client is
// not found, with an empty name, while a row whose activity is missing from mcactivida drops out.
constexpr auto dueActivities = R"(
    select distinct d.cnumreserv, d.ccodclient,
           coalesce(case d.nclierelac when 1 then s.cnombrecom else c.cnomclient end, '') as cnomclient,
           d.ccodactivi, a.cnomactivi, d.dfechainic, d.dfechafina, d.crealizada, d.cpagada, d.nmonprecio, d.nporcdesc
    from (select r.cnumreserv, r.ccodclient, r.nclierelac, b.ccodactivi, b.dfechainic, b.dfechafina, b.crealizada,
                 b.cpagada, b.nmonprecio, b.nporcdesc
          from mcresvacti b join mcreservac r on r.cnumreserv = b.cnumreserv
          where b.canulada = 'N' and b.crealizada = 'S' and b.dfechafina <= :limit
          union all
          select '', ccodclient, nclierelac, ccodactivi, dfechainic, dfechafina, 'S', cpagada, nmonto, nporcdesc
          from mcactensuo) as d
    join mcactivida a on a.ccodactivi = d.ccodactivi
    left join asmaestras s on s.cidasociad = d.ccodclient
    left join mcclientes c on c.ccodclient = d.ccodclient
    order by d.dfechainic, a.cnomactivi)";

} // namespace

bool fun_veriftiempos(Session& session, const QString& activity, Decimal hours) {
    // Stays false when the read fails or the activity is not found, since both leave the block
    // below before it is set.
    bool allowed = false;
    guarded(session, [&] {
        const auto limits =
            orFail(session, "No se pudieron recuperar la información sobre control de uso de la actividad seleccionada")
                .find("mcactivida", {{"ccodactivi", activity}});
        refuseIf(!limits, refusal("No se han encontrado actividades con el código ingresado \n"
                                  "Si el problema persiste, notifique a su proveedor"));
        // The limits are kept in minutes and both bounds are allowed: 1.5 hours become 90, which
        // passes a maximum of 90. Without cusacontr the limits are not looked at.
        const Decimal minutes = hours * 60;
        allowed = !limits->yes("cusacontr") ||
                  (minutes >= limits->number("nmintiempo") && minutes <= limits->number("nmaxtiempo"));
    });
    return allowed;
}

bool fun_verifchoques(Session& session, const QString& activity, const QDateTime& start, const QDateTime& end,
                      const QString& booking) {
    const Sql collides = colliding(activity, start, end);
    // An empty condition leaves all bookings in the check. It is applied to mcresvacti alone; the
    // check on mcactensuo has no booking to leave out.
    const Sql ofOthers = booking.isEmpty() ? Sql() : Sql("cnumreserv <> :booking", {{"booking", booking.trimmed()}});
    return guarded(session, [&] {
        refuseIf(orFail(session,
                        "No se pudieron cargar los datos para la verificación de posibles choques entre reservaciones")
                     .exists("select 1 from mcresvacti" + where(collides && "canulada = 'N'" && ofOthers)),
                 refusal("No se puede agregar la actividad debido a que esta se encuentra en conflicto con otra "
                         "previamente reservada"));
        refuseIf(
            orFail(session,
                   "No se pudieron cargar los datos para la verificación de posibles choques con actividades en uso")
                .exists("select 1 from mcactensuo" + where(collides)),
            refusal("No se puede agregar la actividad debido a que esta se encuentra en conflicto con otra en uso"));
    });
}

bool fun_estadocaj(Session& session, const QString& site, const QString& clubRegister, const QString& state) {
    return tolerate(session, [&] {
        session.db.update("mccajas", {{"cestadocaj", state}}, {{"cidsitio", site}, {"ccodigocaj", clubRegister}});
    });
}

Table pro_actsvencen(Session& session) {
    Table due;
    tolerate(session, [&] {
        const qint64 minutes = orFail(session, withAdvice("No se pudieron cargar parametros del club de recreo"))
                                   .value("select nminprevio from mcparametr")
                                   .integer();
        // The limit is taken from the server's time. A setting of 0 means the default, so at 10:00
        // bookings that end by 10:05 are already due.
        const QDateTime limit = serverNow(session).addSecs(60 * (minutes == 0 ? defaultWarningMinutes : minutes));
        due = orFail(session, withAdvice("No se pudieron cargar las actividades que estan cercanas a su vencimiento"))
                  .query(dueActivities, {{"limit", limit}});
    });
    return due;
}

} // namespace nivar
