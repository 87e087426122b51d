#pragma once

#include "db/connection.h"

#include <QRegularExpression>
#include <QStringList>

namespace nivar {

/// The statements that a connection runs while this lives, beside what it already does after each.
class StatementsSeen {
public:
    explicit StatementsSeen(Connection& db) : db_(db), previous_(db.afterStatement) {
        db.afterStatement = [this](const Sql& statement) {
            seen_ += statement.text();
            if (db_.inTransaction())
                throughLastTransaction_ = seen_.size();
            if (previous_)
                previous_(statement);
        };
    }
    ~StatementsSeen() { db_.afterStatement = previous_; }
    StatementsSeen(const StatementsSeen&) = delete;
    StatementsSeen& operator=(const StatementsSeen&) = delete;

    const QStringList& all() const { return seen_; }
    /// Those that read or answer every column of a table, which a busy path never does; of the one table, if named.
    QStringList readingEveryColumn(const QString& table = {}) const { return everyColumn(seen_, table); }
    /// The same, of those up to the last one inside a transaction: a command's own up to its commit, without what it
    /// does once the posting is committed.
    QStringList readingEveryColumnUntilCommit(const QString& table = {}) const {
        return everyColumn(seen_.first(throughLastTransaction_), table);
    }

private:
    static QStringList everyColumn(const QStringList& statements, const QString& table) {
        static const QRegularExpression everyColumn(R"(((\bselect\s+|,\s*)(\w+\.)?\*)|(\breturning\s+\*))",
                                                    QRegularExpression::CaseInsensitiveOption);
        QStringList found = statements.filter(everyColumn);
        if (!table.isEmpty()) {
            const QRegularExpression ofTable("\\b(from|into|update|join)\\s+" + QRegularExpression::escape(table) +
                                                 "\\b",
                                             QRegularExpression::CaseInsensitiveOption);
            found = found.filter(ofTable);
        }
        return found;
    }

    Connection& db_;
    std::function<void(const Sql&)> previous_;
    QStringList seen_;
    qsizetype throughLastTransaction_ = 0;
};

} // namespace nivar
