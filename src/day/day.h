#pragma once

#include "db/connection.h"

#include <QStringList>

/// A seeded day at the shop: registers as separate processes on one database sell, move cash, deposit and close
/// through the same rules as the forms, while a driver kills them mid-posting and can crash the server. Each register
/// logs what it was told; the verdict compares the logs with what the database holds.
namespace nivar {

class Session;

/// What one day holds.
struct DayPlan {
    quint32 seed = 1;
    /// Registers 0001 onwards, each in a process of its own.
    int registers = 8;
    /// Operations of all the registers together.
    int operations = 300;
    /// Workstations killed with SIGKILL, spread over the day.
    int kills = 5;
    /// Times the server is crashed and started again.
    int serverCrashes = 0;
};

/// Adds the registers that the plan needs beyond the sample's two, as copies of register 0002 under the same
/// cashier, and gives the clients a balance in their favour.
void prepareDay(Connection& db, const DayPlan& plan);

/// A register's share of the day.
struct RegisterShift {
    DataSource source;
    /// The file "REGDB.INI" that the session reads.
    QString regdb;
    QString ccodigocaj;
    quint32 seed = 1;
    /// Operations first to last, both included; the numbers seed each one, so a restart goes on where it was killed.
    int first = 1;
    int last = 1;
    /// Where the register writes what it was told, line by line.
    QString log;
};

/// Signs on to the register and works its shift. Answers 0 at the end, 3 when the connection was lost.
int workShift(const RegisterShift& shift);

/// How the driver reaches the program and the server.
struct DayRun {
    DayPlan plan;
    DataSource source;
    QString regdb;
    /// The program whose "register" command works a shift.
    QString program;
    /// Where each register's log goes.
    QString folder;
    /// A shell command that crashes the server and starts it again; needed for crashes.
    QString crashCommand;
    /// The server's log, read for deadlocks of the day's connections; empty to skip it.
    QString serverLog;
};

/// What the driver saw.
struct DayCounts {
    int operations = 0;
    int kills = 0;
    /// Kills that fell while the register was inside an operation, and how many fell inside each kind.
    int killsMidOperation = 0;
    QMap<QString, int> killsInside;
    int serverCrashes = 0;
    int restarts = 0;
    qint64 milliseconds = 0;
};

/// Runs the day and answers once every register has worked its whole share.
DayCounts driveDay(const DayRun& run);

/// What the day left, as compared with the registers' logs.
struct DayVerdict {
    /// Sales and quick sales reported as saved, and invoices reported as voided.
    int saved = 0;
    int voided = 0;
    int refused = 0;
    /// The refusals by text, with how often each came.
    QMap<QString, int> refusals;
    /// Each fault found, worded for the report; empty when the day held together.
    QStringList faults;
};

/// Reads the logs of the day and checks the database against them: every sale reported as saved exists once with its
/// lines and payments, no sale exists in part, every void reported as done has given back the invoice's stock, money
/// and accounts exactly once and no void is half done, every deposit reported as saved exists once with its lines,
/// invoice, entry and void numbers have no duplicate and no gap,
/// no operation met a deadlock or an unexpected error, no invoice has its lines or payments in another period than its
/// header, and no associate owes more on a line than the line's maximum. The books check is the caller's.
DayVerdict judgeDay(Connection& db, const DayRun& run);

} // namespace nivar
