#include "db/connection.h"

#include "db/dialect.h"
#include "db/odbc.h"
#include "db/packed_rows.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <exception>
#include <stdexcept>

#include <unordered_map>
#include <utility>

namespace nivar {
namespace {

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

/// The table that a write changes, when it is one that can wait among gathered writes: an insert, update or delete
/// that answers no rows. Read by hand: a pattern cost more than the rest of the wait.
QString gatherableTable(const QString& text) {
    QStringView rest = QStringView(text).trimmed();
    const auto take = [&rest](QStringView word) {
        if (!rest.startsWith(word, Qt::CaseInsensitive) || rest.size() == word.size() || !rest[word.size()].isSpace())
            return false;
        rest = rest.sliced(word.size()).trimmed();
        return true;
    };
    if (!(take(u"insert") ? take(u"into") : take(u"update") || (take(u"delete") && take(u"from"))))
        return {};
    qsizetype end = 0;
    while (end < rest.size() && (rest[end].isLetterOrNumber() || rest[end] == u'_'))
        ++end;
    if (end == 0 || text.contains(u"returning"))
        return {};
    return rest.first(end).toString().toLower();
}

/// Told of a transaction past its limits before it fails, in the tests' programs.
std::function<void(const QString&)>& failingPastLimits() {
    static std::function<void(const QString&)> tell;
    return tell;
}

QString placeOf(std::source_location origin) {
    return QString("%1:%2").arg(QString::fromUtf8(origin.file_name())).arg(origin.line());
}

} // namespace

struct Connection::State {
    ~State() {
        prepared.clear();
        direct.reset();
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

    /// The transaction's beginning, with its planning, which lasts as long as the transaction: a report outside one
    /// is planned for its values.
    static const QString& beginning() {
        static const QString text = [] {
            QString commands = "begin";
            for (const auto& [name, value] : dialect::transactionPlanning())
                commands += "; set local " + name + " = " + value;
            return commands;
        }();
        return text;
    }

    /// A transaction's first statement, in the request of its beginning. The server keeps its plan under a name of
    /// the connection's, as it keeps those of the statements prepared through the driver, and the driver writes the
    /// values into the request as literals, which then only fill the plan's parameters. The plan is made in a
    /// request of its own, outside the transaction, the first time the statement begins one, as the driver makes its
    /// own: a statement that the server cannot plan without its values (a "? is null"), or one past the most kept, is
    /// planned for its literals each time, and a failure to make the plan fails nothing.
    odbc::PreparedStatement::Outcome runFirst(const QString& text, const std::vector<Value>& values) {
        constexpr std::size_t mostFirstPlans = 300;
        static const int beginningCommands = int(dialect::transactionPlanning().size()) + 1;
        if (!afterBeginning)
            afterBeginning = std::make_unique<odbc::DirectStatement>(database);
        auto kept = firstPlans.find(text);
        if (kept == firstPlans.end() && firstPlans.size() < mostFirstPlans) {
            QString runs;
            if (std::optional<dialect::NumberedMarkers> numbered = dialect::numberedMarkers(text);
                numbered && numbered->count == values.size()) {
                if (!direct)
                    direct = std::make_unique<odbc::DirectStatement>(database);
                const QString name = "first_plan_" + QString::number(++firstPlansMade);
                if (!direct->run("prepare " + name + " as " + numbered->text)) {
                    runs = "execute " + name;
                    if (!values.empty())
                        runs += '(' + QString("?, ").repeated(qsizetype(values.size())).chopped(2) + ')';
                }
            }
            kept = firstPlans.emplace(text, std::move(runs)).first;
        }
        const bool planned = kept != firstPlans.end() && !kept->second.isEmpty();
        odbc::PreparedStatement::Outcome outcome =
            afterBeginning->runAfter(beginning(), beginningCommands, planned ? kept->second : text, values);
        // A plan that the server no longer has, or whose rows a change of the tables has changed, is made again next
        // time; any other failure is the statement's, and its plan stays.
        if (outcome.error && planned && (outcome.error->state == "26000" || outcome.error->state == "0A000"))
            firstPlans.erase(kept);
        return outcome;
    }

    DbError fail(DbError error, const QString& statement, std::source_location origin) {
        error.statement = statement;
        error.origin = origin;
        if (depth > 0) {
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
    std::unordered_map<QString, std::unique_ptr<odbc::PreparedStatement>, TextHash> prepared;
    /// The handle of the commands that are not prepared.
    std::unique_ptr<odbc::DirectStatement> direct;
    /// The handle of a statement that goes in one request after the transaction's beginning.
    std::unique_ptr<odbc::DirectStatement> afterBeginning;
    /// Whether the open transaction's beginning waits to go with its first statement or savepoint: a transaction
    /// that sends nothing costs no request.
    bool beginningWaits = false;
    /// What runs each statement that began a transaction and whose plan the server keeps, by its text; empty for
    /// those planned for their literals (runFirst).
    std::unordered_map<QString, QString, TextHash> firstPlans;
    int firstPlansMade = 0;
    std::unordered_map<QString, QString, TextHash> shapes;
    std::unordered_map<QString, QHash<QString, QString>, TextHash> columnTypes;
    /// By the table and the columns, each name after a 0x1f.
    std::unordered_map<QString, std::shared_ptr<const PackedShape>, TextHash> packedShapes;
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
    int gathering = 0;
    /// Of those scopes, the ones whose reads take what waits with them (GatheredWrites::Carried).
    int carrying = 0;
    std::vector<Waiting> waiting;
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
                       .arg(placeOf(limitsOrigin))
                       .arg(requests - *counterTakenAfter)
                       .arg(*limits.requestsUnderCounters));
    }

    void passLimits(const QString& breach) const {
        if (const auto& tell = failingPastLimits()) {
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
                         .arg(placeOf(limitsOrigin))
                         .arg(underCounters);
        else if (pastRequestsUnderCounters)
            breach = QString("The transaction begun at %1 took %2 requests under the counters, past the %3 that it "
                             "declares.")
                         .arg(placeOf(limitsOrigin))
                         .arg(underCounters)
                         .arg(*limits.requestsUnderCounters);
        limits = {};
        counterUndeclared = pastRequestsUnderCounters = false;
        return breach;
    }
};

Connection::Connection(const DataSource& source) : Statements(*this, {}), state_(std::make_unique<State>()) {
    state_->database.setDatabaseName(odbc::connectionString(source));
    state_->database.setConnectOptions("SQL_ATTR_LOGIN_TIMEOUT=15");
    if (!state_->database.open())
        throw odbc::connectionRefusal(source, state_->database.lastError());
}

Connection::~Connection() = default;

namespace {

/// The part of gathered writes that the server's message names: by its table, or by a constraint named after it, as
/// "fapagodocu_pkey"; none when it names none.
template <typename Parts>
std::optional<std::size_t> partNamedBy(const QString& description, const Parts& parts) {
    for (std::size_t place = 0; place < parts.size(); ++place) {
        if (parts[place].table.isEmpty())
            continue;
        const QString quoted = u'"' + parts[place].table;
        for (qsizetype at = description.indexOf(quoted); at >= 0; at = description.indexOf(quoted, at + 1)) {
            const qsizetype after = at + quoted.size();
            if (after < description.size() && (description[after] == u'"' || description[after] == u'_'))
                return place;
        }
    }
    return std::nullopt;
}

/// Whether the statement names a table that a waiting write changes.
template <typename Parts>
bool namesWaitingTable(const QString& text, const Parts& waiting) {
    return std::ranges::any_of(waiting, [&](const auto& part) { return text.contains(part.table); });
}

/// Whether the statement can end a statement whose WITH holds the waiting writes: one query or write, that names
/// none of their tables. What follows "with" when it begins so.
std::optional<QStringView> carrierBody(const QString& text) {
    QStringView body = QStringView(text).trimmed();
    const auto startsWithWord = [&body](QStringView word) {
        return body.startsWith(word, Qt::CaseInsensitive) && body.size() > word.size() && body[word.size()].isSpace();
    };
    if (text.contains(u';'))
        return std::nullopt;
    if (startsWithWord(u"with")) {
        QStringView rest = body.sliced(4).trimmed();
        if (rest.startsWith(u"recursive", Qt::CaseInsensitive))
            return std::nullopt;
        return rest;
    }
    if (startsWithWord(u"select") || startsWithWord(u"insert") || startsWithWord(u"update") ||
        startsWithWord(u"delete"))
        return body;
    return std::nullopt;
}

} // namespace

int Connection::change(const Located<Sql>& statement, const std::optional<Message>& explanation, Count count) {
    State& state = *state_;
    if (state.gathering > 0 && count == Count::Unread) {
        if (const QString table = gatherableTable(statement.text()); !table.isEmpty()) {
            if (namesWaitingTable(statement.text(), state.waiting))
                sendGathered();
            state.waiting.push_back({statement, explanation, table, Wording::keep()});
            return 0;
        }
    }
    return execute(statement, explanation).changed;
}

void Connection::sendGathered(const Located<Sql>* carrier, const std::optional<Message>& carrierExplanation,
                              Result* carried) {
    std::vector<State::Waiting> waiting = std::exchange(state_->waiting, {});
    if (waiting.empty())
        return;
    if (carrier) {
        // The statement ends the request: a part of its own, named by the table it names first.
        waiting.push_back({*carrier, carrierExplanation, gatherableTable(carrier->text()), {}});
    }
    if (waiting.size() == 1) {
        try {
            execute(waiting.front().statement, waiting.front().explanation);
        } catch (DbError& error) {
            Wording::word(error, waiting.front().wording);
            throw;
        }
        return;
    }
    // Every write but the last is a part of the statement's WITH, which the server runs to its end though nothing
    // reads it; a carrier that begins with a WITH of its own continues the list.
    QString text;
    std::vector<Value> values;
    qsizetype length = 0;
    for (const State::Waiting& part : waiting)
        length += part.statement.text().size() + 16;
    text.reserve(length);
    for (std::size_t place = 0; place < waiting.size(); ++place) {
        const Sql& part = waiting[place].statement;
        if (place + 1 < waiting.size()) {
            text += (place == 0 ? QStringLiteral("with w") : QStringLiteral(", w")) + QString::number(place) + " as (" +
                    part.text() + ")";
        } else if (carrier && QStringView(part.text()).trimmed().startsWith(u"with", Qt::CaseInsensitive)) {
            text += u", ";
            text += *carrierBody(part.text());
        } else {
            text += ' ' + part.text();
        }
        values.insert(values.end(), part.values().begin(), part.values().end());
    }
    // A fault injected into a part fails the request, as the part's own failure would.
    std::optional<std::size_t> sabotaged;
    for (std::size_t place = 0; sabotage && !sabotaged && place < waiting.size(); ++place) {
        if (sabotage(waiting[place].statement.text()))
            sabotaged = place;
    }
    if (beforeStatement)
        beforeStatement();
    const Located<Sql>& origin = carrier ? *carrier : waiting.front().statement;
    try {
        Result result = sent({Sql::withMarkers(std::move(text), std::move(values)), origin.origin},
                             carrier ? carrierExplanation : waiting.front().explanation, sabotaged.has_value());
        if (carried)
            *carried = std::move(result);
    } catch (DbError& error) {
        // A failure that names no waiting write is the carrier's, which the frames around it word; else the first's.
        const std::optional<std::size_t> named = sabotaged ? sabotaged : partNamedBy(error.description, waiting);
        const std::size_t place = named.value_or(carrier ? waiting.size() - 1 : 0);
        const State::Waiting& failed = waiting[place];
        error.explanation = failed.explanation;
        if (!carrier || place + 1 < waiting.size())
            Wording::word(error, failed.wording);
        throw;
    }
}

Connection::Result Connection::execute(const Located<Sql>& statement, const std::optional<Message>& explanation) {
    State& state = *state_;
    if (!state.waiting.empty()) {
        if (state.carrying > 0 && carrierBody(statement.text()) &&
            !namesWaitingTable(statement.text(), state.waiting)) {
            Result result;
            sendGathered(&statement, explanation, &result);
            return result;
        }
        sendGathered();
    }
    if (beforeStatement)
        beforeStatement();
    return sent(statement, explanation, sabotage && sabotage(statement.text()));
}

Connection::Result Connection::sent(const Located<Sql>& statement, const std::optional<Message>& explanation,
                                    bool sabotaged) {
    State& state = *state_;
    state.count();
    // A statement made to fail is replaced by one that fails in the server.
    static const QString failing = "select 1 / 0";
    static const std::vector<Value> none;
    const QString& text = sabotaged ? failing : statement.text();
    const std::vector<Value>& values = sabotaged ? none : statement.values();
    odbc::PreparedStatement::Outcome outcome;
    if (std::exchange(state.beginningWaits, false)) {
        // The transaction begins in the request of its first statement.
        outcome = state.runFirst(text, values);
    } else {
        outcome = state.preparedStatement(text).run(values);
    }
    Result result;
    std::optional<DbError> error;
    if (outcome.error)
        error = state_->fail(std::move(*outcome.error), statement.text(), statement.origin);
    else if (outcome.isSelect)
        result.rows = std::move(outcome.rows), result.changed = int(result.rows.size());
    else
        result.changed = outcome.changed;

    if (afterStatement)
        afterStatement(statement);
    if (error) {
        error->explanation = explanation;
        throw *error;
    }
    return result;
}

QString& Connection::shapeText(const QString& shape) {
    return state_->shapes[shape];
}

std::optional<DbError> Connection::attempt(const std::function<void()>& work) {
    // What waits is not the work's own, whose failure alone may be tolerated.
    sendGathered();
    try {
        std::optional<Transaction> savepoint;
        if (inTransaction())
            savepoint.emplace(*this);
        work();
        if (savepoint)
            savepoint->commit();
        return std::nullopt;
    } catch (DbError& error) {
        if (inTransaction())
            error.transaction.reset();
        return error;
    }
}

bool Connection::inTransaction() const {
    return state_->depth > 0;
}

void Connection::outsideTransaction(std::function<void()> work) {
    if (inTransaction())
        state_->deferred.push_back(std::move(work));
    else
        work();
}

bool Connection::lastRollbackFailed() const {
    return state_->rollbackFailed;
}

bool Connection::isAlive() {
    return QSqlQuery(state_->database).exec("select 1");
}

qint64 Connection::requests() const {
    return state_->requests;
}

void Connection::takingCounter() {
    State& state = *state_;
    if (!inTransaction() || state.counterTakenAfter)
        return;
    state.counterTakenAfter = state.requests;
    if (state.limits.requestsUnderCounters)
        return;
    state.counterUndeclared = true;
    state.passLimits(QString("The transaction begun at %1 takes a shared counter without declaring its limit under "
                             "the counters.")
                         .arg(placeOf(state.limitsOrigin)));
}

bool Connection::holdsCounter() const {
    return state_->counterTakenAfter.has_value();
}

void Connection::requireNoCounterHeld(const char* what) const {
    if (holdsCounter())
        throw std::logic_error(std::string(what) + " is locked after a shared counter: lock it before the counters.");
}

qint64 Connection::requestsUnderCounters() const {
    return state_->underCounters;
}

qint64 Connection::requestsOfLastTransaction() const {
    return state_->lastTransactionRequests;
}

void Connection::declareLimits(const TransactionLimits& limits, std::source_location origin) {
    State& state = *state_;
    if (inTransaction() && !state.limits.requestsUnderCounters) {
        state.limits = limits;
        state.limitsOrigin = origin;
    }
}

std::function<void(const QString&)> Connection::failPastLimits(std::function<void(const QString&)> tell) {
    return std::exchange(failingPastLimits(), std::move(tell));
}

void Connection::tellPastLimits(const QString& breach) noexcept {
    // Where breaches fail, each was told as it failed.
    if (breach.isEmpty() || failingPastLimits())
        return;
    try {
        if (pastLimits)
            pastLimits(breach);
        else
            qWarning("%s", qPrintable(breach));
    } catch (...) {
        // The log is not the posting's: it has ended either way.
    }
}

void Connection::forgetPreparedStatements() {
    state_->prepared.clear();
    state_->firstPlans.clear();
    state_->shapes.clear();
    const bool learnt = state_->learntColumnTypes;
    state_->columnTypes.clear();
    state_->packedShapes.clear();
    state_->learntColumnTypes = false;
    if (learnt)
        learnColumnTypes();
}

void Connection::learnColumnTypes() {
    std::unordered_map<QString, QHash<QString, QString>, TextHash> learnt;
    for (const Row& row : query(dialect::everyColumnType())) {
        QHash<QString, QString>& types = learnt[row.text("name").toLower()];
        for (const QString& column : row.text("columns").split(QChar(0x1e), Qt::SkipEmptyParts))
            types.insert(column.section(QChar(0x1f), 0, 0).toLower(), column.section(QChar(0x1f), 1));
    }
    state_->columnTypes = std::move(learnt);
    state_->learntColumnTypes = true;
    state_->packedShapes.clear();
}

std::shared_ptr<const Connection::PackedShape> Connection::packedShape(const QString& table,
                                                                       const QStringList& columns) {
    QString key = table;
    for (const QString& column : columns)
        key += QChar(0x1f) + column;
    if (const auto known = state_->packedShapes.find(key); known != state_->packedShapes.end())
        return known->second;
    const QHash<QString, QString>& types = columnTypes(table);
    auto shape = std::make_shared<PackedShape>();
    for (const QString& column : columns) {
        const std::optional<Value::Type> kind = packed::kindOf(types.value(column.toLower()));
        if (!kind) {
            shape.reset();
            break;
        }
        shape->kinds.push_back(*kind);
    }
    if (columns.isEmpty())
        shape.reset();
    if (shape) {
        shape->columns = std::make_shared<const Columns>(columns);
        shape->selectList = packed::selectList(columns);
    }
    return state_->packedShapes[key] = shape;
}

void Connection::unpack(const Located<Sql>& statement, const std::optional<Message>& explanation,
                        const std::function<void(const Row&)>& each) {
    const Table records = execute(statement, explanation).rows;
    try {
        for (const Row& record : records)
            each(record);
    } catch (const DbError& unreadable) {
        DbError error = state_->fail(unreadable, statement.text(), statement.origin);
        error.explanation = explanation;
        throw error;
    }
}

Table Connection::queryPacked(const Located<Sql>& statement, const std::optional<Message>& explanation,
                              const PackedShape& shape) {
    Table rows(shape.columns);
    unpack(statement, explanation,
           [&](const Row& record) { rows.add(packed::unpacked(record.at(0).text(), shape.kinds)); });
    return rows;
}

std::vector<Table> Connection::queryPackedParts(const Located<Sql>& statement,
                                                const std::optional<Message>& explanation,
                                                const std::vector<const PackedShape*>& shapes) {
    std::vector<Table> tables;
    for (const PackedShape* shape : shapes)
        tables.emplace_back(shape->columns);
    unpack(statement, explanation, [&](const Row& record) {
        const auto part = std::size_t(record.at(0).integer());
        tables.at(part).add(packed::unpacked(record.at(1).text(), shapes.at(part)->kinds));
    });
    return tables;
}

const QHash<QString, QString>& Connection::columnTypes(const QString& table) {
    auto known = state_->columnTypes.find(table);
    // A table that the statement names as the schema does, without its schema.
    if (known == state_->columnTypes.end() && !table.contains(u'.') && !table.contains(u'"'))
        known = state_->columnTypes.find(table.toLower());
    if (known != state_->columnTypes.end())
        return known->second;
    QHash<QString, QString> types;
    for (const Row& row : query(dialect::columnTypesOf(table)))
        types.insert(row.text("name").toLower(), row.text("type"));
    return state_->columnTypes[table] = std::move(types);
}

void Connection::begin(AfterFailure afterFailure, const TransactionLimits& limits, std::source_location origin) {
    State& state = *state_;
    sendGathered();
    if (state.depth == 0 || (!state.limits.requestsUnderCounters && limits.requestsUnderCounters)) {
        state.limits = limits;
        state.limitsOrigin = origin;
    }
    if (state.depth == 0) {
        // The transaction is the server's own block, begun in the request of its first statement or savepoint.
        state.requestsBeforeBegin = state.requests;
        state.beginningWaits = true;
        state.afterFailure = afterFailure;
        state.underCounters = 0;
    } else if (state.failure || !state.sendUnprepared("savepoint nested")) {
        throw *state.failure;
    }
    ++state.depth;
}

void Connection::commit(std::source_location origin) {
    State& state = *state_;
    // What waits belongs to the work being committed.
    sendGathered();
    if (state.failure || (state.depth > 1 && !state.sendUnprepared("release savepoint nested")))
        throw *state.failure;
    if (state.depth == 1) {
        // A transaction that sent nothing has nothing to commit.
        std::optional<DbError> failed =
            std::exchange(state.beginningWaits, false) ? std::nullopt : state.sentUnprepared("commit", origin);
        tellPastLimits(state.releaseCounters());
        if (failed)
            throw *failed;
        state.lastTransactionRequests = state.requests - state.requestsBeforeBegin;
    }
    --state.depth;
}

void Connection::rollBack() noexcept {
    State& state = *state_;
    // Writes that wait were made since the transaction or savepoint began, which sent those before it.
    state.waiting.clear();
    if (--state.depth == 0) {
        state.rollbackFailed = !std::exchange(state.beginningWaits, false) &&
                               state.sentUnprepared("rollback", std::source_location::current(), true).has_value();
        tellPastLimits(state.releaseCounters());
        state.failure.reset();
    } else if (state.sendUnprepared("rollback to savepoint nested", std::source_location::current(), true) &&
               state.sendUnprepared("release savepoint nested", std::source_location::current(), true)) {
        state.failure.reset();
    }
}

GatheredWrites::GatheredWrites(Connection& connection, Carried carried)
    : connection_(connection), unwinding_(std::uncaught_exceptions()), carried_(carried) {
    ++connection_.state_->gathering;
    if (carried_ == Carried::ByTheNextRead)
        ++connection_.state_->carrying;
}

GatheredWrites::~GatheredWrites() noexcept(false) {
    Connection::State& state = *connection_.state_;
    if (carried_ == Carried::ByTheNextRead)
        --state.carrying;
    if (--state.gathering > 0)
        return;
    if (std::uncaught_exceptions() > unwinding_)
        state.waiting.clear();
    else
        connection_.sendGathered();
}

void GatheredWrites::send() {
    if (connection_.state_->gathering == 1)
        connection_.sendGathered();
}

Transaction::Transaction(Connection& connection, AfterFailure afterFailure, std::source_location origin)
    : Transaction(connection, Limits(), afterFailure, origin) {}

Transaction::Transaction(Connection& connection, Limits limits, AfterFailure afterFailure, std::source_location origin)
    : connection_(connection) {
    connection_.begin(afterFailure, limits, origin);
}

Transaction::~Transaction() {
    if (open_)
        connection_.rollBack();
    if (open_ && !connection_.inTransaction())
        connection_.state_->runDeferred();
}

void Transaction::commit(std::source_location origin) {
    connection_.commit(origin);
    open_ = false;
    if (!connection_.inTransaction())
        connection_.state_->runDeferred();
}

} // namespace nivar
