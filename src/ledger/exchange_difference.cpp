/*
 * Builds the line that balances a foreign-currency entry, posting the difference to the expense or
 * income account set for the currency. Both entry points share offsetting; they differ in taking
 * the imbalance from lines in memory or from lines already stored.
 */
#include "ledger/exchange_difference.h"
#include "core/session_core.h"

namespace nivar {
namespace {

/// The line that offsets an excess of credits over debits; none when there is no excess.
JournalLines offsetting(Session& session, const QString& currency, Decimal imbalance, const QString& reference) {
    JournalLines lines({.reference = reference});
    // Comes before the account lookup, so a balanced entry passes even if its currency has no
    // usable account.
    if (imbalance.isZero())
        return lines;
    // Credits of 1050.00 against debits of 1000.00 give 50.00, debited to ccuengasto; an imbalance
    // of -50.00 is credited to ccueningre.
    const bool loss = imbalance > 0;
    const Value account =
        session.db.value(QString("select c.ccuentacon from coparamdif d join cocatalogo c on c.ccuentacon = d.%1 "
                                 "where d.ccodmoneda = :currency and c.cauxiliarc = 'S'")
                             .arg(loss ? "ccuengasto" : "ccueningre"),
                         {{"currency", currency}});
    refuseIf(account.isEmpty(), "No fue posible determinar la cuenta contable para el diferencial cambiario");
    lines.post(loss ? Side::Debit : Side::Credit, account.text(), imbalance.abs(), "AJUSTE POR DIFERENCIAL CAMBIARIO");
    return lines;
}

} // namespace

void addExchangeDifference(Session& session, ExchangeRates& rates, const QString& currency, JournalLines& lines,
                           const QString& reference) {
    if (!rates.isLocal(currency))
        lines.append(offsetting(session, currency, lines.imbalance(), reference));
}

void prgasiecamb(Session& session, ExchangeRates& rates, const QString& currency, const EntryKey& entry,
                 const QString& reference) {
    if (rates.isLocal(currency))
        return;
    // The sum is read from the table, so the entry's other lines must be written before this call.
    writeEntryLines(session.db, entry, offsetting(session, currency, writtenImbalance(session.db, entry), reference));
}

} // namespace nivar
