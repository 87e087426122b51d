/*
 * Takes the time of day from the database server, joins it to the session's work date, and turns
 * dates and times into text shaped by the database kind in `tipoacceso`.
 */
#include "core/server_time.h"
#include "core/session.h"

#include "base/dates.h"
#include "db/dialect.h"

namespace nivar {

QDateTime serverNow(Session& session) {
    // The server is asked even when a test fixes its answer, so that a failing server fails the same steps.
    const QDateTime answered = session.db.value("select " + dialect::now()).dateTime();
    return session.serverClock ? session.serverClock() : answered;
}

QDateTime workMoment(Session& session) {
    return {session.workDate(), serverNow(session).time()};
}

QString gethora(Session& session) {
    if (session.values().tipoacceso == "2")
        return {};
    QTime time;
    // A true result here means the query failed, so the workstation's clock stands in and the
    // caller still gets a time.
    if (session.db.attempt([&] { time = serverNow(session).time(); }))
        return session.clock().toString(" HH:mm:ss");
    return session.values().tipoacceso == "3" ? time.toString(" HH:mm:ss") : ' ' + timeText(time);
}

QString getfecha(const Session& session, const Value& value) {
    if (!value.isTemporal())
        return {};
    if (session.values().tipoacceso != "3")
        return "convert(datetime,'" + value.text() + "',103)";
    // Month first: 5 March 2024, held as a date, becomes CTOD('03/05/2024').
    const QString day = value.date().toString("MM/dd/yyyy");
    return value.type() == Value::Type::Date ? "CTOD('" + day + "')"
                                             : "CTOT('" + day + ' ' + timeText(value.dateTime().time()) + "')";
}

} // namespace nivar
