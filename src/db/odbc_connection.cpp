#include "db/odbc.h"

#include <QRegularExpression>
#include <QSqlError>

namespace nivar::odbc {
namespace {

/// The password in braces, so that a ";" in it cannot add an attribute of its own. The driver reads braces only
/// there: the other values cannot be braced.
QString braced(const QString& value) {
    return "{" + QString(value).replace("}", "}}") + "}";
}

/// A value of the connection string that would end its attribute or open another is refused.
const QString& unbraceable(const QString& value, const QString& what) {
    static const QRegularExpression attributeMarks("[;{}]");
    if (value.contains(attributeMarks))
        throw Refusal(QString("%1 del origen de datos ODBC no puede llevar ';', '{' ni '}'.").arg(what), Icon::Stop,
                      "Error");
    return value;
}

} // namespace

QString connectionString(const DataSource& source) {
    // Qt puts "DSN=" in front of the name.
    // Protocol 7.4-0 stops the driver from wrapping every statement in a savepoint of its own.
    QString text = unbraceable(source.dsn, "El nombre") + ";UID=" + unbraceable(source.userdsn, "El usuario") +
                   ";Protocol=7.4-0;CommLog=0;Debug=0;BoolsAsChar=0;LFConversion=0;ByteaAsLongVarBinary=1";
    if (!source.database.isEmpty())
        text += ";Database=" + unbraceable(source.database, "La base de datos");
    if (!source.clavedsn.isEmpty())
        text += ";PWD=" + braced(source.clavedsn);
    return text;
}

std::unique_lock<std::mutex> connectingTurn() {
    // The process's one locale, which the driver changes as it connects: the turn is the process's too.
    static std::mutex turn;
    return std::unique_lock(turn);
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

} // namespace nivar::odbc
