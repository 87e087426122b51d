/*
 * Copies or moves closed rows from a live table to its history twin with one insert-select. Both
 * entry points build it in copyFrom, so the same columns and stamps reach the history table either
 * way. The column lists are read from the catalogue on each call, so nothing here names a column.
 */
#include "core/history.h"

#include "core/session_core.h"
#include "db/dialect.h"

namespace nivar {
namespace {

Sql copyFrom(Session& session, const QString& source, const HistoryTwins& tables, HistoryStamps columns) {
    const QStringList kept = met_traecampos(session, tables.history);
    // A stamp wins over the live column of its name, because try_emplace leaves an existing entry
    // alone. A live column that the history table lacks is left out.
    for (const QString& column : met_traecampos(session, tables.live)) {
        if (kept.contains(column))
            columns.try_emplace(column, dialect::quoted(column));
    }
    QStringList names;
    std::vector<Sql> values;
    // Names and values are filled in one pass, which keeps them paired by position in the insert.
    for (const auto& [name, value] : columns) {
        names += dialect::quoted(name);
        values.push_back(value);
    }
    return Sql("insert into " + tables.history + " (" + names.join(", ") + ") select ") + joined(values, ", ") +
           Sql(" from " + source);
}

} // namespace

QStringList met_traecampos(Session& session, const QString& table) {
    const Message unreadable{
        "Se produjo una inconsistencia al querer consultar los campos de la tabla de encabezado de facturas.",
        Icon::Stop};
    QStringList names;
    for (const ColumnInfo& column : explaining(unreadable, [&] { return session.catalogue.columns(table); }))
        names += column.name;
    // An empty list is refused like a failed read, since copyFrom could build no valid insert from
    // it.
    refuseIf(names.isEmpty(), unreadable);
    return names;
}

int copyToHistory(Session& session, const HistoryTwins& tables, const Sql& condition, const HistoryStamps& stamps) {
    return session.db.run(copyFrom(session, tables.live, tables, stamps) + where(condition));
}

int moveToHistory(Session& session, const HistoryTwins& tables, const Sql& condition, const HistoryStamps& stamps) {
    // The insert selects from "moved", the rows that the delete hands over, and not from the live
    // table again.
    return session.db.run(dialect::withDeleted(Sql("delete from " + tables.live) + where(condition), "moved",
                                               copyFrom(session, "moved", tables, stamps)));
}

} // namespace nivar
