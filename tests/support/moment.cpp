#include "support/moment.h"

#include "core/session_core.h"
#include "db/connection.h"

#include <stdexcept>

namespace nivar {

void fixMoment(Session& session, const QDateTime& moment) {
    session.clock = [moment] { return moment; };
    session.serverClock = [moment] { return moment; };
}

QDate sampleDay() {
    static const QDate day = [] {
        const QString comment =
            Connection({.dsn = "rt80", .userdsn = "rt80", .database = "postgres"})
                .value("select shobj_description(oid, 'pg_database') from pg_database where datname = 'sample'")
                .text();
        const QDate read = QDate::fromString(comment, Qt::ISODate);
        if (!read.isValid())
            throw std::runtime_error("The sample company does not say which day it was made for: " +
                                     comment.toStdString());
        return read;
    }();
    return day;
}

QString sampleDaySql(int days) {
    return "date '" + sampleDay().addDays(days).toString(Qt::ISODate) + "'";
}

} // namespace nivar
