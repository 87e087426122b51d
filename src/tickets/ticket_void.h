#pragma once

#include "core/form_rights.h"
#include "ledger/journal.h"
#include "output/layout.h"
#include "registers/period.h"

/// The void of a bus ticket, `fpfpanufac`: its entry mirrored, the ticket and its payments voided, the register's
/// money given back.
namespace nivar::tickets {

/// A ticket of the register as the void shows it.
struct TicketToVoid {
    /// Every column of `fpdocument`.
    Row header;
    /// Its travel days, with their schedules' names.
    Table days;

    QString cnumdocume() const { return header.text("cnumdocume"); }
    bool voided() const { return header.text("cstatdocum") == "A"; }
};

/// The ticket of that number at the register; nothing when the register has no such ticket in its open period.
std::optional<TicketToVoid> cargar_factura(Session& session, const QString& ccodigocaj, const QString& cnumdocume);
/// The checks before the cashier is asked.
void checkVoid(const std::optional<TicketToVoid>& ticket);

struct VoidedTicket {
    EntryKey entry;
};

/// `validar_creditos`: refuses the void of an associate's ticket whose loan now owes less than its credit payment.
void validar_creditos(Session& session, const TicketToVoid& ticket);
/// Voids the ticket in one transaction, the credit checked first. Refuses, with nothing changed, a ticket voided
/// meanwhile and one whose payments have left the register since it was shown.
VoidedTicket anular(Session& session, const Till& till, const QString& ctipasient, const TicketToVoid& ticket,
                    const std::optional<PostingRight>& right = {});

/// `imprimir`: the void's voucher, `fpreanufac`, over the ticket's days.
void printVoidVoucher(Session& session, const QString& cnumdocume);
std::vector<Layout> voidLayouts();

} // namespace nivar::tickets
