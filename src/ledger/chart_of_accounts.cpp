/*
 * Looks accounts up in the chart and remembers each answer, including that an account does not
 * exist. The questions go through find, which has load query whatever is not yet cached, and take
 * stores the result. Keys are right-trimmed on every path, so padded and unpadded codes share one
 * entry.
 */
#include "ledger/chart_of_accounts.h"

#include "base/texts.h"
#include "core/session_core.h"

namespace nivar {
namespace {

QString selectAccounts(Session& session) {
    if (!session.onOlderSuite())
        return "select ccuentacon, cdescripci, cauxiliarc from cocatalogo where ccuentacon in (:accounts)";
    // The aliases give these columns the names used in cocatalogo, so take and takesPostings
    // handle both sources alike.
    return "select cuenta as ccuentacon, descrip as cdescripci, nivelmov as cauxiliarc from " +
           session.olderSuite("ezco0101") + " where cuenta in (:accounts)";
}

} // namespace

const QStringList ChartOfAccounts::columns = {"ccuentacon", "cdescripci", "cauxiliarc"};

void ChartOfAccounts::load(const QStringList& accounts) {
    if (takesAnyAccount())
        return;
    QStringList unread;
    for (const QString& account : accounts) {
        if (!accounts_.contains(rightTrimmed(account)))
            unread += rightTrimmed(account);
    }
    if (unread.isEmpty())
        return;
    unread.removeDuplicates();
    take(unread, session_.db.query(selectAccounts(session_), {{"accounts", unread}}));
}

void ChartOfAccounts::take(const QStringList& accounts, const Table& found) {
    // Walks the accounts asked for, not the rows found, so a missing one is stored as nullopt and
    // is not queried again.
    for (const QString& account : accounts) {
        const QString code = rightTrimmed(account);
        if (accounts_.contains(code))
            continue;
        const Row* row = found.find("ccuentacon", code);
        accounts_[code] = row ? std::optional(*row) : std::nullopt;
    }
}

const std::optional<Row>& ChartOfAccounts::find(const QString& account) {
    load({account});
    return accounts_.at(rightTrimmed(account));
}

bool ChartOfAccounts::takesAnyAccount() const {
    return olderSuite_ == OlderSuite::TakesAnyAccount && session_.onOlderSuite();
}

bool ChartOfAccounts::takesPostings(const QString& account) {
    // Has to precede find: in this mode load caches nothing and at() would throw.
    if (takesAnyAccount())
        return true;
    const std::optional<Row>& row = find(account);
    return row && row->yes("cauxiliarc");
}

const QString& ChartOfAccounts::postable(const QString& account, const Message& refusal) {
    refuseIf(!takesPostings(account), refusal);
    return account;
}

QString ChartOfAccounts::busca_cuenta(const QString& account) {
    if (takesAnyAccount())
        return "A";
    return takesPostings(account) ? find(account)->text("cdescripci") : QString();
}

} // namespace nivar
