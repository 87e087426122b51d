#pragma once

#include "core/lookup.h"
#include "output/layout.h"

/// What a ticket sale is built from: carriers `fpemptrans`, routes `fprutas`, schedules `fphorarios` and customers
/// who are not associates `fpclientes`.
namespace nivar::tickets {

Lookup carrierLookup();
Lookup routeLookup();
Lookup scheduleLookup();
Lookup ticketCustomerLookup();

/// The whole table, by code, in its listing; "No existen datos para imprimir" when it is empty.
void printCarriers(Session& session);
void printRoutes(Session& session);
void printSchedules(Session& session);
void printTicketCustomers(Session& session);
/// `fpreempres`, `fprerutas`, `fprehorari` and `fpreclient`.
std::vector<Layout> masterDataLayouts();

/// The carriers, by code: `cdeempresa`, `cidempresa`.
Table cargar_empresas(Session& session);
/// The departments, by name: `cnombdepto`, `cinstdepto`.
Table cargar_dpto(Session& session);

/// An hour as typed, made hh:mm: "8" is 08:00, "8 3" 08:30.
QString normalisedHour(const QString& typed);
/// 1 for a valid hh:mm, -1 when the hour is outside 0 to 23, -2 when the minutes are outside 0 to 59.
int horacorrecta(const QString& hour);

/// The checks of a save that follow the duplicate check; `isNew` adds that of the code.
void checkCarrier(bool isNew, const Row& carrier);
void checkRoute(bool isNew, const Row& route);
void checkSchedule(bool isNew, const Row& schedule);
void checkTicketCustomer(bool isNew, const Row& customer);

/// A carrier, route or schedule stays while a route or a ticket, current or closed, names it, so that the tickets
/// keep their names in the reports.
void refuseIfCarrierInUse(Session& session, const QString& cidempresa);
void refuseIfRouteInUse(Session& session, const QString& cidruta);
void refuseIfScheduleInUse(Session& session, const QString& cidhorario);

} // namespace nivar::tickets
