#pragma once

#include "db/connection.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

class QSqlDatabase;
class QSqlError;

/// Values and errors, to and from the ODBC driver.
namespace nivar::odbc {

QString connectionString(const DataSource& source);
/// Every value travels as text, as a parameter or inside a list of rows; the dialect's markers cast it.
QString parameterText(const Value& value);
/// Appends parameterText(value) to the text: a statement's values and lists are written so without a text of each.
void appendParameterText(std::u16string& text, const Value& value);
/// The same text as UTF-8.
void appendParameterUtf8(std::string& text, const Value& value);
Refusal connectionRefusal(const DataSource& source, const QSqlError& cause);
/// Connecting and disconnecting take turns in the process. The driver sets the C library's locale while it connects,
/// and that locale is the process's own: two connections opened at once on two threads (the workstations of one test
/// program, or of the bench) free the locale's name while the other still reads it.
[[nodiscard]] std::unique_lock<std::mutex> connectingTurn();
DbError errorOf(const QSqlError& cause);

/// Takes each record of a result of one text cell in place of a row of the outcome: the server's UTF-8 as it stands
/// in the driver's buffer, read without a text of its own on the way. It throws a DbError for a record that it cannot
/// read, which fails the statement.
using RecordReader = std::function<void(std::string_view record)>;

/// A statement prepared once on the connection's own handle and run again with new values. Qt's driver describes
/// every column and wraps every cell anew on each run; this describes them once and reads the cells straight into
/// values, which is most of the work between a workstation's statements.
class PreparedStatement {
public:
    PreparedStatement(const QSqlDatabase& database, const QString& text);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    struct Outcome {
        /// Set when the statement failed; its description still has the driver's prefixes.
        std::optional<DbError> error;
        bool isSelect = false;
        Table rows;
        /// Rows changed by a statement that yields none.
        int changed = 0;
        /// Whether the records went to the reader, rather than into `rows`: where the driver reads the result many
        /// rows at a time as UTF-8.
        bool recordsRead = false;
    };
    /// Each value travels as text, the way the markers of the dialect expect it.
    Outcome run(const std::vector<Value>& values, const RecordReader* reader = nullptr);

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
    friend class DirectStatement;
};

/// Commands that must not be prepared, as a transaction's begin and end and its savepoints, run one after another on
/// one handle of the connection: the driver spends on making a handle about as much as on running such a command.
class DirectStatement {
public:
    explicit DirectStatement(const QSqlDatabase& database);
    ~DirectStatement();
    DirectStatement(const DirectStatement&) = delete;
    DirectStatement& operator=(const DirectStatement&) = delete;

    /// The failure, in the server's words and with its SQLSTATE, when there is one.
    std::optional<DbError> run(const QString& text) noexcept;
    /// The commands, as many as told and apart by ";", and then the statement, in one request: the driver writes
    /// each value into the statement as a literal of its own quoting. Answers what the statement yields, or the first
    /// failure.
    PreparedStatement::Outcome runAfter(const QString& commands, int count, const QString& text,
                                        const std::vector<Value>& values, const RecordReader* reader = nullptr);

private:
    /// Binds the values and runs the text; nothing, with the failure in `outcome`, where it could not start.
    std::optional<short> start(const QString& whole, const std::vector<Value>& values,
                               PreparedStatement::Outcome& outcome);

    std::unique_ptr<PreparedStatement::Handle> handle_;
};

} // namespace nivar::odbc
