#pragma once

#include "core/session_core.h"

namespace nivar {

/// The chart of accounts, for the length of one operation: each account is read once. Where the older suite keeps the
/// accounts it is that suite's chart.
class ChartOfAccounts {
public:
    explicit ChartOfAccounts(Session& session) : session_(session) {}

    /// Reads, in one request, the accounts that are about to be asked for.
    void load(const QStringList& accounts);

    bool exists(const QString& account) { return find(account).has_value(); }
    bool takesPostings(const QString& account);
    /// The description of an account that takes postings; empty for any other.
    QString busca_cuenta(const QString& account);

private:
    const std::optional<Row>& find(const QString& account);

    Session& session_;
    std::map<QString, std::optional<Row>> accounts_;
};

} // namespace nivar
