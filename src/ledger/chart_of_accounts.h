#pragma once

#include "core/user.h"
#include "db/connection.h"

namespace nivar {

class Session;

/// The chart of accounts, for the length of one operation: each account is read once. Where the older suite keeps the
/// accounts it is that suite's chart.
class ChartOfAccounts {
public:
    /// What the chart answers where the older suite keeps the accounts.
    enum class OlderSuite {
        /// That suite's own chart.
        Read,
        /// Any account, described as "A": the storekeeper's postings compare no account with that chart.
        TakesAnyAccount,
    };

    explicit ChartOfAccounts(Session& session, OlderSuite olderSuite = OlderSuite::Read)
        : session_(session), olderSuite_(olderSuite) {}

    /// The columns of an account that the chart reads: `ccuentacon`, `cdescripci` and `cauxiliarc`.
    static const QStringList columns;

    /// Reads, in one request, the accounts that are about to be asked for.
    void load(const QStringList& accounts);
    /// Takes the accounts as a caller read them, in `columns`, with other rows in the same request: those of the
    /// accounts that are not found do not exist.
    void take(const QStringList& accounts, const Table& found);

    bool exists(const QString& account) { return find(account).has_value(); }
    bool takesPostings(const QString& account);
    /// The account, for an entry's line; refuses with `refusal` one that takes no postings.
    const QString& postable(const QString& account, const Message& refusal);
    /// The description of an account that takes postings; empty for any other.
    QString busca_cuenta(const QString& account);

private:
    const std::optional<Row>& find(const QString& account);

    bool takesAnyAccount() const;

    Session& session_;
    OlderSuite olderSuite_;
    std::map<QString, std::optional<Row>> accounts_;
};

} // namespace nivar
