#include "db/odbc.h"

#include "base/texts.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>

namespace nivar::odbc {
namespace {

Value valueOf(const QVariant& cell, int columnType) {
    if (cell.isNull())
        return {};
    switch (columnType) {
    case QMetaType::Double: // read with high precision, so the cell holds the digits
        return Decimal::parse(cell.toString()).value_or(0);
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return cell.toLongLong();
    case QMetaType::Bool:
        return cell.toBool();
    case QMetaType::QDate:
        return cell.toDate();
    case QMetaType::QDateTime:
        return cell.toDateTime();
    case QMetaType::QByteArray:
        return Value::ofBytes(cell.toByteArray());
    default:
        return rightTrimmed(cell.toString());
    }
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
    static const QRegularExpression prefix(R"(^(\[[^\]]*\])*\s*(ERROR:|FATAL:)?)");
    const QString text = cause.databaseText().isEmpty() ? cause.driverText() : cause.databaseText();
    QString description = text.section('\n', 0, 0).remove(prefix).replace('\'', ' ').trimmed();
    if (description.endsWith(';'))
        description.chop(1);
    return DbError(description);
}

QString stateOf(const QSqlQuery& query) {
    const QVariant handle = query.result()->handle();
    SQLCHAR state[6] = {};
    if (handle.isValid())
        SQLGetDiagField(SQL_HANDLE_STMT, *static_cast<const SQLHANDLE*>(handle.constData()), 1, SQL_DIAG_SQLSTATE,
                        state, sizeof state, nullptr);
    return QString::fromLatin1(reinterpret_cast<const char*>(state));
}

QVariant parameterOf(const Value& value) {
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
        // A null QString would be sent as NULL, and the server cannot store a zero byte.
        const QString text = rightTrimmed(value.text().replace(QChar::Null, ' '));
        return text.isNull() ? QString("") : text;
    }
}

Table rowsOf(QSqlQuery& query) {
    const QSqlRecord record = query.record();
    QStringList names;
    std::vector<int> types;
    for (int column = 0; column < record.count(); ++column) {
        names += record.fieldName(column);
        const QSqlField field = record.field(column);
        types.push_back(field.typeID() == SQL_BIT ? QMetaType::Bool : field.metaType().id());
    }
    Table table(names);
    while (query.next()) {
        std::vector<Value> values;
        values.reserve(types.size());
        for (int column = 0; column < std::ssize(types); ++column)
            values.push_back(valueOf(query.value(column), types[column]));
        table.add(std::move(values));
    }
    return table;
}

} // namespace nivar::odbc
