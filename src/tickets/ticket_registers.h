#pragma once

#include "core/lookup.h"

/// The ticket registers `fpcajas` and their parameters `fpparacaja`.
namespace nivar::tickets {

Lookup ticketRegisterLookup();
Lookup ticketRegisterParametersLookup();
/// Active users who are not groups.
Lookup ticketUserLookup();
/// The name of an active user who is not a group; nothing for anyone else.
std::optional<QString> activeUser(Session& session, const QString& ccodigousu);

/// The checks of a register's save; `isNew` adds that of the code.
void checkTicketRegister(Session& session, bool isNew, const Row& ticketRegister);
/// A register stays while it has tickets, an open period or closings.
void refuseIfTicketRegisterInUse(Session& session, const QString& ccodigocaj);

/// The local currency, `cdescmoned` and `ccodmoneda`; refuses when there is none.
Table localCurrency(Session& session);
/// The check of a new parameter row.
void checkTicketRegisterParameters(const Row& parameters);

} // namespace nivar::tickets
