#pragma once

#include "core/session_core.h"
#include "registers/register_family.h"

/// A register's money is counted per period. Every function here first opens the period when it is missing, from the
/// register's latest closing or with zeros.
namespace nivar {

/// A register's money in one currency.
struct Till {
    /// The register.
    QString ccodigocaj;
    /// The currency.
    QString ccodmoneda;
    const RegisterFamily* family = &shopRegisters();

    Values key() const { return {{"ccodigocaj", ccodigocaj}, {"ccodmoneda", ccodmoneda}}; }
};

/// A till's two balances, or a change to them.
struct Balances {
    Decimal cash;
    /// Cheques and card vouchers not yet deposited.
    Decimal documents;

    Balances operator-() const { return {-cash, -documents}; }
    friend Balances operator+(const Balances& a, const Balances& b) {
        return {a.cash + b.cash, a.documents + b.documents};
    }
    Balances& operator+=(const Balances& other) { return *this = *this + other; }
    friend bool operator==(const Balances&, const Balances&) = default;
};

struct RegisterPeriod {
    Balances balances;
    Decimal openingAmount;
    QDateTime opened;
    Decimal fund;
    /// The server's clock when `lockPeriod` took the lock; null from the other reads.
    QDateTime serverTime;

    /// The work date with the time of the lock: the moment that dates the posting that took it.
    QDateTime workMoment(const Session& session) const { return {session.workDate(), serverTime.time()}; }
};

/// The open period, to be shown.
RegisterPeriod fun_abrirsaldocaja(Session& session, const Till& till);
/// The open period, locked until the caller's transaction ends: the first lock of every posting and of the closing.
/// A logic_error after a counter (Connection::requireNoCounterHeld).
RegisterPeriod lockPeriod(Session& session, const Till& till);
/// Adds to the balances, which locks the period too, and answers it as it then stands. One request when it is open.
RegisterPeriod changeBalances(Session& session, const Till& till, const Balances& change);

/// Turns the period into a closing, inside the caller's transaction, and answers the closing's number.
qint64 closePeriod(Session& session, const Till& till, const QDateTime& moment);

} // namespace nivar
