#pragma once

#include "ledger/journal.h"
#include "quicksale/quick_sale.h"
#include "sales/invoice_draft.h"

namespace nivar {

/// The buyer's name of a sale to no one in particular.
inline constexpr const char* cashSale = "VENTA DE CONTADO";

/// A quick sale as its save left it.
struct PostedQuickSale {
    /// The invoice's identity.
    qint64 nconsdocum = 0;
    /// Its number: 15 digits.
    QString cnumdocume;
    /// The warehouse whose counter numbered it; empty under any other numbering.
    QString bodega;
    /// Empty under the older suite.
    EntryKey entry;
};

/// `validar`: the checks of the sale command before the save, against the register's period as last read. A sale
/// without a buyer's name is made out to "VENTA DE CONTADO".
void validar(const QuickSale& sale, const RegisterPeriod& period, InvoiceDraft& draft);

/// `salvar`: posts a cash sale in one transaction: its number, header, lines with their stock and cost, its journal
/// entry, the payables of consignment goods, its one cash payment and the register's cash. The draft holds the
/// customer, the lines and one payment of what was received and what is applied. It throws what stops it, worded
/// for the cashier; nothing is then written.
PostedQuickSale salvar(Session& session, const QuickSale& sale, const InvoiceDraft& draft);

} // namespace nivar
