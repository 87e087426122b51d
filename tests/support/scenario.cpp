/*
 * Gives each test a database cloned from the sample, a workstation signed on to it, and the means
 * to set a scene and judge what an operation did. Scene statements go through `given`, which keeps
 * the session's catalogue in step with the schema. The heavier checks use further connections to
 * the same database, since locks and uncommitted work can only be judged from outside the session
 * that makes them.
 */
#include "support/scenario.h"
#include "support/moment.h"
#include "support/row_waits.h"
#include "support/rows_as_text.h"

#include "base/texts.h"

#include <QFile>
#include <QThread>
#include <QUuid>

#include <atomic>
#include <iostream>
#include <latch>
#include <thread>

namespace nivar {
namespace {

// Connects to the "postgres" database, because PostgreSQL cannot drop the database that a
// connection is using.
void onServer(const QString& statement) {
    Connection({.dsn = "rt80", .userdsn = "rt80", .database = "postgres"}).run(statement);
}

Settings settingsOf(const TestCompany& company, Role role) {
    Settings settings;
    settings.set("database/regdb", company.folder().filePath("REGDB.INI"));
    // The program's own folder for prints and workbooks, not made yet.
    settings.set("output/folder", company.folder().filePath("impresos"));
    // As the owner, no log user is set here.
    if (role == Role::Working)
        settings.set("database/log_user", logRole);
    return settings;
}

DataSource sourceOf(const TestCompany& company, Role role) {
    DataSource source = company.source();
    if (role == Role::Working)
        source.userdsn = workingRole;
    return source;
}

/// A statement that yields a digest of each table's rows, logs aside.
QString fingerprintQuery(Connection& db) {
    const Table tables = db.query("select schemaname || '.' || tablename as name from pg_tables "
                                  "where schemaname not in ('pg_catalog', 'information_schema', 'histo') "
                                  "and tablename not in ('gecerrores', 'gelogsqlse') order by 1");
    QStringList selects;
    // Summing the row hashes makes the digest independent of the order in which rows are read, and
    // the "C" collation keeps the hash independent of the database's own. An empty table gives
    // NULL.
    for (const QString& table : tables.texts("name")) {
        selects += QString("select '%1' as name, sum(hashtextextended(cast(t as text) collate \"C\", 0)) as digest "
                           "from %1 t")
                       .arg(table);
    }
    return selects.join(" union all ");
}

} // namespace

Table businessDigest(Connection& db) {
    return db.query(fingerprintQuery(db));
}

QStringList changedTables(const Table& before, const Table& after) {
    // Both digests must cover the same tables, as each name in `after` is looked up in `before`.
    return after.filtered([&](const Row& table) { return *before.find("name", table["name"]) != table; }).texts("name");
}

TestCompany::TestCompany()
    : source_{.dsn = "rt80", .userdsn = "rt80", .database = "test_" + QUuid::createUuid().toString(QUuid::Id128)} {
    // The name is "test_" and 32 hexadecimal digits, so it needs no quoting in SQL. PostgreSQL
    // refuses to copy a template that other sessions are connected to, so nothing may stay
    // connected to `sample`.
    onServer("create database " + source_.database + " template sample strategy file_copy");
    writeRegdb(folder_.path());
}

TestCompany::~TestCompany() {
    // Without force, a connection still open on the database would make the drop fail.
    onServer("drop database " + source_.database + " with (force)");
}

// The session is handed `user`, which is therefore declared before it: built earlier and destroyed
// later.
Workstation::Workstation(const TestCompany& company, const QString& userCode, Role role)
    : session(settingsOf(company, role), sourceOf(company, role), user) {
    // The workstation's clock goes on as the server's does, over midnight too. The work date is the sample's day, as a
    // shop's that signed on before midnight, at the clock's moment while the clock is on it and at its end after.
    session.clock = testClock;
    // At 00:10 on the day after the sample's, this gives 23:59:59.999 of the sample's day.
    session.vpbdfechahoy = std::min(session.clock(), QDateTime(sampleDay(), QTime(23, 59, 59, 999)));
    session.devices = output.devices();
    session.loadCompany();
    const Row row = session.db.find("geadminusu", {{"ccodigousu", userCode}}).value();
    session.vpbc_codusuario = userCode;
    session.vpbc_nomusuario = row.text("cnomusuari");
    session.administrador = row.text("ctipusario") == "A";
}

void Scenario::givenScript(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QString script;
    // Each line gets its newline back, the last one too, so a final ";" ends its statement even
    // where the file has no newline after it.
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
        script += line.startsWith("--") ? QString() : line + '\n';
    // Only a semicolon at the very end of a line separates statements; one inside a line stays in
    // its statement.
    for (const QString& statement : script.split(";\n", Qt::SkipEmptyParts)) {
        if (!statement.trimmed().isEmpty())
            given(statement);
    }
}

void Scenario::given(const QString& statement, const Bindings& bindings) {
    db.run(statement, bindings);
    // The first word decides: "create table x" gives "create". What the catalogue learnt of the
    // schema may no longer hold after such a statement.
    if (isOneOf(statement.trimmed().section(' ', 0, 0), {"alter", "create", "drop"}))
        session.catalogue.forget();
}

QStringList Scenario::rows(const QString& select, const Bindings& bindings) {
    return rowsAsText(db, select, bindings);
}

void Scenario::takeEveryRight() {
    session.menuGrants = [](Session&, const QString&) { return false; };
    const Bindings user{{"user", session.vpbc_codusuario}};
    given("delete from gederefact where ccodigousu = :user", user);
    given("delete from gederechos where cidusuario = :user", user);
    given("delete from geuserxgro where ccodigousu = :user", user);
    // This changes the flag in the database only; `session.administrador` keeps what was read at
    // sign-on.
    given("update geadminusu set ctipusario = 'U' where ccodigousu = :user", user);
}

void Scenario::noteTransactionsOf(const QStringList& tables) {
    given("create table if not exists noted_writes (tabla varchar(40), transaccion bigint)");
    // Every statement of one transaction gets the same txid_current(). The notes belong to the
    // transaction that writes them, so a rollback removes them too.
    given("create or replace function note_write() returns trigger language plpgsql as $$ begin "
          "insert into noted_writes values (tg_table_name, txid_current()); return null; end $$");
    for (const QString& table : tables)
        given("create trigger noted_write after insert or update or delete on " + table +
              " for each statement execute function note_write()");
}

int Scenario::transactionsNoted() {
    // Three writes in one transaction count as 1; the same three, each committed alone, count as
    // 3.
    return int(value("select count(distinct transaccion) from noted_writes").integer());
}

// Catches a Refusal only; any other exception goes on to the caller.
QString Scenario::refusalOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Refusal& refusal) {
        return refusal.message.text;
    }
    ADD_FAILURE() << "The action was not refused.";
    return {};
}

int Scenario::race(int workstations, const std::function<void(Workstation&, int)>& action) {
    std::atomic<int> completed = 0;
    // Each thread signs on first and then waits here for the others, so that the actions start
    // together and not in the order in which the connections were made.
    std::latch ready(workstations);
    std::vector<std::jthread> threads;
    for (int number = 0; number < workstations; ++number) {
        threads.emplace_back([&, number] {
            Workstation own(company, "ADMIN", Role::Working);
            own.session.vpbc_codiclient = session.vpbc_codiclient;
            ready.arrive_and_wait();
            if (guarded(own.session, [&] { action(own, number); }))
                ++completed;
            else // what stopped it, for the test that counts the ones that ended
                std::cerr << "Workstation " << number << " stopped: " << own.user.told().join(" | ").toStdString()
                          << "\n";
        });
    }
    // Destroying a jthread joins it, so `completed` is final when it is read below.
    threads.clear();
    return completed;
}

bool awaitAWaitFor(Connection& observer, Connection& holder, const std::function<bool()>& ended) {
    // The server's lock table is read anew at each look, and it names the connections that each waiter waits for.
    const Value holding = holder.value("select pg_backend_pid()");
    const auto waits = [&] {
        return observer.exists("select 1 from pg_locks where not granted and :holder = any(pg_blocking_pids(pid))",
                               {{"holder", holding}});
    };
    while (!waits()) {
        // The work may have waited and ended since the last look only if the holder let go, which it does not.
        if (ended())
            return waits();
        QThread::msleep(5);
    }
    return true;
}

void Scenario::expectNoCounterHeldWhileWaitingFor(const QString& product, const std::function<void()>& operation) {
    Connection holder(company.source());
    // Held by pointer so that the transaction can be ended, and the product released, in the
    // middle of the function.
    auto holding = std::make_unique<Transaction>(holder);
    holder.run("select 1 from inproducto where cnumproduc = :product for update", {{"product", product}});
    // `ended` is set whether the operation succeeds or not, so the wait below cannot outlast it;
    // `completed` tells the two apart.
    std::atomic<bool> completed = false, ended = false;
    std::jthread posting([&] {
        completed = guarded(session, operation);
        ended = true;
    });

    Connection observer(company.source());
    EXPECT_TRUE(awaitAWaitFor(observer, holder, [&] { return bool(ended); }))
        << "The operation did not wait for the product.";
    // The operation cannot go on while the product is held, so a counter it had locked would block
    // the probe for good. The limit turns that wait into an error.
    observer.run("set lock_timeout = '2s'");
    // Setting a column to itself takes the row locks of a real update and leaves the values as
    // they were.
    for (const char* counter :
         {"update cotipasien set nconsecuti = nconsecuti", "update faparametr set nnumdocume = nnumdocume",
          "update intipmovin set nconmovinv = nconmovinv"}) {
        // A transaction for each probe releases its counter before the next, and keeps one failed
        // probe from aborting those that follow.
        const Transaction probe(observer);
        EXPECT_NO_THROW(observer.run(counter)) << counter;
    }
    // Must come before the join, as the operation is still waiting for this row.
    holding.reset();
    posting.join();
    EXPECT_TRUE(completed) << user.told().join('\n').toStdString();
}

// For an operation of three statements, runs 1 to 3 fail one statement each, and run 4 finds none
// left to fail and ends the sweep.
void Scenario::sweepFailures(const std::function<void()>& operation, const QStringList& tolerated) {
    // On a connection of its own, the digest's statements are not counted by the hook on `db`, and
    // it sees only what was committed.
    Connection observer(company.source());
    const Table before = businessDigest(observer);

    for (int failing = 1;; ++failing) {
        // Each run probes the catalogue afresh, so that the statements keep their numbers; the column types that
        // forgetting learns again are not the operation's.
        session.catalogue.forget();
        int seen = 0;
        QString failed;
        db.sabotage = [&](const QString& statement) {
            const bool spared = std::ranges::any_of(tolerated, [&](const QString& t) { return statement.contains(t); });
            // Tolerated statements are not counted. Once the chosen one has failed, `seen` moves
            // past `failing`, so the statements after it, such as those that clean up, run
            // normally.
            if (spared || ++seen != failing)
                return false;
            failed = statement;
            return true;
        };
        // Drops the messages of earlier runs, so that those checked below come from this one.
        user.told();
        const bool completed = guarded(session, operation);
        // The hook refers to variables of this turn of the loop, so it must not outlive it.
        db.sabotage = nullptr;

        // Nothing failed, so the operation has fewer than `failing` statements that count.
        if (failed.isEmpty()) {
            EXPECT_TRUE(completed) << user.told().join('\n').toStdString();
            EXPECT_GT(failing, 1) << "The operation sent no statement.";
            return;
        }
        SCOPED_TRACE("Failing: " + failed.toStdString());
        ASSERT_FALSE(user.told().isEmpty()) << "The user was not told.";
        ASSERT_THAT(changedTables(before, businessDigest(observer)), IsEmpty());
        // A failure may have ended the program; the next run starts with it open again.
        user.ended = false;
    }
}

} // namespace nivar
