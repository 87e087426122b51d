#pragma once

#include "db/statements.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

namespace nivar {

/// An ODBC data source and how to enter it.
struct DataSource {
    /// The data source's name.
    QString dsn;
    /// Its user.
    QString userdsn;
    /// That user's password.
    QString clavedsn;
    /// When set, replaces the database that the data source names.
    QString database;
};

/// What a posting declares of itself (`Transaction transaction(session.db, {.requestsUnderCounters = 8})`), and the
/// connection holds it to until the outermost transaction ends.
struct TransactionLimits {
    /// The most requests from the one that takes its first shared counter to its commit, both counted
    /// (Connection::requestsUnderCounters): the figure that it needs, measured, so that a step that drifts under the
    /// counters shows. A transaction that takes a counter without declaring it passes its limits.
    std::optional<int> requestsUnderCounters;
};

/// One connection to the database. Outside a Transaction each statement commits by itself.
class Connection : public Statements {
public:
    /// Throws a Refusal that tells the user why there is no connection.
    explicit Connection(const DataSource& source);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// Runs work whose failure is tolerated, and answers that failure. An open transaction survives it and loses
    /// only what the work wrote; a reading moment of its own goes on after it, as after any read. Nothing is
    /// reported: see also tolerate() in core/errors.h.
    std::optional<DbError> attempt(const std::function<void()>& work);

    /// Whether a transaction holds the server: not a reading moment that waits for its first statement, as it does
    /// again once a question or a device has ended it (endMoment).
    bool inTransaction() const;
    /// Where the open transaction is a reading moment and nothing else, ends it at the server, so that the user may be
    /// asked and a device used: what it read stays read, what waits for its end runs, and the moment's next statement
    /// takes a new moment. A report that asks between its reads thus has its moment after the last question.
    void endMoment();
    /// Runs the work now or, inside a transaction, once that has ended either way.
    void outsideTransaction(std::function<void()> work);
    bool lastRollbackFailed() const;
    /// Asks the server.
    bool isAlive();
    /// How many requests have gone to the server.
    qint64 requests() const;

    /// Records that the transaction takes a counter that other workstations share: from then to its end, every
    /// posting that needs the same number waits for this one. The request that takes it follows.
    void takingCounter();
    /// Whether the open transaction has taken such a counter.
    bool holdsCounter() const;
    /// Throws a logic_error when the open transaction holds a counter. A lock that could wait on another
    /// workstation (a register's period, a product) is taken before the counters, never after them.
    void requireNoCounterHeld(const char* what) const;
    /// For the last transaction, the requests from the one that took its first counter to its commit or rollback,
    /// both counted; 0 when it took none.
    qint64 requestsUnderCounters() const;
    /// For the last transaction that committed, its round trips from its begin to its commit, both counted.
    qint64 requestsOfLastTransaction() const;
    /// Declares the limits of the open transaction, for a step that takes a counter inside a transaction that a caller
    /// of its own opens (a maintenance form's save, whose hook numbers the record): they hold where the transaction
    /// declares none, until it ends.
    void declareLimits(const TransactionLimits& limits, std::source_location origin = std::source_location::current());
    /// Given each transaction that passed the limits it declared (Transaction::Limits), in words, once it has ended:
    /// the work went on. The session logs it; without one it is a warning.
    std::function<void(const QString&)> pastLimits;
    /// Makes every transaction of the program that passes its limits fail, with a logic_error at the request past
    /// them, after `tell` is told why, whatever `pastLimits` says: the tests' programs, so that every test that
    /// reaches a posting holds it to its limits. An empty `tell` lets them pass again, given to `pastLimits`.
    /// Answers the previous `tell`.
    static std::function<void(const QString&)> failPastLimits(std::function<void(const QString&)> tell);
    /// To be called after a table's columns have changed.
    void forgetPreparedStatements();
    /// The types of a table's columns, as a cast names them, by the columns' names in lower case: learnt with those
    /// of every table, or else asked of the server once. Empty when there is no such table.
    const QHash<QString, QString>& columnTypes(const QString& table);
    /// Learns the column types of every table of the schema, in one request: when a company is opened and after a
    /// table's columns have changed, so that no posting waits for them.
    void learnColumnTypes();
    /// How the packed rows of those columns of a table are read (`packed`, db/packed_rows.h): each column's kind and
    /// the rows' shape, made once for each table and list until the column types are learnt again. Null when a
    /// column is of a type that a record's text does not carry here, or the table has no such column.
    struct PackedShape {
        std::vector<Value::Type> kinds;
        std::shared_ptr<const Columns> columns;
        /// `packed::selectList` of the columns.
        QString selectList;
    };
    std::shared_ptr<const PackedShape> packedShape(const QString& table, const QStringList& columns);
    /// The rows of a select of one packed column, unpacked by the shape: a value that cannot be read fails the
    /// statement, as a cell of its own would.
    Table queryPacked(const Located<Sql>& statement, const std::optional<Message>& explanation,
                      const PackedShape& shape);
    /// The same where each packed column ends with a field of one character that tags its row, such as the part of
    /// the statement that brought it: the tags of the rows are gathered in `tags`, and each row is read without it.
    Table queryPacked(const Located<Sql>& statement, const std::optional<Message>& explanation,
                      const PackedShape& shape, std::set<char>& tags);
    /// The same for a select of a part's number and a packed column: each part's rows, unpacked by its shape.
    std::vector<Table> queryPackedParts(const Located<Sql>& statement, const std::optional<Message>& explanation,
                                        const std::vector<const PackedShape*>& shapes);

    /// Called before each statement, which it can stop by throwing.
    std::function<void()> beforeStatement;
    /// Called with each statement that was sent, whether it failed or not. Only its text may be logged or shown.
    std::function<void(const Sql&)> afterStatement;
    /// Fault injection: a statement for which this answers true is made to fail in the server.
    std::function<bool(const QString&)> sabotage;

private:
    friend class Statements;
    friend class Transaction;
    friend class ReadingMoment;
    friend class PlannedReads;
    friend class GatheredWrites;

    struct Result {
        Table rows;
        int changed = 0;
        /// Whether the records of a select went to the reader, rather than into `rows`.
        bool recordsRead = false;
    };
    /// Takes each record of a select of one text cell as the server's UTF-8, where the driver hands it over so.
    using RecordReader = std::function<void(std::string_view record)>;
    Result execute(const Located<Sql>& statement, const std::optional<Message>& explanation,
                   const RecordReader* reader = nullptr);
    /// Runs the select and gives each of its records to `each`, which unpacks it: a value that cannot be read fails
    /// the statement.
    void unpack(const Located<Sql>& statement, const std::optional<Message>& explanation,
                const std::function<void(const Row&)>& each);
    /// Gives each of the statement's records to `each`: a value that cannot be read fails the statement.
    void unpackEach(const Located<Sql>& statement, const std::optional<Message>& explanation, const Table& records,
                    const std::function<void(const Row&)>& each);
    /// Whether the caller reads the count of rows that a write changed: one that does not may wait among gathered
    /// writes.
    enum class Count { Read, Unread };
    /// The rows changed; 0 for a write that waits among gathered writes.
    int change(const Located<Sql>& statement, const std::optional<Message>& explanation, Count count);
    /// Sends what waits. With a carrier, what waits goes in its WITH and the carrier's result is `carried`.
    void sendGathered(const Located<Sql>* carrier = nullptr, const std::optional<Message>& carrierExplanation = {},
                      Result* carried = nullptr);
    /// Sends the statement, or a failing one in its place, without first sending what waits.
    Result sent(const Located<Sql>& statement, const std::optional<Message>& explanation, bool sabotaged,
                const RecordReader* reader = nullptr);
    /// The text of a statement of that shape, built once and kept as long as its prepared statement; empty the first
    /// time, for the caller to fill in.
    QString& shapeText(const QString& shape);
    void begin(AfterFailure afterFailure, const TransactionLimits& limits, std::source_location origin);
    void commit(std::source_location origin);
    void rollBack() noexcept;
    void tellPastLimits(const QString& breach) noexcept;

    std::shared_ptr<const PackedShape> shapeOf(const QString& table, const QStringList& columns);
    /// `queryPacked`, with the rows' tags gathered where `tags` is given.
    Table readPacked(const Located<Sql>& statement, const std::optional<Message>& explanation, const PackedShape& shape,
                     std::set<char>* tags);
    /// One reading of it; a record cut short where the statement is `bounded` (`packed::boundedRecord`) is thrown as
    /// such, before it fails the moment.
    Table readPackedOnce(const Located<Sql>& statement, const std::optional<Message>& explanation,
                         const PackedShape& shape, std::set<char>* tags, bool bounded);

    struct State;
    std::unique_ptr<State> state_;
};

/// Writes sent together, to spare requests. While one lives, each insert, update or delete whose count of rows is not
/// read (`Statements::insert`, `insertAll` and `write`, not `run`) waits, and the outermost scope sends those waiting
/// as one statement of the server, one request for them all. The server runs each as a part of that statement, in an
/// order of its own and seeing none of the others' changes: so a write that names a table that a waiting write
/// changes first sends those waiting, as a query, a savepoint and a commit do. Names and "returning" are found as the
/// program writes them, in lower case. Gather only writes of rows that the transaction has locked already or adds.
/// Each waiting write keeps the wording that stood where it was made (its message, and the frames of `Wording`), and
/// a failure of the request is worded as the part that failed would have been: the part that the server's message
/// names by its table, or by a constraint named after it, and the first part when it names none. The outermost scope
/// sends what still waits when it ends, unless it ends on the way up from a failure, which drops it; a rollback drops
/// what waits too.
///
/// A scope that is told so lets a statement whose result is read carry what waits, as long as it lives: a query or a
/// write that names none of the waiting writes' tables, one statement that can end a WITH, goes in the same request
/// as those writes, and so sees none of them. The scope's author vouches that no such statement reads what they
/// change by another name (a view, a routine).
class GatheredWrites {
public:
    enum class Carried { OnlyByWrites, ByTheNextRead };
    explicit GatheredWrites(Connection& connection, Carried carried = Carried::OnlyByWrites);
    /// Sends what waits, and so can throw DbError, but not while a failure is on its way up.
    ~GatheredWrites() noexcept(false);
    GatheredWrites(const GatheredWrites&) = delete;
    GatheredWrites& operator=(const GatheredWrites&) = delete;

    /// Sends what waits now, unless an outer scope gathers too.
    void send();

private:
    Connection& connection_;
    int unwinding_;
    Carried carried_;
};

/// All or nothing: rolls back unless committed. Inside another transaction it is a savepoint.
class Transaction {
public:
    using Limits = TransactionLimits;

    explicit Transaction(Connection& connection, AfterFailure afterFailure = AfterFailure::Continue,
                         std::source_location origin = std::source_location::current());
    /// A savepoint's limits hold when the transaction around it declares none.
    Transaction(Connection& connection, Limits limits, AfterFailure afterFailure = AfterFailure::Continue,
                std::source_location origin = std::source_location::current());
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    /// Throws when a statement has failed since the start, even if that failure was caught.
    void commit(std::source_location origin = std::source_location::current());

private:
    Connection& connection_;
    bool open_ = true;
};

/// The reads of a report, and those of the workbook it writes, in one read-only transaction at repeatable read: every
/// figure is of one moment, the first statement's. It waits for no posting and blocks none. Begun where a transaction
/// is already open, it reads in that one. A question, a dialog or a device ends it (Connection::endMoment), and its
/// next statement takes a new moment.
class ReadingMoment {
public:
    explicit ReadingMoment(Connection& connection, std::source_location origin = std::source_location::current());
    ~ReadingMoment();
    ReadingMoment(const ReadingMoment&) = delete;
    ReadingMoment& operator=(const ReadingMoment&) = delete;

private:
    Connection& connection_;
    bool own_ = false;
};

/// The reads of its scope planned with settings of their own, by name and value. Inside a reading moment they are of
/// that moment, which goes on after the scope with its own settings; outside a transaction the scope is a reading
/// moment of its own. A posting keeps its own planning.
class PlannedReads {
public:
    PlannedReads(Connection& connection, const std::vector<std::pair<QString, QString>>& settings,
                 std::source_location origin = std::source_location::current());
    ~PlannedReads();
    PlannedReads(const PlannedReads&) = delete;
    PlannedReads& operator=(const PlannedReads&) = delete;

private:
    Connection& connection_;
    const std::vector<std::pair<QString, QString>>& settings_;
    std::optional<ReadingMoment> moment_;
    bool planned_ = false;
};

/// The reads of its scope planned with the costs of a company held in memory, a posting's
/// (dialect::transactionPlanning), for a report whose joins and rows' texts the server then shares among its processes.
class PlannedInMemory : public PlannedReads {
public:
    explicit PlannedInMemory(Connection& connection, std::source_location origin = std::source_location::current());
};

/// The reads of its scope planned for the server's workers to sum lines by document (dialect::workersPlanning), for a
/// report that sums a period's history of lines document by document.
class PlannedForWorkers : public PlannedReads {
public:
    explicit PlannedForWorkers(Connection& connection, std::source_location origin = std::source_location::current());
};

} // namespace nivar
