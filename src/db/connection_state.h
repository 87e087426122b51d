#pragma once

// What a connection keeps between its requests: its handles and plans, its open transaction with its limits and
// counters, and the writes that wait. Shared by the connection's own sources only.

#include "db/connection.h"
#include "db/dialect.h"
#include "db/odbc.h"

#include <QSqlDatabase>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace nivar {
namespace connection_state {

/// A statement's text hashed by its length and its two ends: the texts of a workstation are long and differ mostly at
/// their start and end, and hashing every character of each before each statement cost more than the rest of the
/// look-up. Texts that share both ends still tell apart by their comparison.
struct TextHash {
    std::size_t operator()(const QString& text) const noexcept {
        constexpr qsizetype end = 96;
        const QStringView view(text);
        if (view.size() <= 2 * end)
            return qHash(view);
        return qHash(view.first(end)) ^ (qHash(view.last(end)) * 31) ^ std::size_t(view.size());
    }
};

/// What the gathering reads of a statement's text, kept by the text: the same texts come with every document,
/// and reading a long one again for each waiting table cost more than the rest of the wait.
struct TextFacts {
    /// The table that it changes when it can wait, or an empty text.
    QString gatherable;
    /// Whether it can end a statement whose WITH holds the waiting writes.
    bool carries = false;
    /// The tables asked about so far, and whether the text names each.
    std::vector<std::pair<QString, bool>> names;
};

/// Told of a transaction past its limits before it fails, in the tests' programs.
inline std::function<void(const QString&)>& failingPastLimits() {
    static std::function<void(const QString&)> tell;
    return tell;
}

inline QString placeOf(std::source_location origin) {
    return QString("%1:%2").arg(QString::fromUtf8(origin.file_name())).arg(origin.line());
}

} // namespace connection_state

struct Connection::State {
    ~State() {
        prepared.clear();
        direct.reset();
        afterBeginning.reset();
        const auto turn = odbc::connectingTurn();
        database = {};
        QSqlDatabase::removeDatabase(name);
    }

    odbc::PreparedStatement& preparedStatement(const QString& text) {
        // Freeing a statement between a failure and its rollback leaves the driver out of step with the server.
        constexpr std::size_t mostPrepared = 1000;
        if (depth == 0 && prepared.size() > mostPrepared) {
            prepared.clear();
            shapes.clear();
        }
        auto& statement = prepared[text];
        if (!statement)
            statement = std::make_unique<odbc::PreparedStatement>(database, text);
        return *statement;
    }

    /// Transaction and savepoint commands must not be prepared. Those of a rollback are not held to the limits.
    bool sendUnprepared(const QString& text, std::source_location origin = std::source_location::current(),
                        bool rollingBack = false) {
        return !sentUnprepared(text, origin, rollingBack);
    }

    /// The failure, when there is one. A savepoint takes the transaction's beginning with it, when that waits.
    std::optional<DbError> sentUnprepared(const QString& text, std::source_location origin, bool rollingBack = false) {
        if (rollingBack)
            ++requests;
        else
            count();
        if (!direct)
            direct = std::make_unique<odbc::DirectStatement>(database);
        const QString sent = std::exchange(beginningWaits, false) ? beginning() + "; " + text : text;
        if (std::optional<DbError> failure = direct->run(sent))
            return fail(std::move(*failure), text, origin);
        return std::nullopt;
    }

    /// A posting's planning, or a scope's, as the commands that set it for the rest of the transaction.
    static QString planning(const std::vector<std::pair<QString, QString>>& settings = dialect::transactionPlanning()) {
        QString commands;
        for (const auto& [name, value] : settings)
            commands += "; set local " + name + " = " + value;
        return commands.mid(2);
    }
    /// The commands that give the rest of the transaction the server's own planning again.
    static QString ownPlanning(const std::vector<std::pair<QString, QString>>& settings) {
        QString commands;
        for (const auto& [name, value] : settings)
            commands += "; set local " + name + " to default";
        return commands.mid(2);
    }
    /// The transaction's beginning, with its planning, which lasts as long as the transaction: a report outside one
    /// is planned for its values, and so is one inside a reading moment, which sees the database as of its first
    /// statement and writes nothing, unless the moment's reads are planned so by a scope (PlannedReads).
    QString beginning() const {
        static const QString posting = "begin; " + planning();
        static const QString moment = "begin isolation level repeatable read, read only";
        if (!reading)
            return posting;
        return scopePlanning ? moment + "; " + planning(*scopePlanning) : moment;
    }
    /// The commands of the beginning, each answering with a result of its own.
    int beginningCommands() const {
        const int planningCommands = int(dialect::transactionPlanning().size());
        return reading ? 1 + (scopePlanning ? int(scopePlanning->size()) : 0) : planningCommands + 1;
    }

    using KeptPlans = std::unordered_map<QString, QString, connection_state::TextHash>;

    /// What runs the text through the plan that the server keeps for it under a name of the connection's, made the
    /// first time by `prepare` (told the name and the text with its markers numbered, and answering whether the server
    /// made it); empty for a text planned for its literals each time: one the server cannot plan without its values
    /// (a "? is null"), a command, or one past the most kept.
    KeptPlans::iterator keptPlan(KeptPlans& plans, int& made, const QString& prefix, const QString& text,
                                 std::size_t values,
                                 const std::function<bool(const QString& name, const QString& numbered)>& prepare) {
        constexpr std::size_t mostKept = 300;
        auto kept = plans.find(text);
        if (kept != plans.end() || plans.size() >= mostKept)
            return kept;
        QString runs;
        if (std::optional<dialect::NumberedMarkers> numbered = dialect::numberedMarkers(text);
            numbered && numbered->count == values) {
            if (!direct)
                direct = std::make_unique<odbc::DirectStatement>(database);
            const QString name = prefix + QString::number(++made);
            if (prepare(name, numbered->text)) {
                runs = "execute " + name;
                if (values > 0)
                    runs += '(' + QString("?, ").repeated(qsizetype(values)).chopped(2) + ')';
            }
        }
        return plans.emplace(text, std::move(runs)).first;
    }

    /// A plan that the server no longer has, or whose rows a change of the tables has changed, is made again next
    /// time; any other failure is the statement's, and its plan stays.
    static void forgetIfGone(KeptPlans& plans, KeptPlans::iterator kept, bool planned,
                             const odbc::PreparedStatement::Outcome& outcome) {
        if (outcome.error && planned && (outcome.error->state == "26000" || outcome.error->state == "0A000"))
            plans.erase(kept);
    }

    /// A transaction's first statement, in the request of its beginning. The driver writes the values into the
    /// request as literals, which then only fill the parameters of the statement's kept plan (keptPlan). The plan is
    /// made in a request of its own, outside the transaction, as the driver makes its own, and a failure to make it
    /// fails nothing.
    odbc::PreparedStatement::Outcome runFirst(const QString& text, const std::vector<Value>& values,
                                              const odbc::RecordReader* reader = nullptr) {
        if (!afterBeginning)
            afterBeginning = std::make_unique<odbc::DirectStatement>(database);
        const auto kept = keptPlan(firstPlans, firstPlansMade, "first_plan_", text, values.size(),
                                   [this](const QString& name, const QString& numbered) {
                                       return !direct->run("prepare " + name + " as " + numbered);
                                   });
        const bool planned = kept != firstPlans.end() && !kept->second.isEmpty();
        odbc::PreparedStatement::Outcome outcome =
            afterBeginning->runAfter(beginning(), beginningCommands(), planned ? kept->second : text, values, reader);
        forgetIfGone(firstPlans, kept, planned, outcome);
        return outcome;
    }

    DbError fail(DbError error, const QString& statement, std::source_location origin) {
        error.statement = statement;
        error.origin = origin;
        if (depth > 0) {
            // A reading moment's failure is a read's, as it would be outside one: nothing was to be written.
            if (!reading || depth > 1)
                error.transaction = afterFailure;
            if (!failure)
                failure = error;
        }
        return error;
    }

    void runDeferred() {
        for (const auto& work : std::exchange(deferred, {}))
            work();
    }

    QString name = QUuid::createUuid().toString();
    QSqlDatabase database = QSqlDatabase::addDatabase("QODBC", name);
    std::unordered_map<QString, std::unique_ptr<odbc::PreparedStatement>, connection_state::TextHash> prepared;
    /// The handle of the commands that are not prepared.
    std::unique_ptr<odbc::DirectStatement> direct;
    /// The handle of a statement that goes in one request after the transaction's beginning.
    std::unique_ptr<odbc::DirectStatement> afterBeginning;
    /// Whether the open transaction's beginning waits to go with its first statement or savepoint: a transaction
    /// that sends nothing costs no request.
    bool beginningWaits = false;
    /// Whether the open transaction is a reading moment (ReadingMoment).
    bool reading = false;
    /// The settings that a reading moment's reads are planned with for a scope (PlannedReads), if any.
    const std::vector<std::pair<QString, QString>>* scopePlanning = nullptr;
    /// Whether the open transaction is a posting inside a reading moment, which waits for its next read once the
    /// posting has ended.
    bool momentAfter = false;
    /// Whether the savepoint being begun is a tolerated read's inside a reading moment (`Connection::attempt`),
    /// which the moment goes on after, rather than a posting's.
    bool readInMoment = false;
    void resumeMoment() {
        if (!std::exchange(momentAfter, false))
            return;
        reading = beginningWaits = true;
        depth = 1;
    }
    /// What runs each statement that began a transaction and whose plan the server keeps, by its text; empty for
    /// those planned for their literals (runFirst).
    KeptPlans firstPlans;
    int firstPlansMade = 0;
    std::unordered_map<QString, QString, connection_state::TextHash> shapes;
    std::unordered_map<QString, QHash<QString, QString>, connection_state::TextHash> columnTypes;
    /// By the table and the columns, each name after a 0x1f.
    std::unordered_map<QString, std::shared_ptr<const PackedShape>, connection_state::TextHash> packedShapes;
    /// The shapes asked for last, each with a copy of its columns as given, which keeps their data from being reused:
    /// a posting asks by a constant list of columns, told by its data without joining the names again.
    struct AskedShape {
        QStringList columns;
        QString table;
        std::shared_ptr<const PackedShape> shape;
    };
    std::vector<AskedShape> askedShapes;
    /// Whether columnTypes holds every table's.
    bool learntColumnTypes = false;
    qint64 requests = 0;

    /// The open transaction and its savepoints.
    int depth = 0;
    AfterFailure afterFailure = AfterFailure::Continue;
    /// After a failed statement the driver reports a commit as done though the server rolls back.
    std::optional<DbError> failure;
    bool rollbackFailed = false;
    std::vector<std::function<void()>> deferred;
    /// Writes waiting to be sent together, while a GatheredWrites lives.
    struct Waiting {
        Located<Sql> statement;
        std::optional<Message> explanation;
        QString table;
        std::vector<Wording::Kept> wording;
    };
    std::unordered_map<QString, connection_state::TextFacts, connection_state::TextHash> textFacts;
    int gathering = 0;
    /// Of those scopes, the ones whose reads take what waits with them (GatheredWrites::Carried).
    int carrying = 0;
    std::vector<Waiting> waiting;
    /// Statements joined of waiting writes, with the texts of their parts and whether a statement of the caller's
    /// ended them: a posting gathers the same parts for every document, and joining them again cost more than
    /// comparing them.
    struct Joined {
        std::vector<QString> parts;
        bool carried = false;
        QString text;
    };
    std::vector<Joined> joined;
    std::size_t nextJoined = 0;
    /// The statement that sends the waiting writes, the last of them a statement of the caller's when `carried`.
    const QString& joinedText(const std::vector<Waiting>& parts, bool carried);
    /// The requests sent before the open transaction took its first shared counter.
    std::optional<qint64> counterTakenAfter;
    qint64 underCounters = 0;
    /// The requests sent before the open transaction began, and those of the last one that committed.
    qint64 requestsBeforeBegin = 0;
    qint64 lastTransactionRequests = 0;
    /// The limits in force, those of the outermost transaction or of the first savepoint that declared any, and
    /// where that transaction began.
    TransactionLimits limits;
    std::source_location limitsOrigin;
    /// How the open transaction has passed them, to be told when it ends.
    bool counterUndeclared = false;
    bool pastRequestsUnderCounters = false;

    /// Counts a request that is about to be sent, and holds it to the limits.
    void count() {
        ++requests;
        if (!counterTakenAfter || !limits.requestsUnderCounters ||
            requests - *counterTakenAfter <= *limits.requestsUnderCounters)
            return;
        pastRequestsUnderCounters = true;
        passLimits(QString("The transaction begun at %1 sends request %2 under the counters, past the %3 that it "
                           "declares.")
                       .arg(connection_state::placeOf(limitsOrigin))
                       .arg(requests - *counterTakenAfter)
                       .arg(*limits.requestsUnderCounters));
    }

    void passLimits(const QString& breach) const {
        if (const auto& tell = connection_state::failingPastLimits()) {
            tell(breach);
            throw std::logic_error(breach.toStdString());
        }
    }

    /// At the end of the transaction, either way: what passed the limits, in words, or an empty text.
    QString releaseCounters() {
        if (counterTakenAfter)
            underCounters = requests - *std::exchange(counterTakenAfter, std::nullopt);
        QString breach;
        if (counterUndeclared)
            breach = QString("The transaction begun at %1 took a shared counter without declaring its limit under "
                             "the counters, and then %2 requests.")
                         .arg(connection_state::placeOf(limitsOrigin))
                         .arg(underCounters);
        else if (pastRequestsUnderCounters)
            breach = QString("The transaction begun at %1 took %2 requests under the counters, past the %3 that it "
                             "declares.")
                         .arg(connection_state::placeOf(limitsOrigin))
                         .arg(underCounters)
                         .arg(*limits.requestsUnderCounters);
        limits = {};
        counterUndeclared = pastRequestsUnderCounters = false;
        return breach;
    }
};

} // namespace nivar
