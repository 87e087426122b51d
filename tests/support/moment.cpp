#include "support/moment.h"

#include "core/session_core.h"
#include "db/connection.h"

#include <chrono>
#include <stdexcept>

namespace nivar {
namespace {

/// What the run's own server says once: the day the sample was made for (the sample database's comment) and its
/// time then, with the steady clock's reading at that answer, from which the tests' clock goes on.
struct SampleTime {
    QDate day;
    QDateTime serverTime;
    std::chrono::steady_clock::time_point read;
};

const SampleTime& sampleTime() {
    static const SampleTime time = [] {
        const Row row = Connection({.dsn = "rt80", .userdsn = "rt80", .database = "postgres"})
                            .query("select shobj_description(oid, 'pg_database') as day, localtimestamp as now "
                                   "from pg_database where datname = 'sample'")
                            .front();
        const auto read = std::chrono::steady_clock::now();
        const QString comment = row.text("day");
        const QDate day = QDate::fromString(comment, Qt::ISODate);
        if (!day.isValid())
            throw std::runtime_error("The sample company does not say which day it was made for: " +
                                     comment.toStdString());
        const QDateTime serverTime = row["now"].dateTime();
        if (serverTime.date() < day)
            throw std::runtime_error("The server's clock, at " + serverTime.toString(Qt::ISODate).toStdString() +
                                     ", has not reached the day the sample was made for");
        return SampleTime{day, serverTime, read};
    }();
    return time;
}

} // namespace

void fixMoment(Session& session, const QDateTime& moment) {
    session.clock = [moment] { return moment; };
    session.serverClock = [moment] { return moment; };
}

QDate sampleDay() {
    return sampleTime().day;
}

QDateTime testClock() {
    const SampleTime& time = sampleTime();
    const auto since =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - time.read);
    return time.serverTime.addMSecs(since.count());
}

QString sampleDaySql(int days) {
    return "date '" + sampleDay().addDays(days).toString(Qt::ISODate) + "'";
}

} // namespace nivar
