#include "db/connection.h"

#include "db/connection_state.h"
#include "db/dialect.h"
#include "db/odbc.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <exception>
#include <stdexcept>

#include <unordered_map>
#include <utility>

namespace nivar {

using namespace connection_state;

namespace {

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

} // namespace

Connection::Connection(const DataSource& source) : Statements(*this, {}), state_(std::make_unique<State>()) {
    state_->database.setDatabaseName(odbc::connectionString(source));
    state_->database.setConnectOptions("SQL_ATTR_LOGIN_TIMEOUT=15");
    const bool opened = [&] {
        const auto turn = odbc::connectingTurn();
        return state_->database.open();
    }();
    if (!opened)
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
bool namesWaitingTable(TextFacts& facts, const QString& text, const Parts& waiting) {
    return std::ranges::any_of(waiting, [&](const auto& part) {
        for (const auto& [table, named] : facts.names) {
            if (table == part.table)
                return named;
        }
        return facts.names.emplace_back(part.table, text.contains(part.table)).second;
    });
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

/// What the gathering reads of the text, read once for each text.
template <typename Kept>
TextFacts& factsOf(Kept& facts, const QString& text) {
    constexpr std::size_t mostKept = 1000;
    if (facts.size() > mostKept)
        facts.clear();
    const auto [kept, added] = facts.try_emplace(text);
    if (added) {
        kept->second.gatherable = gatherableTable(text);
        kept->second.carries = carrierBody(text).has_value();
    }
    return kept->second;
}

} // namespace

int Connection::change(const Located<Sql>& statement, const std::optional<Message>& explanation, Count count) {
    State& state = *state_;
    if (state.gathering > 0 && count == Count::Unread) {
        TextFacts& facts = factsOf(state.textFacts, statement.text());
        if (const QString table = facts.gatherable; !table.isEmpty()) {
            if (namesWaitingTable(facts, statement.text(), state.waiting))
                sendGathered();
            state.waiting.push_back({statement, explanation, table, Wording::keep()});
            return 0;
        }
    }
    return execute(statement, explanation).changed;
}

const QString& Connection::State::joinedText(const std::vector<Waiting>& waiting, bool carried) {
    for (const Joined& each : joined) {
        if (each.carried == carried &&
            std::ranges::equal(each.parts, waiting, {}, {},
                               [](const Waiting& part) -> const QString& { return part.statement.text(); }))
            return each.text;
    }
    // Every write but the last is a part of the statement's WITH, which the server runs to its end though nothing
    // reads it; a carrier that begins with a WITH of its own continues the list.
    Joined made{.carried = carried};
    QString& text = made.text;
    qsizetype length = 0;
    for (const Waiting& part : waiting)
        length += part.statement.text().size() + 16;
    text.reserve(length);
    for (std::size_t place = 0; place < waiting.size(); ++place) {
        const QString& part = waiting[place].statement.text();
        made.parts.push_back(part);
        if (place + 1 < waiting.size()) {
            text += (place == 0 ? QStringLiteral("with w") : QStringLiteral(", w")) + QString::number(place) + " as (" +
                    part + ")";
        } else if (carried && QStringView(part).trimmed().startsWith(u"with", Qt::CaseInsensitive)) {
            text += u", ";
            text += *carrierBody(part);
        } else {
            text += ' ' + part;
        }
    }
    // The last few are kept: a posting's requests differ from one another, not from one document to the next.
    constexpr std::size_t kept = 8;
    if (joined.size() < kept) {
        joined.push_back(std::move(made));
        return joined.back().text;
    }
    Joined& replaced = joined[nextJoined++ % kept];
    replaced = std::move(made);
    return replaced.text;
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
    QString text = state_->joinedText(waiting, carrier != nullptr);
    std::vector<Value> values;
    for (const State::Waiting& part : waiting)
        values.insert(values.end(), part.statement.values().begin(), part.statement.values().end());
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

Connection::Result Connection::execute(const Located<Sql>& statement, const std::optional<Message>& explanation,
                                       const RecordReader* reader) {
    State& state = *state_;
    if (!state.waiting.empty()) {
        if (state.carrying > 0) {
            TextFacts& facts = factsOf(state.textFacts, statement.text());
            if (facts.carries && !namesWaitingTable(facts, statement.text(), state.waiting)) {
                Result result;
                sendGathered(&statement, explanation, &result);
                return result;
            }
        }
        sendGathered();
    }
    if (beforeStatement)
        beforeStatement();
    return sent(statement, explanation, sabotage && sabotage(statement.text()), reader);
}

Connection::Result Connection::sent(const Located<Sql>& statement, const std::optional<Message>& explanation,
                                    bool sabotaged, const RecordReader* reader) {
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
        outcome = state.runFirst(text, values, reader);
    } else {
        outcome = state.preparedStatement(text).run(values, reader);
    }
    Result result;
    std::optional<DbError> error;
    if (outcome.error)
        error = state_->fail(std::move(*outcome.error), statement.text(), statement.origin);
    else if (outcome.isSelect)
        result.rows = std::move(outcome.rows), result.changed = int(result.rows.size()),
        result.recordsRead = outcome.recordsRead;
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
        // In a reading moment the work is a read, whose savepoint the moment goes on after, whether it fails or not.
        state_->readInMoment = state_->reading && state_->depth == 1;
        if (state_->depth > 0)
            savepoint.emplace(*this);
        state_->readInMoment = false;
        work();
        if (savepoint)
            savepoint->commit();
        return std::nullopt;
    } catch (DbError& error) {
        if (state_->depth > 0)
            error.transaction.reset();
        return error;
    }
}

bool Connection::inTransaction() const {
    const State& state = *state_;
    return state.depth > 0 && !(state.reading && state.depth == 1 && state.beginningWaits);
}

void Connection::endMoment() {
    State& state = *state_;
    if (!state.reading || state.depth != 1 || state.beginningWaits)
        return;
    // A moment writes nothing: its end is the same either way, and a failed read inside it ends with it.
    state.sendUnprepared("rollback", std::source_location::current(), true);
    state.failure.reset();
    state.beginningWaits = true;
    state.runDeferred();
}

ReadingMoment::ReadingMoment(Connection& connection, std::source_location origin) : connection_(connection) {
    if (connection_.state_->depth > 0)
        return;
    connection_.begin(AfterFailure::Continue, {}, origin);
    connection_.state_->reading = own_ = true;
}

ReadingMoment::~ReadingMoment() {
    if (!own_)
        return;
    connection_.rollBack();
    connection_.state_->reading = false;
    connection_.state_->runDeferred();
}

PlannedReads::PlannedReads(Connection& connection, const std::vector<std::pair<QString, QString>>& settings,
                           std::source_location origin)
    : connection_(connection), settings_(settings) {
    Connection::State& state = *connection_.state_;
    if (state.depth == 0)
        moment_.emplace(connection_, origin);
    if (!state.reading || state.depth != 1 || state.scopePlanning)
        return;
    // A moment that has begun takes the settings now; one that waits takes them with its beginning.
    if (!state.beginningWaits && !state.sendUnprepared(Connection::State::planning(settings_), origin))
        throw *state.failure;
    state.scopePlanning = &settings_;
    planned_ = true;
}

PlannedReads::~PlannedReads() {
    Connection::State& state = *connection_.state_;
    if (!planned_)
        return;
    state.scopePlanning = nullptr;
    // The moment goes on with the server's own settings; one that has ended, or waits, has them already.
    if (!moment_ && state.reading && state.depth == 1 && !state.beginningWaits)
        state.sendUnprepared(Connection::State::ownPlanning(settings_));
}

PlannedInMemory::PlannedInMemory(Connection& connection, std::source_location origin)
    : PlannedReads(connection, dialect::transactionPlanning(), origin) {}

PlannedForWorkers::PlannedForWorkers(Connection& connection, std::source_location origin)
    : PlannedReads(connection, dialect::workersPlanning(), origin) {}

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
    state_->askedShapes.clear();
    state_->learntColumnTypes = false;
    if (learnt)
        learnColumnTypes();
}

void Connection::begin(AfterFailure afterFailure, const TransactionLimits& limits, std::source_location origin) {
    State& state = *state_;
    sendGathered();
    if (state.reading && state.depth == 1 && !std::exchange(state.readInMoment, false)) {
        // A posting inside a report is one of its own, and the report's next read takes a moment that sees it.
        endMoment();
        state.reading = false;
        state.momentAfter = true;
        state.depth = 0;
    }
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
    if (--state.depth == 0)
        state.resumeMoment();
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
        state.resumeMoment();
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
