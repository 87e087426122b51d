#pragma once

#include "ledger/journal.h"
#include "tickets/ticket_sale.h"

namespace nivar::tickets {

/// A ticket as its save left it.
struct PostedTicket {
    /// Ten digits.
    QString cnumdocume;
    EntryKey entry;
    /// The loan that a credit payment opened or raised; empty without one.
    QString cnumoperac;
};

/// `salvar`: posts the ticket in one transaction: its register's money, its number, header, travel days, journal entry
/// and payments. It throws what stops it, worded for the cashier; nothing is then written.
PostedTicket salvar(Session& session, const TicketSale& sale, const TicketDraft& draft);

} // namespace nivar::tickets
