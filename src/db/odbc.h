#pragma once

#include "db/connection.h"

class QSqlError;
class QSqlQuery;
class QVariant;

/// Values and errors, to and from the ODBC driver.
namespace nivar::odbc {

QString connectionString(const DataSource& source);
Refusal connectionRefusal(const DataSource& source, const QSqlError& cause);
DbError errorOf(const QSqlError& cause);
/// The SQLSTATE of a failed query, which Qt does not hand on.
QString stateOf(const QSqlQuery& query);
QVariant parameterOf(const Value& value);
Table rowsOf(QSqlQuery& query);

} // namespace nivar::odbc
