#include "db/odbc.h"

#include "base/texts.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>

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

/// Every value travels as text; the dialect's markers cast it.
QString parameterText(const Value& value) {
    switch (value.type()) {
    case Value::Type::Date:
        return value.date().toString(Qt::ISODate);
    case Value::Type::DateTime:
        return value.dateTime().toString("yyyy-MM-dd HH:mm:ss.zzz");
    case Value::Type::Logical:
        return QString(value.yes() ? "true" : "false");
    case Value::Type::Bytes:
        return QString("") + value.bytes().toHex();
    default:
        // The server cannot store a zero byte.
        return rightTrimmed(value.text().replace(QChar::Null, ' '));
    }
}

QString textOf(const SQLWCHAR* characters, qsizetype length) {
    return QString(reinterpret_cast<const QChar*>(characters), length);
}

} // namespace

QString connectionString(const DataSource& source) {
    // Qt puts "DSN=" in front.
    // Protocol 7.4-0 stops the driver from wrapping every statement in a savepoint of its own.
    QString text = source.dsn + ";UID=" + source.userdsn +
                   ";Protocol=7.4-0;CommLog=0;Debug=0;BoolsAsChar=0;LFConversion=0;ByteaAsLongVarBinary=1";
    if (!source.database.isEmpty())
        text += ";Database=" + source.database;
    if (!source.clavedsn.isEmpty())
        text += ";PWD={" + QString(source.clavedsn).replace("}", "}}") + "}";
    return text;
}

Refusal connectionRefusal(const DataSource& source, const QSqlError& cause) {
    const DbError error = errorOf(cause);
    if (error.description.contains("Data source name not found"))
        return {QString("No existe el origen de datos ODBC '%1' en este equipo.").arg(source.dsn), Icon::Stop, "Error"};
    return {
        QString("No fue posible conectarse con la base de datos '%1'.\n"
                "Verifique que el servidor esté en marcha, la red, y el usuario y la clave del origen de datos.\n\n%2")
            .arg(source.dsn, error.description),
        Icon::Stop, "Error"};
}

DbError errorOf(const QSqlError& cause) {
    return describedError(cause.databaseText().isEmpty() ? cause.driverText() : cause.databaseText());
}

QString stateOf(const QSqlQuery& query) {
    const QVariant handle = query.result()->handle();
    SQLCHAR state[6] = {};
    if (handle.isValid())
        SQLGetDiagField(SQL_HANDLE_STMT, *static_cast<const SQLHANDLE*>(handle.constData()), 1, SQL_DIAG_SQLSTATE,
                        state, sizeof state, nullptr);
    return QString::fromLatin1(reinterpret_cast<const char*>(state));
}

/// A statement handle of the connection, with what its first run found out about its columns.
struct PreparedStatement::Handle {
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
        for (std::size_t position = 0; position < values.size(); ++position) {
            const QString text = parameterText(values[position]);
            Parameter& parameter = parameters[position];
            // As Qt bound them before: long texts as such, and no column size.
            const SQLSMALLINT type = text.size() > 254 ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
            const bool grows = parameter.buffer.empty() || std::size_t(text.size()) > parameter.buffer.size();
            if (grows)
                parameter.buffer.resize(std::max<std::size_t>(std::size_t(text.size()), 32));
            std::copy_n(text.utf16(), text.size(), parameter.buffer.data());
            parameter.length = SQLLEN(text.size() * sizeof(SQLWCHAR));
            if (!grows && type == parameter.type)
                continue;
            parameter.type = type;
            if (!SQL_SUCCEEDED(SQLBindParameter(
                    statement, SQLUSMALLINT(position + 1), SQL_PARAM_INPUT, SQL_C_WCHAR, type, 0, 0,
                    parameter.buffer.data(), SQLLEN(parameter.buffer.size() * sizeof(SQLWCHAR)), &parameter.length))) {
                parameter.type = 0;
                return false;
            }
        }
        return true;
    }

    bool describe(SQLSMALLINT count) {
        QStringList names;
        kinds.clear();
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
        }
        columns = std::make_shared<Columns>(names);
        return true;
    }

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
                value = QDateTime(QDate(moment.year, moment.month, moment.day),
                                  QTime(moment.hour, moment.minute, moment.second, int(moment.fraction / 1000000)));
            return true;
        }
        case Kind::Number:
            // As text, so that every digit arrives.
            if (!readParts(column, SQL_C_CHAR, characters, true, narrow, isNull))
                return false;
            if (!isNull)
                value = Decimal::parse(QString::fromLatin1(narrow.data(), qsizetype(narrow.size()))).value_or(0);
            return true;
        case Kind::Bytes:
            if (!readParts(column, SQL_C_BINARY, characters, false, narrow, isNull))
                return false;
            if (!isNull)
                value = Value::ofBytes(QByteArray(narrow.data(), qsizetype(narrow.size())));
            return true;
        case Kind::Text:
            if (!readParts(column, SQL_C_WCHAR, wide, true, wideText, isNull))
                return false;
            if (!isNull) {
                qsizetype length = qsizetype(wideText.size());
                while (length > 0 && wideText[std::size_t(length - 1)] == u' ')
                    --length;
                value = QString(reinterpret_cast<const QChar*>(wideText.data()), length);
            }
            return true;
        }
        return true;
    }

    SQLHSTMT statement = SQL_NULL_HSTMT;
    QString text;
    bool prepared = false;
    struct Parameter {
        std::vector<char16_t> buffer;
        SQLLEN length = 0;
        SQLSMALLINT type = 0;
    };
    /// Sized once: the driver holds their addresses.
    std::vector<Parameter> parameters;
    /// Known after the first run that yields rows.
    std::shared_ptr<const Columns> columns;
    std::vector<Kind> kinds;
    std::vector<char> characters = std::vector<char>(512);
    std::string narrow;
    std::vector<char16_t> wide = std::vector<char16_t>(2048);
    std::u16string wideText;
};

PreparedStatement::PreparedStatement(const QSqlDatabase& database, const QString& text)
    : handle_(std::make_unique<Handle>(database, text)) {}

PreparedStatement::~PreparedStatement() = default;

PreparedStatement::Outcome PreparedStatement::run(const std::vector<Value>& values) {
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
    const SQLRETURN executed = SQLExecute(handle.statement);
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
    for (;;) {
        const SQLRETURN fetched = SQLFetch(handle.statement);
        if (fetched == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(fetched)) {
            outcome.error = handle.error("Unable to fetch row");
            break;
        }
        std::vector<Value> row(static_cast<std::size_t>(count));
        for (SQLUSMALLINT column = 1; column <= count && !outcome.error; ++column) {
            if (!handle.read(column, handle.kinds[column - 1], row[column - 1]))
                outcome.error = handle.error("Unable to fetch row");
        }
        if (outcome.error)
            break;
        outcome.rows.add(std::move(row));
    }
    SQLFreeStmt(handle.statement, SQL_CLOSE);
    if (outcome.error)
        outcome.rows = Table();
    return outcome;
}

} // namespace nivar::odbc
