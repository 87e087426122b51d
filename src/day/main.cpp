// nivar-day: a seeded day at the shop, and the registers that work it.
//
//   nivar-day day --database NAME [--template sample] [--seed S] [--registers N] [--operations M] [--kills K]
//                 [--crashes C --crash-command CMD] [--server-log FILE] [--folder DIR]
//   nivar-day register ...    one register's shift, as the driver starts it
//
// The day prints one "name value" line per figure, then each fault; it ends with 1 when it found any.
#include "day/day.h"
#include "db/connection.h"
#include "support/books.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace nivar;

namespace {

QMap<QString, QString> options(const QStringList& arguments) {
    QMap<QString, QString> found;
    for (qsizetype i = 2; i + 1 < arguments.size(); i += 2) {
        if (!arguments[i].startsWith("--"))
            throw std::runtime_error("Unexpected argument " + arguments[i].toStdString());
        found[arguments[i].mid(2)] = arguments[i + 1];
    }
    return found;
}

void print(const QString& line) {
    std::fputs((line + '\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

int registerShift(const QMap<QString, QString>& option) {
    return workShift({.source = {.dsn = option.value("dsn", "rt80"),
                                 .userdsn = option.value("user", "rt80"),
                                 .database = option.value("database")},
                      .regdb = option.value("regdb"),
                      .ccodigocaj = option.value("register"),
                      .seed = option.value("seed", "1").toUInt(),
                      .first = option.value("first", "1").toInt(),
                      .last = option.value("last", "1").toInt(),
                      .log = option.value("log")});
}

int day(const QMap<QString, QString>& option) {
    const QTemporaryDir scratch;
    const QString folder = option.value("folder", scratch.filePath("logs"));
    QFile regdb(scratch.filePath("REGDB.INI"));
    if (!regdb.open(QFile::WriteOnly) || regdb.write("TIPO BASE DATOS =1\n") < 0)
        throw std::runtime_error("Cannot write REGDB.INI");
    regdb.close();

    DayRun run{.plan = {.seed = option.value("seed", "1").toUInt(),
                        .registers = option.value("registers", "8").toInt(),
                        .operations = option.value("operations", "300").toInt(),
                        .kills = option.value("kills", "5").toInt(),
                        .serverCrashes = option.value("crashes", "0").toInt()},
               .source = {.dsn = option.value("dsn", "rt80"),
                          .userdsn = option.value("user", "rt80"),
                          .database = option.value("database", "nivar_day")},
               .regdb = regdb.fileName(),
               .program = QCoreApplication::applicationFilePath(),
               .folder = folder,
               .crashCommand = option.value("crash-command"),
               .serverLog = option.value("server-log")};
    {
        Connection server({.dsn = run.source.dsn, .userdsn = run.source.userdsn, .database = "postgres"});
        server.run("drop database if exists " + run.source.database + " with (force)");
        server.run("create database " + run.source.database + " template " + option.value("template", "sample"));
    }
    Connection db(run.source);
    prepareDay(db, run.plan);
    const DayCounts counts = driveDay(run);
    Connection after(run.source);
    DayVerdict verdict = judgeDay(after, run);
    for (const auto& [rule, finding] : brokenBooksRules(after))
        verdict.faults += finding;

    print(QString("day_operations %1").arg(counts.operations));
    print(QString("day_saved %1").arg(verdict.saved));
    print(QString("day_refused %1").arg(verdict.refused));
    print(QString("day_kills %1").arg(counts.kills));
    print(QString("day_kills_mid_operation %1").arg(counts.killsMidOperation));
    print(QString("day_server_crashes %1").arg(counts.serverCrashes));
    print(QString("day_restarts %1").arg(counts.restarts));
    print(QString("day_seconds %1").arg(double(counts.milliseconds) / 1000, 0, 'f', 1));
    print(QString("day_faults %1").arg(verdict.faults.size()));
    for (const auto& [text, times] : verdict.refusals.asKeyValueRange())
        print(QString("# refused %1× %2").arg(times).arg(text));
    for (const QString& fault : verdict.faults)
        print("FAULT " + fault);
    return verdict.faults.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // A lost connection is the driver's business; the driver's warnings would only repeat it.
    qputenv("QT_LOGGING_RULES", "default.warning=false");
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    try {
        const QString command = arguments.value(1);
        if (command == "register")
            return registerShift(options(arguments));
        if (command == "day")
            return day(options(arguments));
        std::fputs("usage: nivar-day day|register [--option value]...\n", stderr);
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "nivar-day: %s\n", error.what());
        return 1;
    }
}
