#pragma once

#include "db/connection.h"

/// Checks over the recreation club's activities. Each tells the user about a failure and then answers no.
namespace nivar {

class Session;

/// Whether the activity may be used for that many hours.
bool fun_veriftiempos(Session& session, const QString& activity, Decimal hours);

/// Whether the period is free of the activity's bookings and uses; periods that only touch collide. The rows of
/// `booking`, the one being changed, do not count.
bool fun_verifchoques(Session& session, const QString& activity, const QDateTime& start, const QDateTime& end,
                      const QString& booking = {});

/// Sets the state of a club register, and answers whether the statement ran.
bool fun_estadocaj(Session& session, const QString& site, const QString& clubRegister, const QString& state);

/// The booked activities whose time is up or about to be, and all those in use; empty when there are none. Columns:
/// cnumreserv, ccodclient, cnomclient, ccodactivi, cnomactivi, dfechainic, dfechafina, crealizada, cpagada, nmonprecio
/// and nporcdesc.
Table pro_actsvencen(Session& session);

} // namespace nivar
