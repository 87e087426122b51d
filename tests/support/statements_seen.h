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
            if (previous_)
                previous_(statement);
        };
    }
    ~StatementsSeen() { db_.afterStatement = previous_; }
    StatementsSeen(const StatementsSeen&) = delete;
    StatementsSeen& operator=(const StatementsSeen&) = delete;

    const QStringList& all() const { return seen_; }
    /// Those that read or answer every column of a table, which a busy path never does; of the one table, if named.
    QStringList readingEveryColumn(const QString& table = {}) const {
        static const QRegularExpression everyColumn(R"((\bselect\s+(\w+\.)?\*)|(\breturning\s+\*))",
                                                    QRegularExpression::CaseInsensitiveOption);
        QStringList found = seen_.filter(everyColumn);
        if (!table.isEmpty()) {
            const QRegularExpression ofTable("\\b(from|into|update|join)\\s+" + QRegularExpression::escape(table) +
                                                 "\\b",
                                             QRegularExpression::CaseInsensitiveOption);
            found = found.filter(ofTable);
        }
        return found;
    }

private:
    Connection& db_;
    std::function<void(const Sql&)> previous_;
    QStringList seen_;
};

} // namespace nivar
