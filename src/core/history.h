#pragma once

#include "db/connection.h"

namespace nivar {

class Session;

/// A live table, and the table that keeps its rows once their period is closed.
struct HistoryTwins {
    QString live;
    QString history;
};

/// Columns that the copies get in place of, or besides, their own: {{"nconscierr", Sql::of(closing)}}.
/// Names are in lower case, and an expression can use the live row's columns.
using HistoryStamps = std::map<QString, Sql>;

/// The columns of a table, in their order.
QStringList met_traecampos(Session& session, const QString& table);

/// Copies the rows that meet the condition (all, for an empty one) with every column that the history table has
/// room for, and answers how many they were.
int copyToHistory(Session& session, const HistoryTwins& tables, const Sql& condition, const HistoryStamps& stamps = {});
/// Copies and deletes them in one statement, so that a row that arrives meanwhile is never deleted without a copy.
int moveToHistory(Session& session, const HistoryTwins& tables, const Sql& condition, const HistoryStamps& stamps = {});

} // namespace nivar
