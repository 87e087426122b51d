/*
 * Keeps each till's running balances in a live row and turns that row into a history row when the
 * period closes. Reading, locking and changing all go through onOpenPeriod, which creates a
 * missing row and tries again. Closing removes the live row, so the next call opens a new period
 * with the balances of the latest closing.
 */
#include "registers/period.h"

#include "core/server_time.h"
#include "core/session_core.h"
#include "db/dialect.h"

namespace nivar {
namespace {

/// Installations whose closings record the register's cash fund.
NIVAR_QUIRK(fundInClosing, "0017", "0478");

Message readFailure() {
    return {"{error}\nNo fue posible obtener el saldo de la caja", Icon::Stop};
}

// The fund and the server's clock are optional because not every select yields them: the clock
// comes only from lockPeriod.
RegisterPeriod periodOf(const Row& row) {
    return {.balances = {row.number("nsaldoefec"), row.number("nsaldodocu")},
            .openingAmount = row.number("nmontoinic"),
            .opened = row.dateTime("dfechainic"),
            .fund = row.optional("nfondocaj").number(),
            .serverTime = row.optional("tservidor").dateTime()};
}

/// The columns that a period is read for; a closing may not keep the fund.
QString periodColumns(Session& session, const QString& table) {
    static const QStringList columns{"nsaldoefec", "nsaldodocu", "nmontoinic", "dfechainic", "nfondocaj"};
    return session.catalogue.selectList(table, columns);
}

Sql selectFrom(Session& session, const QString& table, const Till& till) {
    return Sql("select " + periodColumns(session, table) + " from " + table) + where(equal(till.key()));
}

void carryOverLatestClosing(Session& session, const Till& till) {
    // The latest dfeccierre wins, and nconscierr decides between closings of the same moment.
    const auto closing = session.db.row(
        dialect::firstRows(selectFrom(session, till.family->periods.history, till) +
                           Sql(" order by " + dialect::nullsLowest("dfeccierre", true) + ", nconscierr desc")));
    // A till without closings keeps the row just as it was inserted.
    if (!closing)
        return;
    // The opening amount is both balances together: 500 in cash and 200 in documents open with
    // 700.
    const auto [cash, documents] = periodOf(*closing).balances;
    session.db.orSay({"{error}\nNo fue posible actualizar el saldo de la caja", Icon::Stop})
        .update(till.family->periods.live,
                {{"nsaldoefec", cash}, {"nsaldodocu", documents}, {"nmontoinic", cash + documents}}, till.key());
}

/// The row is claimed before the closing is read: whoever holds it knows that no later closing can slip in between.
void openUnlessOpen(Session& session, const Till& till) {
    // The new row and its carried balances are committed together, so other connections never see
    // the period open without them.
    Transaction transaction(session.db);
    Values row = till.key();
    row.push_back({"dfechainic", workMoment(session)});
    // A result of 1 means that this call inserted the row. If another connection was first,
    // carrying over again would overwrite what has been posted since.
    if (session.db.run(dialect::unlessPresent(insertion(till.family->periods.live, {row}))) == 1)
        carryOverLatestClosing(session, till);
    transaction.commit();
}

/// Runs a statement that yields the period's row. A closing can remove the row again between two tries.
RegisterPeriod onOpenPeriod(Session& session, const Till& till, const Sql& statement) {
    // The statement runs again only after it found no row, so a change to the balances is applied
    // once. The loop ends with a row or with an exception.
    for (;;) {
        if (const std::optional<Row> row = session.db.row(statement))
            return periodOf(*row);
        explaining(readFailure(), [&] { openUnlessOpen(session, till); });
    }
}

} // namespace

RegisterPeriod fun_abrirsaldocaja(Session& session, const Till& till) {
    return explaining(readFailure(), [&] {
        return onOpenPeriod(session, till, selectFrom(session, till.family->periods.live, till));
    });
}

RegisterPeriod lockPeriod(Session& session, const Till& till) {
    // This is checked before anything is locked. Postings that took the period and a counter in
    // different orders could wait for each other.
    session.db.requireNoCounterHeld("A register's period");
    // The server's clock is read once the lock is held, in the same request: the moment that dates the posting.
    const QString& table = till.family->periods.live;
    const Sql select = "with locked as (" + dialect::locked(selectFrom(session, table, till)) + ") select " +
                       periodColumns(session, table) + ", " + dialect::now() + " as tservidor from locked";
    return explaining(readFailure(), [&] { return onOpenPeriod(session, till, select); });
}

RegisterPeriod changeBalances(Session& session, const Till& till, const Balances& change) {
    // The database does the adding, so simultaneous changes both survive: 100 with +30 and -20
    // ends at 110, whichever comes first.
    const Sql update("update " + till.family->periods.live +
                         " set nsaldoefec = nsaldoefec + :cash, nsaldodocu = nsaldodocu + :documents",
                     {{"cash", change.cash.rounded(2)}, {"documents", change.documents.rounded(2)}});
    return onOpenPeriod(
        session, till,
        dialect::returning(update + where(equal(till.key())), periodColumns(session, till.family->periods.live)));
}

// The period stays locked from here until the caller's transaction ends, so no posting can change
// the balances between copying them and removing the row.
qint64 closePeriod(Session& session, const Till& till, const QDateTime& moment) {
    const RegisterPeriod period = lockPeriod(session, till);
    Values closing{{"ccodigocaj", till.ccodigocaj},
                   {"ccodmoneda", till.ccodmoneda},
                   {"nsaldoefec", period.balances.cash},
                   {"nsaldodocu", period.balances.documents},
                   {"nmontoinic", period.openingAmount},
                   {"dfechainic", period.opened},
                   {"dfeccierre", moment},
                   {"dfechafina", moment},
                   {"dfecaplica", moment},
                   {"ccodigousu", session.vpbc_codusuario}};
    // A fund of zero is left out of the closing, even where the fund is kept.
    if (till.family->periodsKeepFund && session.fnc_eselcliente(fundInClosing) && !period.fund.isZero())
        closing.push_back({"nfondocaj", period.fund});
    // The insertion and the removal must share the caller's transaction: a closing without the
    // removal would leave the same money in the live row as well.
    const qint64 number = session.db.insertAndRead(till.family->periods.history, closing).integer("nconscierr");
    session.db.remove(till.family->periods.live, till.key());
    return number;
}

} // namespace nivar
