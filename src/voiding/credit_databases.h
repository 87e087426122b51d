#pragma once

#include "core/session_core.h"
#include "voiding/invoice_to_void.h"

namespace nivar {

/// The tables of the main database, and of the replica where credits are replicated. The replica's name is data:
/// its tables are reached only through the catalogue, checked and quoted.
class CreditDatabases {
public:
    CreditDatabases(Session& session, std::optional<QString> replica)
        : session_(session), replica_(std::move(replica)) {}
    CreditDatabases(Session& session, const VoidSettings& settings)
        : CreditDatabases(session, settings.prp_cusdbrepcr ? std::optional(settings.prp_cbasedatre) : std::nullopt) {}
    /// The table that reads come from: the replica's when there is one.
    QString read(const QString& table) const { return replica_ ? session_.catalogue.tableIn(*replica_, table) : table; }
    /// The replica's table, or nothing where credits are not replicated.
    QString replicaOf(const QString& table) const {
        return replica_ ? session_.catalogue.tableIn(*replica_, table) : QString();
    }
    /// Each table that a write goes to, the replica's first.
    QStringList written(const QString& table) const {
        if (!replica_)
            return {table};
        return {session_.catalogue.tableIn(*replica_, table), table};
    }

private:
    Session& session_;
    std::optional<QString> replica_;
};

} // namespace nivar
