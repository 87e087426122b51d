#pragma once

#include "db/connection.h"

namespace nivar {

class Session;

/// The server's date and time, to the second.
QDateTime serverNow(Session& session);
/// The work date with the server's time of day: the moment that dates a document.
QDateTime workMoment(Session& session);
/// A blank and the server's time of day; the workstation's when the server does not answer.
QString gethora(Session& session);
/// The same as gethora.
inline QString hora(Session& session) {
    return gethora(session);
}
/// A date or a date-time as a literal of the database kind; empty for any other value.
/// This program's own statements bind their dates instead.
QString getfecha(const Session& session, const Value& value);

} // namespace nivar
