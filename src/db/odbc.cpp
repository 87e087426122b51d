#include "db/odbc.h"

#include "base/texts.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include <langinfo.h>

#include <sql.h>
#include <sqlext.h>

namespace nivar::odbc {
namespace {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "Texts travel as UTF-16.");

/// How a column's cells are read.
enum class Kind { Text, Number, Integer, Logical, Date, DateTime, Bytes };

Kind kindOf(SQLSMALLINT type) {
    switch (type) {
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return Kind::Number;
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        return Kind::Integer;
    case SQL_BIT:
        return Kind::Logical;
    case SQL_DATE:
    case SQL_TYPE_DATE:
        return Kind::Date;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
        return Kind::DateTime;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return Kind::Bytes;
    default:
        return Kind::Text;
    }
}

/// The server's own words, without the driver's prefixes.
DbError describedError(const QString& text) {
    static const QRegularExpression prefix(R"(^(\[[^\]]*\])*\s*(ERROR:|FATAL:)?)");
    QString description = text.section('\n', 0, 0).remove(prefix).replace('\'', ' ').trimmed();
    if (description.endsWith(';'))
        description.chop(1);
    return DbError(description);
}

QString textOf(const SQLWCHAR* characters, qsizetype length) {
    return QString(reinterpret_cast<const QChar*>(characters), length);
}

/// A text cell: the server pads fixed-width texts with blanks.
Value trimmedText(const char16_t* characters, qsizetype length) {
    while (length > 0 && characters[length - 1] == u' ')
        --length;
    return QString(reinterpret_cast<const QChar*>(characters), length);
}

/// The same of a cell in UTF-8.
Value trimmedText(const char* bytes, qsizetype length) {
    while (length > 0 && bytes[length - 1] == ' ')
        --length;
    return QString::fromUtf8(bytes, length);
}

/// Whether text cells are read as the server's UTF-8, which the driver hands over as it arrives, rather than as
/// wide characters, which it converts one by one. The driver's narrow characters are the server's bytes where the
/// program's characters are UTF-8 or ASCII; under another encoding they are read wide, as the driver converts them.
bool readsTextsAsUtf8() {
    static const bool utf8 = [] {
        const QByteArray codeset(nl_langinfo(CODESET));
        return codeset == "UTF-8" || codeset == "ANSI_X3.4-1968";
    }();
    return utf8;
}

/// Whether values are bound as the server's UTF-8, which the driver sends as they are, rather than as wide
/// characters, which it converts one by one: only where the program's characters are UTF-8, since a narrow value is
/// in the program's characters, which the driver would otherwise convert.
bool bindsTextsAsUtf8() {
    static const bool utf8 = QByteArray(nl_langinfo(CODESET)) == "UTF-8";
    return utf8;
}

/// A number cell, which arrives as text so that every digit does. Nothing for what is not a finite number, such
/// as a numeric NaN, which must never read as 0.
std::optional<Value> numberOf(const char* digits, qsizetype length) {
    // Widened where it stands: a bound cell holds at most 128 characters.
    std::array<char16_t, 128> wide;
    std::optional<Decimal> number;
    if (length <= qsizetype(wide.size())) {
        std::transform(digits, digits + length, wide.begin(),
                       [](char c) { return char16_t(static_cast<unsigned char>(c)); });
        number = Decimal::parse(QStringView(wide.data(), length));
    } else {
        number = Decimal::parse(QString::fromLatin1(digits, length));
    }
    return number ? std::optional<Value>(*number) : std::nullopt;
}

DbError notANumber(const char* digits, qsizetype length) {
    return DbError("La base de datos guarda un valor que no es un número: " +
                   QString::fromLatin1(digits, std::min<qsizetype>(length, 40)));
}

Value dateTimeOf(const SQL_TIMESTAMP_STRUCT& moment) {
    return QDateTime(QDate(moment.year, moment.month, moment.day),
                     QTime(moment.hour, moment.minute, moment.second, int(moment.fraction / 1000000)));
}

/// A column read many rows at a time: its cells side by side, each `width` bytes, and their lengths.
struct BoundColumn {
    SQLSMALLINT type = 0;
    SQLLEN width = 0;
    std::vector<char> cells;
    std::vector<SQLLEN> indicators;
};

} // namespace

DbError errorOf(const QSqlError& cause) {
    return describedError(cause.databaseText().isEmpty() ? cause.driverText() : cause.databaseText());
}

/// A statement handle of the connection, with what its first run found out about its columns.
struct PreparedStatement::Handle {
    /// A value's buffer, wide or narrow as it is bound.
    struct Parameter {
        std::vector<char16_t> buffer;
        std::vector<char> bytes;
        SQLLEN length = 0;
        SQLSMALLINT type = 0;
    };
    Handle(const QSqlDatabase& database, const QString& text) : text(text) {
        const QVariant connection = database.driver()->handle();
        if (connection.isValid())
            SQLAllocHandle(SQL_HANDLE_STMT, *static_cast<const SQLHANDLE*>(connection.constData()), &statement);
    }
    ~Handle() {
        if (statement != SQL_NULL_HSTMT)
            SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }

    /// The driver's first message, or Qt's words when it has none.
    DbError error(const char* otherwise) const {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        std::vector<SQLWCHAR> message(1024);
        SQLSMALLINT length = 0;
        SQLRETURN answer = statement == SQL_NULL_HSTMT
                               ? SQL_ERROR
                               : SQLGetDiagRecW(SQL_HANDLE_STMT, statement, 1, state, &native, message.data(),
                                                SQLSMALLINT(message.size()), &length);
        if (answer == SQL_SUCCESS_WITH_INFO && length >= SQLSMALLINT(message.size())) {
            message.resize(length + 1);
            answer = SQLGetDiagRecW(SQL_HANDLE_STMT, statement, 1, state, &native, message.data(),
                                    SQLSMALLINT(message.size()), &length);
        }
        const bool described = SQL_SUCCEEDED(answer) && length > 0;
        DbError error = describedError(described ? textOf(message.data(), std::min<qsizetype>(length, message.size()))
                                                 : QString::fromLatin1(otherwise));
        if (SQL_SUCCEEDED(answer))
            error.state = textOf(state, 5);
        return error;
    }

    bool prepare() {
        if (!prepared)
            prepared = SQL_SUCCEEDED(SQLPrepareW(statement,
                                                 const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(text.utf16())),
                                                 SQLINTEGER(text.size())));
        return prepared;
    }

    /// Each value goes into its parameter's own buffer, which is bound again only when it grows or its type changes.
    bool bind(const std::vector<Value>& values) {
        if (parameters.size() != values.size()) {
            SQLFreeStmt(statement, SQL_RESET_PARAMS);
            parameters = std::vector<Parameter>(values.size());
        }
        // As the server's UTF-8 where the driver sends it as it stands; otherwise wide, which it converts.
        const bool narrow = bindsTextsAsUtf8();
        for (std::size_t position = 0; position < values.size(); ++position) {
            Parameter& parameter = parameters[position];
            // One text for every value, whose room stays from one to the next.
            if (narrow) {
                narrowScratch.clear();
                appendParameterUtf8(narrowScratch, values[position]);
                if (!bindText(position, parameter, parameter.bytes, narrowScratch, SQL_C_CHAR, SQL_VARCHAR,
                              SQL_LONGVARCHAR))
                    return false;
            } else {
                scratch.clear();
                appendParameterText(scratch, values[position]);
                if (!bindText(position, parameter, parameter.buffer, scratch, SQL_C_WCHAR, SQL_WVARCHAR,
                              SQL_WLONGVARCHAR))
                    return false;
            }
        }
        return true;
    }

    /// Copies the text into the parameter's buffer, bound again only when it grows or its type changes: as Qt bound
    /// them before, long texts as such, and no column size.
    template <typename Unit>
    bool bindText(std::size_t position, Parameter& parameter, std::vector<Unit>& buffer,
                  const std::basic_string<Unit>& text, SQLSMALLINT cType, SQLSMALLINT shortType, SQLSMALLINT longType) {
        const std::size_t size = text.size();
        const SQLSMALLINT type = size > 254 ? longType : shortType;
        const bool grows = buffer.empty() || size > buffer.size();
        if (grows)
            buffer.resize(std::max<std::size_t>(size, 32));
        std::copy_n(text.data(), size, buffer.data());
        parameter.length = SQLLEN(size * sizeof(Unit));
        if (!grows && type == parameter.type)
            return true;
        parameter.type = type;
        if (!SQL_SUCCEEDED(SQLBindParameter(statement, SQLUSMALLINT(position + 1), SQL_PARAM_INPUT, cType, type, 0, 0,
                                            buffer.data(), SQLLEN(buffer.size() * sizeof(Unit)), &parameter.length))) {
            parameter.type = 0;
            return false;
        }
        return true;
    }

    bool describe(SQLSMALLINT count) {
        QStringList names;
        kinds.clear();
        sizes.clear();
        for (SQLUSMALLINT column = 1; column <= count; ++column) {
            SQLWCHAR name[256] = {};
            SQLSMALLINT length = 0;
            SQLSMALLINT type = 0;
            SQLULEN size = 0;
            SQLSMALLINT decimals = 0;
            SQLSMALLINT nullable = 0;
            if (!SQL_SUCCEEDED(SQLDescribeColW(statement, column, name, SQLSMALLINT(std::size(name)), &length, &type,
                                               &size, &decimals, &nullable)))
                return false;
            names += textOf(name, std::min<qsizetype>(length, std::size(name) - 1));
            kinds.push_back(kindOf(type));
            sizes.push_back(size);
        }
        columns = std::make_shared<Columns>(names);
        bindColumns();
        return true;
    }

    /// Rows are read many at a time into bound buffers when every column has a bounded width; otherwise, or when the
    /// driver refuses the buffers, one at a time, cell by cell.
    void bindColumns() {
        SQLFreeStmt(statement, SQL_UNBIND);
        SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(1), 0);
        bound.clear();
        rowsPerFetch = 1;
        std::vector<BoundColumn> wanted;
        for (std::size_t position = 0; position < kinds.size(); ++position) {
            const std::optional<BoundColumn> column = boundColumn(kinds[position], sizes[position]);
            if (!column)
                return;
            wanted.push_back(*column);
        }
        SQLLEN rowWidth = 0;
        for (const BoundColumn& column : wanted)
            rowWidth += column.width + SQLLEN(sizeof(SQLLEN));
        // The buffers stay with the prepared statement, of which a workstation keeps hundreds: a few dozen kilobytes
        // each, which already spares most calls to the driver.
        const auto many = SQLULEN(std::clamp<SQLLEN>((SQLLEN(1) << 16) / std::max<SQLLEN>(rowWidth, 1), 1, 1024));
        bool accepted = SQL_SUCCEEDED(SQLSetStmtAttr(statement, SQL_ATTR_ROW_BIND_TYPE,
                                                     reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0)) &&
                        SQL_SUCCEEDED(SQLSetStmtAttr(statement, SQL_ATTR_ROWS_FETCHED_PTR, &fetchedRows, 0));
        for (std::size_t position = 0; accepted && position < wanted.size(); ++position) {
            BoundColumn& column = wanted[position];
            column.cells.resize(std::size_t(column.width) * many);
            column.indicators.resize(many);
            accepted = SQL_SUCCEEDED(SQLBindCol(statement, SQLUSMALLINT(position + 1), column.type, column.cells.data(),
                                                column.width, column.indicators.data()));
        }
        if (accepted &&
            SQL_SUCCEEDED(SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(many), 0))) {
            bound = std::move(wanted);
            rowsPerFetch = many;
            return;
        }
        SQLFreeStmt(statement, SQL_UNBIND);
        SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(1), 0);
    }

    /// How a column is bound, or nothing when its cells may be too long for a buffer of their own.
    static std::optional<BoundColumn> boundColumn(Kind kind, SQLULEN size) {
        switch (kind) {
        case Kind::Integer:
        case Kind::Logical:
            return BoundColumn{SQL_C_SBIGINT, sizeof(SQLBIGINT)};
        case Kind::Date:
            return BoundColumn{SQL_C_TYPE_DATE, sizeof(SQL_DATE_STRUCT)};
        case Kind::DateTime:
            return BoundColumn{SQL_C_TYPE_TIMESTAMP, sizeof(SQL_TIMESTAMP_STRUCT)};
        case Kind::Number:
            // Every digit a decimal can keep, and more; a longer number is read again by itself.
            return BoundColumn{SQL_C_CHAR, 128};
        case Kind::Text:
            // A character may take two units, or four bytes; a cell that is longer after all is read again by itself.
            if (size == 0 || size > 1000)
                return std::nullopt;
            if (readsTextsAsUtf8())
                return BoundColumn{SQL_C_CHAR, SQLLEN(4 * size + 1)};
            return BoundColumn{SQL_C_WCHAR, SQLLEN((2 * size + 1) * sizeof(SQLWCHAR))};
        case Kind::Bytes:
            return std::nullopt;
        }
        return std::nullopt;
    }

    /// The cell of a bound column in the rows just fetched. False on a failure.
    bool readBound(std::size_t position, SQLULEN row, Value& value) {
        const BoundColumn& column = bound[position];
        const SQLLEN indicator = column.indicators[row];
        if (indicator == SQL_NULL_DATA)
            return true;
        const char* cell = column.cells.data() + std::size_t(column.width) * row;
        const SQLLEN terminator = column.type == SQL_C_WCHAR  ? SQLLEN(sizeof(SQLWCHAR))
                                  : column.type == SQL_C_CHAR ? 1
                                                              : 0;
        if (terminator > 0 && (indicator == SQL_NO_TOTAL || indicator > column.width - terminator)) {
            // Cut short: the driver hands the whole cell over once the cursor stands on its row.
            if (!SQL_SUCCEEDED(SQLSetPos(statement, SQLSETPOSIROW(row + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE)))
                return false;
            return read(SQLUSMALLINT(position + 1), kinds[position], value);
        }
        switch (kinds[position]) {
        case Kind::Integer:
        case Kind::Logical: {
            SQLBIGINT number = 0;
            std::memcpy(&number, cell, sizeof number);
            value = kinds[position] == Kind::Logical ? Value(number != 0) : Value(qint64(number));
            return true;
        }
        case Kind::Date: {
            SQL_DATE_STRUCT date{};
            std::memcpy(&date, cell, sizeof date);
            value = QDate(date.year, date.month, date.day);
            return true;
        }
        case Kind::DateTime: {
            SQL_TIMESTAMP_STRUCT moment{};
            std::memcpy(&moment, cell, sizeof moment);
            value = dateTimeOf(moment);
            return true;
        }
        case Kind::Number:
            return readNumber(cell, qsizetype(indicator), value);
        case Kind::Text:
            value = column.type == SQL_C_CHAR
                        ? trimmedText(cell, qsizetype(indicator))
                        : trimmedText(reinterpret_cast<const char16_t*>(cell), qsizetype(indicator) / 2);
            return true;
        case Kind::Bytes:
            return false;
        }
        return false;
    }

    /// False, with the error kept, for a cell that is not a finite number.
    bool readNumber(const char* digits, qsizetype length, Value& value) {
        const std::optional<Value> number = numberOf(digits, length);
        if (!number) {
            cellError = notANumber(digits, length);
            return false;
        }
        value = *number;
        return true;
    }

    /// The error of a cell that could not be read: the one kept, or else the driver's.
    DbError cellFailure() { return cellError ? *std::exchange(cellError, std::nullopt) : error("Unable to fetch row"); }

    /// The parts of a long cell, which the driver hands over one buffer at a time. False on a failure.
    template <typename Unit>
    bool readParts(SQLUSMALLINT column, SQLSMALLINT type, std::vector<Unit>& buffer, bool terminated,
                   std::basic_string<Unit>& whole, bool& isNull) {
        whole.clear();
        const SQLLEN room = SQLLEN(buffer.size() * sizeof(Unit));
        const SQLLEN usable = room - (terminated ? SQLLEN(sizeof(Unit)) : 0);
        for (;;) {
            SQLLEN indicator = 0;
            const SQLRETURN answer = SQLGetData(statement, column, type, buffer.data(), room, &indicator);
            if (answer == SQL_NO_DATA)
                return true;
            if (!SQL_SUCCEEDED(answer))
                return false;
            if (indicator == SQL_NULL_DATA) {
                isNull = true;
                return true;
            }
            const bool complete = indicator != SQL_NO_TOTAL && indicator <= usable;
            whole.append(buffer.data(), std::size_t((complete ? indicator : usable) / SQLLEN(sizeof(Unit))));
            if (complete || answer == SQL_SUCCESS)
                return true;
        }
    }

    /// False on a failure.
    bool read(SQLUSMALLINT column, Kind kind, Value& value) {
        SQLLEN indicator = 0;
        bool isNull = false;
        switch (kind) {
        case Kind::Integer:
        case Kind::Logical: {
            SQLBIGINT number = 0;
            if (!SQL_SUCCEEDED(SQLGetData(statement, column, SQL_C_SBIGINT, &number, sizeof number, &indicator)))
                return false;
            if (indicator != SQL_NULL_DATA)
                value = kind == Kind::Logical ? Value(number != 0) : Value(qint64(number));
            return true;
        }
        case Kind::Date: {
            SQL_DATE_STRUCT date{};
            if (!SQL_SUCCEEDED(SQLGetData(statement, column, SQL_C_TYPE_DATE, &date, sizeof date, &indicator)))
                return false;
            if (indicator != SQL_NULL_DATA)
                value = QDate(date.year, date.month, date.day);
            return true;
        }
        case Kind::DateTime: {
            SQL_TIMESTAMP_STRUCT moment{};
            if (!SQL_SUCCEEDED(SQLGetData(statement, column, SQL_C_TYPE_TIMESTAMP, &moment, sizeof moment, &indicator)))
                return false;
            if (indicator != SQL_NULL_DATA)
                value = dateTimeOf(moment);
            return true;
        }
        case Kind::Number:
            // As text, so that every digit arrives.
            if (!readParts(column, SQL_C_CHAR, characters, true, narrow, isNull))
                return false;
            return isNull || readNumber(narrow.data(), qsizetype(narrow.size()), value);
        case Kind::Bytes:
            if (!readParts(column, SQL_C_BINARY, characters, false, narrow, isNull))
                return false;
            if (!isNull)
                value = Value::ofBytes(QByteArray(narrow.data(), qsizetype(narrow.size())));
            return true;
        case Kind::Text:
            if (readsTextsAsUtf8()) {
                // The parts are joined before they are decoded, since a part may end inside a character.
                if (!readParts(column, SQL_C_CHAR, utf8, true, narrow, isNull))
                    return false;
                if (!isNull)
                    value = trimmedText(narrow.data(), qsizetype(narrow.size()));
                return true;
            }
            if (!readParts(column, SQL_C_WCHAR, wide, true, wideText, isNull))
                return false;
            if (!isNull)
                value = trimmedText(wideText.data(), qsizetype(wideText.size()));
            return true;
        }
        return true;
    }

    /// Every row of the result, many in each call to the driver: `read` reads each of a call's rows by its place in
    /// the buffers, and is false on a failure. The error of a failure.
    template <typename Read>
    std::optional<DbError> fetchInBatches(const Read& read) {
        for (;;) {
            fetchedRows = 0;
            const SQLRETURN fetched = SQLFetch(statement);
            if (fetched == SQL_NO_DATA)
                return std::nullopt;
            if (!SQL_SUCCEEDED(fetched))
                return error("Unable to fetch row");
            for (SQLULEN row = 0; row < fetchedRows; ++row)
                if (!read(row))
                    return cellFailure();
            if (fetchedRows < rowsPerFetch)
                return std::nullopt;
        }
    }

    std::optional<DbError> fetchMany(Table& rows) {
        return fetchInBatches([&](SQLULEN row) {
            std::vector<Value> values(bound.size());
            for (std::size_t position = 0; position < bound.size(); ++position) {
                if (!readBound(position, row, values[position]))
                    return false;
            }
            rows.add(std::move(values));
            return true;
        });
    }

    /// Whether the result's records can go to a reader as they stand: one text column, bound as UTF-8.
    bool readsRecords() const { return bound.size() == 1 && kinds[0] == Kind::Text && bound[0].type == SQL_C_CHAR; }

    /// Every record of the result, many in each call to the driver, to the reader; the error of a failure, or of a
    /// record that the reader cannot read.
    std::optional<DbError> fetchRecords(const RecordReader& reader) {
        const BoundColumn& column = bound[0];
        try {
            return fetchInBatches([&](SQLULEN row) {
                const SQLLEN indicator = column.indicators[row];
                std::string_view record;
                if (indicator == SQL_NO_TOTAL || indicator > column.width - 1) {
                    // Cut short: the driver hands the whole cell over once the cursor stands on its row.
                    bool isNull = false;
                    if (!SQL_SUCCEEDED(
                            SQLSetPos(statement, SQLSETPOSIROW(row + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE)) ||
                        !readParts(1, SQL_C_CHAR, utf8, true, narrow, isNull))
                        return false;
                    record = narrow;
                } else if (indicator != SQL_NULL_DATA) {
                    record = {column.cells.data() + std::size_t(column.width) * row, std::size_t(indicator)};
                }
                // As a text cell: the blanks that end a fixed-width text go.
                while (!record.empty() && record.back() == ' ')
                    record.remove_suffix(1);
                reader(record);
                return true;
            });
        } catch (const DbError& unreadable) {
            return unreadable;
        }
    }

    /// Every row of the result, one at a time and cell by cell; the error of a failure.
    std::optional<DbError> fetchOneByOne(SQLSMALLINT count, Table& rows) {
        for (;;) {
            const SQLRETURN fetched = SQLFetch(statement);
            if (fetched == SQL_NO_DATA)
                return std::nullopt;
            if (!SQL_SUCCEEDED(fetched))
                return error("Unable to fetch row");
            std::vector<Value> row(static_cast<std::size_t>(count));
            for (SQLUSMALLINT column = 1; column <= count; ++column) {
                if (!read(column, kinds[column - 1], row[column - 1]))
                    return cellFailure();
            }
            rows.add(std::move(row));
        }
    }

    /// What the execution that answered `executed` yields: its rows, or the rows it changed, or its failure.
    Outcome outcome(SQLRETURN executed, const RecordReader* reader);

    SQLHSTMT statement = SQL_NULL_HSTMT;
    QString text;
    bool prepared = false;
    /// Sized once: the driver holds their addresses.
    std::vector<Parameter> parameters;
    std::u16string scratch;
    std::string narrowScratch;
    /// Known after the first run that yields rows.
    std::shared_ptr<const Columns> columns;
    std::vector<Kind> kinds;
    std::vector<SQLULEN> sizes;
    /// Every column, when the rows are read many at a time; empty when they are read one by one.
    std::vector<BoundColumn> bound;
    SQLULEN rowsPerFetch = 1;
    SQLULEN fetchedRows = 0;
    /// Why the last cell could not be read, when the driver did not fail.
    std::optional<DbError> cellError;
    std::vector<char> characters = std::vector<char>(512);
    std::string narrow;
    std::vector<char> utf8 = std::vector<char>(4096);
    std::vector<char16_t> wide = std::vector<char16_t>(2048);
    std::u16string wideText;
};

PreparedStatement::PreparedStatement(const QSqlDatabase& database, const QString& text)
    : handle_(std::make_unique<Handle>(database, text)) {}

PreparedStatement::~PreparedStatement() = default;

PreparedStatement::Outcome PreparedStatement::run(const std::vector<Value>& values, const RecordReader* reader) {
    Handle& handle = *handle_;
    Outcome outcome;
    if (handle.statement == SQL_NULL_HSTMT) {
        outcome.error = handle.error("Unable to allocate statement");
        return outcome;
    }
    if (!handle.prepare()) {
        outcome.error = handle.error("Unable to prepare statement");
        return outcome;
    }
    if (!handle.bind(values)) {
        outcome.error = handle.error("Unable to bind variable");
        return outcome;
    }
    return handle.outcome(SQLExecute(handle.statement), reader);
}

PreparedStatement::Outcome PreparedStatement::Handle::outcome(SQLRETURN executed, const RecordReader* reader) {
    Handle& handle = *this;
    Outcome outcome;
    if (!SQL_SUCCEEDED(executed) && executed != SQL_NO_DATA) {
        outcome.error = handle.error("Unable to execute statement");
        SQLFreeStmt(handle.statement, SQL_CLOSE);
        return outcome;
    }
    SQLSMALLINT count = 0;
    SQLNumResultCols(handle.statement, &count);
    outcome.isSelect = count > 0;
    if (!outcome.isSelect) {
        SQLLEN changed = 0;
        if (executed != SQL_NO_DATA && SQL_SUCCEEDED(SQLRowCount(handle.statement, &changed)))
            outcome.changed = int(std::max<SQLLEN>(0, changed));
        SQLFreeStmt(handle.statement, SQL_CLOSE);
        return outcome;
    }

    if ((!handle.columns || std::ssize(handle.kinds) != count) && !handle.describe(count)) {
        outcome.error = handle.error("Unable to describe the columns");
        SQLFreeStmt(handle.statement, SQL_CLOSE);
        return outcome;
    }
    outcome.rows = Table(handle.columns);
    outcome.recordsRead = reader && handle.readsRecords();
    outcome.error = outcome.recordsRead    ? handle.fetchRecords(*reader)
                    : handle.bound.empty() ? handle.fetchOneByOne(count, outcome.rows)
                                           : handle.fetchMany(outcome.rows);
    SQLFreeStmt(handle.statement, SQL_CLOSE);
    if (outcome.error)
        outcome.rows = Table();
    return outcome;
}

DirectStatement::DirectStatement(const QSqlDatabase& database)
    : handle_(std::make_unique<PreparedStatement::Handle>(database, QString())) {}

DirectStatement::~DirectStatement() = default;

std::optional<DbError> DirectStatement::run(const QString& text) noexcept {
    PreparedStatement::Handle& handle = *handle_;
    if (handle.statement == SQL_NULL_HSTMT)
        return handle.error("Unable to allocate statement");
    const SQLRETURN executed =
        SQLExecDirectW(handle.statement, const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(text.utf16())),
                       SQLINTEGER(text.size()));
    std::optional<DbError> failure;
    if (!SQL_SUCCEEDED(executed) && executed != SQL_NO_DATA)
        failure = handle.error("Unable to execute statement");
    SQLFreeStmt(handle.statement, SQL_CLOSE);
    return failure;
}

std::optional<short> DirectStatement::start(const QString& whole, const std::vector<Value>& values,
                                            PreparedStatement::Outcome& outcome) {
    PreparedStatement::Handle& handle = *handle_;
    if (handle.statement == SQL_NULL_HSTMT) {
        outcome.error = handle.error("Unable to allocate statement");
        return std::nullopt;
    }
    if (!handle.bind(values)) {
        outcome.error = handle.error("Unable to bind variable");
        return std::nullopt;
    }
    return SQLExecDirectW(handle.statement, const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(whole.utf16())),
                          SQLINTEGER(whole.size()));
}

PreparedStatement::Outcome DirectStatement::runAfter(const QString& commands, int count, const QString& text,
                                                     const std::vector<Value>& values, const RecordReader* reader) {
    PreparedStatement::Handle& handle = *handle_;
    PreparedStatement::Outcome outcome;
    const std::optional<SQLRETURN> started = start(commands + "; " + text, values, outcome);
    if (!started)
        return outcome;
    SQLRETURN executed = *started;
    // The commands answer first, each with a result of its own; the statement's is the last, and asking past it
    // would close it. A failure of any of them is the execution's, or comes with the result that it stopped.
    for (int command = count; command > 0 && SQL_SUCCEEDED(executed); --command)
        executed = SQLMoreResults(handle.statement);
    // The columns found for the last statement serve it again.
    if (handle.text != text) {
        handle.text = text;
        handle.columns.reset();
        handle.kinds.clear();
    }
    return handle.outcome(executed, reader);
}

} // namespace nivar::odbc
