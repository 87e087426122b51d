#pragma once

#include "db/connection.h"

namespace nivar {
class Session;
}

/// The one row of bus-ticket parameters, `fpparametr`.
namespace nivar::tickets {

/// Which of the parameters an installation sees.
struct TicketParameterSwitches {
    explicit TicketParameterSwitches(Session& session);

    /// The most routes per person and the most subsidised tickets, `prp_nuevalog`.
    bool prp_nuevalog = false;
    /// The most fully subsidised tickets of brigade members, `prp_nuevocampo`.
    bool prp_nuevocampo = false;
    /// The credit line, web purchase, packages and SMS texts of one installation.
    bool webSales = false;
    /// The choice of printing tickets on the 40-column tape.
    bool choosesCharacterTickets = false;
};

/// Creates the row with its defaults where the table has none.
void ensureTicketParameters(Session& session, const TicketParameterSwitches& switches);

/// The checks of a save, in their order. A brigade limit above the subsidy limit is lowered to it in `edited`.
void checkTicketParameters(Row& edited);
/// Inside the save's transaction: refuses a ticket counter that another workstation moved since the row was read,
/// and one that would hand out a number that a ticket, current or closed, already has.
void refuseTicketCounterUsed(Session& session, const Row& loaded, const Row& edited);
/// The highest ticket number, current or closed; 0 without tickets.
qint64 highestTicketNumber(Session& session);

/// The concepts of loan movements, by description: `cdetaconce`, `ccodconcep`.
Table cargar_conceptos(Session& session);
/// The credit lines, by description: `cdetalleli`, `ccodigolin`. Nothing after a failed read, which is reported.
std::optional<Table> ticketCreditLines(Session& session);

} // namespace nivar::tickets
