#include "base/texts.h"
#include "day/day.h"
#include "day/day_log.h"
#include "db/connection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace nivar {
namespace {

/// What an associate may owe on credit line 01 during the day.
constexpr int dayCreditLimit = 40000;

/// The tables that hold a register's settings, copied for each register that the day adds.
constexpr const char* registerTables[] = {"facajas",    "faparacaja", "fapagoxcaj", "fabodexcaj",
                                          "faderanufa", "falineaxca", "factacoxca", "faprodxcaj"};

QString registerCode(int n) {
    return QString::number(n).rightJustified(4, '0');
}

/// One register's process and how far it has gone.
struct Worker {
    QString code;
    int first = 1;
    int last = 0;
    QString log;
    pid_t pid = 0;
    qint64 read = 0;
    /// The last operation that it started, and its kind.
    int started = 0;
    QString kind;
    bool inside = false;
    bool finished = false;
};

/// The events that a register writes while an operation goes on.
const QStringList stepsWithin{"PID", "VOIDING", "DEPOSITED"};

/// Kinds of operation that some kills wait for, in turn with kills of whatever is under way, so that each of these
/// is struck in the middle too.
const QStringList awaitedKinds{"anulacion", "venta rapida"};

/// Follows the lines that the register has written since the last look.
void follow(Worker& worker) {
    const std::vector<QStringList> lines = DayLog::read(worker.log);
    for (auto line = lines.begin() + std::min<qint64>(worker.read, qint64(lines.size())); line != lines.end(); ++line) {
        const QString& event = line->at(0);
        if (event == "OP") {
            worker.started = line->at(1).toInt();
            worker.kind = line->value(2);
            worker.inside = true;
        } else if (!stepsWithin.contains(event)) {
            worker.inside = false;
        }
    }
    worker.read = qint64(lines.size());
}

/// Stops the register's process, and answers once it has stopped or ended: from then on its log says where it is.
void stopAndSettle(pid_t pid) {
    ::kill(pid, SIGSTOP);
    const QString stat = QString("/proc/%1/stat").arg(pid);
    for (;;) {
        QFile file(stat);
        if (!file.open(QIODevice::ReadOnly))
            return;
        // The state follows the program's name, which stands in parentheses.
        const QByteArray line = file.readAll();
        const qsizetype name = line.lastIndexOf(')');
        const char state = name >= 0 && name + 2 < line.size() ? line[name + 2] : 'X';
        if (QByteArray("TtZX").contains(state))
            return;
        std::this_thread::yield();
    }
}

pid_t spawn(const DayRun& run, const Worker& worker) {
    const QStringList arguments{run.program,  "register",
                                "--dsn",      run.source.dsn,
                                "--user",     run.source.userdsn,
                                "--database", run.source.database,
                                "--regdb",    run.regdb,
                                "--register", worker.code,
                                "--seed",     QString::number(run.plan.seed),
                                "--first",    QString::number(std::max(worker.started + 1, worker.first)),
                                "--last",     QString::number(worker.last),
                                "--log",      worker.log};
    std::vector<QByteArray> bytes;
    for (const QString& argument : arguments)
        bytes.push_back(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& argument : bytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("Cannot start " + run.program.toStdString());
    return pid;
}

} // namespace

void prepareDay(Connection& db, const DayPlan& plan) {
    Transaction transaction(db);
    db.run("update facajas set ccodigousu = 'ADMIN'");
    for (const char* table : registerTables) {
        const QString columns = QString("jsonb_build_object('ccodigocaj', lpad(cast(n as text), 4, '0')") +
                                (table == QString("facajas") ? ", 'cnombrecaj', 'Caja ' || n" : "") + ")";
        db.run(QString("insert into %1 select (jsonb_populate_record(null::%1, to_jsonb(r) || %2)).* "
                       "from %1 r, generate_series(3, :registers) n where r.ccodigocaj = '0002'")
                   .arg(table, columns),
               {{"registers", plan.registers}});
        // The restaurant's register, which every cashier serves and none closes, unless the company has it.
        db.run(QString("insert into %1 select (jsonb_populate_record(null::%1, to_jsonb(r) || %2)).* "
                       "from %1 r, (values (90)) as v (n) where r.ccodigocaj = '0002' and not exists "
                       "(select 1 from %1 where ccodigocaj = '0090')")
                   .arg(table, columns));
    }
    // Its bills are posted under an entry type of their own.
    db.run("insert into cotipasien (ctipasient, cdesasien, nconsecuti, cutilconta) select 'RES', 'Ventas de "
           "restaurante', 7000001, 'S' where not exists (select 1 from cotipasien where ctipasient = 'RES')");
    db.run(
        "insert into faparasoda (ctipasient, cservicios, nservicios, cimpuestos, nimpuestos, ccuentaser, ccuentaimp) "
        "select 'RES', '3', 10, '3', 13, '4-01-01-002', '2-01-02-001' where not exists (select 1 from faparasoda)");
    // Each register has a ticket register of the same code, as ticket register 0005 is set up.
    for (const char* table : {"fpcajas", "fpparacaja", "fppagoxcaj", "fplineaxca"}) {
        db.run(QString("insert into %1 select (jsonb_populate_record(null::%1, to_jsonb(r) || "
                       "jsonb_build_object('ccodigocaj', lpad(cast(n as text), 4, '0')))).* "
                       "from %1 r, generate_series(1, :registers) n where r.ccodigocaj = '0005' and n <> 5")
                   .arg(table),
               {{"registers", plan.registers}});
    }
    db.run("update ccclientes set nmntsalcxp = 100000000");
    // What an associate may owe on line 01 is the line's maximum, which the day's credits soon reach.
    db.run("delete from crdispxlin where ccodigolin = '01'");
    db.run("update crcodlinea set ndispxsala = 0, ccapacpago = 'N', nmontomaxi = :maximum where ccodigolin = '01'",
           {{"maximum", dayCreditLimit}});
    db.run("update decdeducci set cdispocred = 'N'");
    // The shop's stock is topped up for the length of the day, by an adjustment with its movements and layers, so
    // that only the scarce products run out. Products 9 to 12 keep what they have.
    const Bindings topUp{{"units", std::max(plan.operations / 4, 1)}};
    const QString stocked = "cnumproduc in (select cnumproduc from inproducto where cmaneexist = 'S' "
                            "and cnumproduc not between '007441000000009' and '007441000000012')";
    db.run("insert into inmovinven (cnumproduc, cunimedida, ccodmovinv, ctipodocum, cllavedocu, dfechamovi, "
           "ncantidad, ccodbodega, npreciouni, npreciotot, nexistante, nexistdesp, npreciodes, cdescripci, ccodigousu) "
           "select e.cnumproduc, e.cunimedida, '0004', 'AJ', 'AJ000400000000002', current_date, :units, "
           "e.ccodbodega, p.npreciouni, p.npreciouni * :units, e.nexistenci, e.nexistenci + :units, p.npreciouni, "
           "'Inventario para la jornada', 'ADMIN' from inexistenc e join inproducto p on p.cnumproduc = e.cnumproduc "
           "where e.ccodbodega = '0001' and e." +
               stocked,
           topUp);
    db.run("update inexistenc set nexistenci = nexistenci + :units where ccodbodega = '0001' and " + stocked, topUp);
    db.run("update inproducto set nexistenci = nexistenci + :units where " + stocked, topUp);
    db.run("insert into invalprodu (cnumproduc, dfechacomp, cllavedocu, ncantidad, npreciocos, nexistenci) "
           "select cnumproduc, current_date, 'AJ000400000000002', :units, npreciouni, :units from inproducto "
           "where ctipvaluac in ('F', 'L') and " +
               stocked,
           topUp);
    // The commissions earned before the day wait for their rates: the local ones and as many in dollars.
    db.run(
        "insert into cppagocomi (nconsdocum, cnumdocume, cnumproduc, ccodigousu, ccodprovee, cidcliente, dfechafact, "
        "dfechafina, dfechapago, ndiasatras, nporcentaj, nmontotalp, ccodmoneda, ccodicajer, cestadocom) "
        "select nconsdocum, cnumdocume, cnumproduc, ccodigousu, ccodprovee, cidcliente, dfechafact, dfechafina, "
        "dfechapago, ndiasatras, nporcentaj, nmontotalp / 500, '002', ccodicajer, cestadocom from cppagocomi "
        "where ccodmoneda = '001'");
    db.run("update cppagocomi set ntipocambi = 0");
    transaction.commit();
}

DayCounts driveDay(const DayRun& run) {
    const DayPlan& plan = run.plan;
    QDir().mkpath(run.folder);
    std::vector<Worker> workers;
    for (int n = 1, first = 1; n <= plan.registers; ++n) {
        const int share = plan.operations / plan.registers + (n <= plan.operations % plan.registers ? 1 : 0);
        Worker worker{.code = registerCode(n), .first = first, .last = first + share - 1};
        worker.log = QDir(run.folder).filePath("caja-" + worker.code + ".log");
        worker.started = first - 1;
        QFile::remove(worker.log);
        workers.push_back(worker);
        first += share;
    }

    DayCounts counts;
    QElapsedTimer clock;
    clock.start();
    QRandomGenerator random(plan.seed);
    for (Worker& worker : workers)
        worker.pid = spawn(run, worker);

    qint64 lastProgress = 0;
    int done = 0;
    while (std::ranges::any_of(workers, [](const Worker& w) { return !w.finished; })) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        int progress = 0;
        for (Worker& worker : workers) {
            follow(worker);
            progress += worker.started - worker.first + 1;
        }
        if (progress != done) {
            done = progress;
            lastProgress = clock.elapsed();
        }
        if (clock.elapsed() - lastProgress > 180000)
            throw std::runtime_error("The day is stuck: no register has started an operation for three minutes.");

        // The kills and crashes are spread evenly over the operations.
        if (counts.kills < plan.kills && done * (plan.kills + 1) >= (counts.kills + 1) * plan.operations) {
            // Every other kill waits a while for a register inside the awaited kind struck least so far, so that a
            // kind whose wait ran out is waited for again by the next.
            const QString awaited =
                counts.kills % 2 == 1
                    ? *std::ranges::min_element(awaitedKinds, {},
                                                [&](const QString& kind) { return counts.killsInside.value(kind); })
                    : QString();
            std::vector<Worker*> candidates;
            for (Worker& worker : workers) {
                if (worker.pid > 0 && worker.inside && (awaited.isEmpty() || worker.kind == awaited))
                    candidates.push_back(&worker);
            }
            // It gives up waiting half-way to the next kill, so that the day's last kill is never outlived: the
            // operations tell how far the day has gone, however slowly a loaded machine works them.
            const bool overdue = 2 * done * (plan.kills + 1) >= (2 * counts.kills + 3) * plan.operations;
            const bool waiting = !awaited.isEmpty() && !overdue;
            for (Worker& worker : workers) {
                if (candidates.empty() && !waiting && worker.pid > 0 && worker.inside)
                    candidates.push_back(&worker);
            }
            if (candidates.empty() && !waiting) {
                for (Worker& worker : workers) {
                    if (worker.pid > 0)
                        candidates.push_back(&worker);
                }
            }
            Worker* victim = candidates.empty() ? nullptr : candidates[random.bounded(int(candidates.size()))];
            if (victim) {
                // A moment into the operation, so that the kill falls inside the posting's transaction.
                std::this_thread::sleep_for(std::chrono::microseconds(random.bounded(3000)));
                // Stopped, the register writes nothing more: what its log says now is where the kill lands.
                stopAndSettle(victim->pid);
                follow(*victim);
                // An awaited operation that ended meanwhile is waited for again, while the wait lasts.
                if (waiting && !(victim->inside && victim->kind == awaited)) {
                    ::kill(victim->pid, SIGCONT);
                    victim = nullptr;
                }
            }
            if (victim) {
                counts.killsMidOperation += victim->inside;
                if (victim->inside)
                    ++counts.killsInside[victim->kind];
                ::kill(victim->pid, SIGKILL);
                ++counts.kills;
            }
        }
        if (counts.serverCrashes < plan.serverCrashes &&
            2 * done * (plan.serverCrashes + 1) >= (2 * counts.serverCrashes + 1) * plan.operations) {
            if (std::system(run.crashCommand.toLocal8Bit().constData()) != 0)
                throw std::runtime_error("The server could not be crashed and started again.");
            ++counts.serverCrashes;
        }

        for (Worker& worker : workers) {
            int status = 0;
            if (worker.pid <= 0) {
                // Started again at once: its register is free as soon as the server has ended the dead session.
                if (!worker.finished) {
                    worker.pid = spawn(run, worker);
                    ++counts.restarts;
                }
                continue;
            }
            if (waitpid(worker.pid, &status, WNOHANG) != worker.pid)
                continue;
            follow(worker);
            worker.pid = 0;
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                worker.finished = true;
            else if (worker.started >= worker.last && !worker.inside)
                worker.finished = true;
            else if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            else if (!WIFSIGNALED(status))
                throw std::runtime_error("Register " + worker.code.toStdString() + " ended with status " +
                                         std::to_string(status));
            // A killed operation counts as worked: the register goes on with the next one.
            if (worker.started >= worker.last)
                worker.finished = true;
        }
    }
    counts.operations = plan.operations;
    counts.milliseconds = clock.elapsed();
    return counts;
}

} // namespace nivar
