/*
 * Runs scripts/migrate and psql as child processes against a real PostgreSQL server and checks the
 * schema and data they leave. The first test takes a database of its own from the first migration
 * to the newest and compares its catalog with that of the sample database, so sample must already
 * be built and the server role must be allowed to create and drop databases. The SchemaVersion
 * tests work in the scenario's database, where rows added to or taken from gemigracion make it
 * seem newer or older than programSchemaVersion().
 */
#include "db/dialect.h"
#include "db/schema_version.h"
#include "support/scenario.h"

#include <QProcess>
#include <QUuid>

namespace nivar {
namespace {

struct Ran {
    int exitCode = -1;
    QString output;
};

/// Runs a program to its end, on the test server that the environment names.
Ran runProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    // Errors are read with the rest, so a refusal's message can be matched and an empty output
    // means silence on both channels.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(120'000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

Ran migrate(const QString& database) {
    return runProgram("scripts/migrate", {"-d", database});
}

// Connects to the postgres database because a session cannot drop the database it is in.
void onServer(const QString& statement) {
    Connection({.dsn = "rt80", .userdsn = "rt80", .database = "postgres"}).run(statement);
}

/// An empty database of its own for as long as it lives.
class EmptyDatabase {
public:
    // template0 has no local additions, which would otherwise turn up in the schema comparison.
    // name is declared below, yet as a member it is set before this body runs.
    EmptyDatabase() { onServer("create database " + name + " template template0 encoding 'UTF8'"); }
    // PostgreSQL refuses to drop a database in use, so force ends the sessions still connected.
    ~EmptyDatabase() { onServer("drop database " + name + " with (force)"); }
    EmptyDatabase(const EmptyDatabase&) = delete;
    EmptyDatabase& operator=(const EmptyDatabase&) = delete;

    DataSource source() const { return {.dsn = "rt80", .userdsn = "rt80", .database = name}; }

    // Id128 gives 32 hex digits without braces or hyphens, so the name has 40 characters, needs no
    // quotes in SQL and stays under PostgreSQL's limit of 63 bytes.
    const QString name = "upgrade_" + QUuid::createUuid().toString(QUuid::Id128);
};

/// What the schema is made of, one line per column, key, index, check, routine, view or trigger.
QStringList schemaOf(Connection& db) {
    // concat_ws leaves nulls out, so a column without a length or default still gives a line.
    // Routines and views go in as md5 sums, which show that a body differs but not where. A
    // column's position counts too: one that a migration appends must stand at the same place in a
    // new company.
    const Table lines = db.query(R"(
        select concat_ws(' ', 'column', table_schema, table_name, ordinal_position, column_name, data_type,
                         character_maximum_length, numeric_precision, numeric_scale, is_nullable, column_default,
                         collation_name, is_identity, is_generated, generation_expression) as line
        from information_schema.columns where table_schema not in ('pg_catalog', 'information_schema')
        union all
        select concat_ws(' ', 'table', n.nspname, c.relname, c.relkind, array_to_string(c.reloptions, ','))
        from pg_class c join pg_namespace n on n.oid = c.relnamespace
        where n.nspname not in ('pg_catalog', 'information_schema', 'pg_toast')
        union all
        select concat_ws(' ', 'index', schemaname, indexdef) from pg_indexes
        where schemaname not in ('pg_catalog', 'information_schema')
        union all
        select concat_ws(' ', 'constraint', n.nspname, cast(k.conrelid as regclass), k.conname,
                         pg_get_constraintdef(k.oid))
        from pg_constraint k join pg_namespace n on n.oid = k.connamespace
        where n.nspname not in ('pg_catalog', 'information_schema')
        union all
        select concat_ws(' ', 'routine', cast(p.oid as regprocedure), md5(p.prosrc), p.proconfig)
        from pg_proc p join pg_namespace n on n.oid = p.pronamespace
        where n.nspname not in ('pg_catalog', 'information_schema')
        union all
        select concat_ws(' ', 'view', schemaname, viewname, md5(definition)) from pg_views
        where schemaname not in ('pg_catalog', 'information_schema')
        union all
        select concat_ws(' ', 'trigger', pg_get_triggerdef(oid)) from pg_trigger where not tgisinternal
        union all
        select concat_ws(' ', 'collation', collname, collprovider, colliculocale, collisdeterministic)
        from pg_collation where collnamespace <> cast('pg_catalog' as regnamespace)
        union all
        select concat_ws(' ', 'extension', extname, extversion) from pg_extension
        order by 1)");
    return lines.texts("line");
}

// Works one way and ignores repeats: {a, a, b} against {a} gives {b}. A full comparison calls it
// twice, with the lists exchanged.
QStringList onlyIn(const QStringList& these, const QStringList& those) {
    QStringList lines;
    for (const QString& line : these)
        if (!those.contains(line))
            lines += line;
    return lines;
}

// Read before and after the migration, so it may name only columns that both schemas have.
const char* const saleColumns = "select d.cnumdocume, d.nmontotota, l.cnumproduc, l.ncantidad, p.ccodformpa "
                                "from fadocument d join fadetadocu l on l.nconsdocum = d.nconsdocum "
                                "join fapagodocu p on p.nconsdocum = d.nconsdocum order by 1";

TEST(Migrations, ACompanyMadeBeforeThemKeepsItsSalesAndGetsTheSchemaOfANewOne) {
    // As the program made a company before there were migrations: the first one alone, through psql, unrecorded.
    const EmptyDatabase old;
    // -X ignores the user's psqlrc, -1 makes the file one transaction, and ON_ERROR_STOP turns a
    // failed statement into a nonzero exit, where psql would otherwise go on. The file's path is
    // relative, so the working directory matters.
    const Ran baseline =
        runProgram("/usr/lib/postgresql/15/bin/psql", {"-X", "-q", "-1", "-v", "ON_ERROR_STOP=1", "-d", old.name, "-f",
                                                       "schema/migrations/0001-baseline.sql"});
    ASSERT_EQ(baseline.exitCode, 0) << baseline.output.toStdString();
    QStringList sale;
    {
        Connection db(old.source());
        db.run("insert into gecompania (ccodiclien, cdetalle, cbasehisto) values ('0001', 'ASOCIACIÓN', 'histo')");
        db.run("insert into fadocument (cnumdocume, ccodigocaj, cnombrecli, nmontotota, dfechacrea) "
               "values ('00000042', '0001', 'ANA', 1130, localtimestamp(0))");
        db.run("insert into fadetadocu (nconsdocum, norden, cnumproduc, ncantidad) "
               "select nconsdocum, 1, '000000000000001', 2 from fadocument");
        db.run("insert into fapagodocu (cnumdocume, ccodformpa, nconsdocum, ccodigocaj) "
               "select cnumdocume, '01', nconsdocum, ccodigocaj from fadocument");
        const Table rows = db.query(saleColumns);
        for (const Row& row : rows)
            sale += row.text("cnumdocume") + "|" + row.text("nmontotota") + "|" + row.text("cnumproduc") + "|" +
                    row.text("ncantidad") + "|" + row.text("ccodformpa");
        // Without this, two empty lists would pass as a sale that was kept.
        ASSERT_EQ(sale.size(), 1);
        // Numbered by hand with 41, so the insert after the migration has to get 42; numbering
        // that began afresh would give 1.
        db.run("insert into cctranscxp (nnumconsec, ccodigocaj) values (41, '0001')");
    }

    const Ran first = migrate(old.name);
    ASSERT_EQ(first.exitCode, 0) << first.output.toStdString();
    EXPECT_EQ(migrate(old.name).output, "") << "a second run applies nothing";

    Connection db(old.source());
    QStringList kept;
    for (const Row& row : db.query(saleColumns))
        kept += row.text("cnumdocume") + "|" + row.text("nmontotota") + "|" + row.text("cnumproduc") + "|" +
                row.text("ncantidad") + "|" + row.text("ccodformpa");
    EXPECT_EQ(kept, sale);
    EXPECT_EQ(db.value("select cdetalle from gecompania").text(), "ASOCIACIÓN");
    // A client's balance movement that the older schema numbered by hand is followed by the database's numbers.
    EXPECT_EQ(
        db.value(dialect::returning("insert into cctranscxp (ccodigocaj) values ('0001')", "nnumconsec")).integer(),
        42);

    const Table recorded = db.query("select nmigracion from gemigracion order by 1");
    ASSERT_EQ(recorded.size(), size_t(programSchemaVersion()));
    // The numbers run from 1 without a gap. The baseline is among them although psql applied it
    // unrecorded, so migrate has to enter it too.
    for (int number = 1; number <= programSchemaVersion(); ++number)
        EXPECT_EQ(recorded[size_t(number - 1)].number("nmigracion"), Decimal(number));
    EXPECT_EQ(runProgram("scripts/migrate", {"--latest"}).output.trimmed(), QString::number(programSchemaVersion()))
        << "the program counts the migrations as scripts/migrate does";

    // The sample company is built by the same migrations from an empty database.
    Connection fresh({.dsn = "rt80", .userdsn = "rt80", .database = "sample"});
    const QStringList upgraded = schemaOf(db);
    const QStringList made = schemaOf(fresh);
    EXPECT_THAT(onlyIn(upgraded, made), IsEmpty()) << "only in the upgraded company";
    EXPECT_THAT(onlyIn(made, upgraded), IsEmpty()) << "only in a new company";
    // If the catalog query found nothing in either database, both differences above would be empty
    // as well.
    EXPECT_GT(made.size(), 1000);
}

using SchemaVersion = Scenario;

TEST_F(SchemaVersion, TheProgramOpensOnlyADatabaseOfItsOwnSchema) {
    EXPECT_NO_THROW(session.loadCompany());

    given("insert into gemigracion (nmigracion, cnombre) values (:number, 'from-a-later-program')",
          {{"number", programSchemaVersion() + 1}});
    EXPECT_THAT(refusalOf([&] { session.loadCompany(); }), Mentions("más reciente"));

    // Takes away the later row added above and the program's own last one: at version 12, rows 13
    // and 12 go and 11 is the highest left.
    given("delete from gemigracion where nmigracion >= :number", {{"number", programSchemaVersion()}});
    EXPECT_THAT(refusalOf([&] { session.loadCompany(); }), Mentions("ponerla al día"));
}

TEST_F(SchemaVersion, AWorkstationReadsTheMigrationsAndRecordsNone) {
    Workstation cashier(company, "CAJERA", Role::Working);
    for (const char* statement : {"delete from gemigracion", "insert into gemigracion values (99, 'x', '', null)"}) {
        try {
            cashier.session.db.run(statement);
            // A statement that goes through throws nothing, so the failure has to be recorded by
            // hand.
            ADD_FAILURE() << statement;
        } catch (const DbError& error) {
            // PostgreSQL's insufficient_privilege: the refusal must come from missing rights, not
            // from a mistake in the statement.
            EXPECT_EQ(error.state, "42501") << statement;
        }
    }
}

TEST_F(SchemaVersion, MigratingLeavesANewerDatabaseAsItIs) {
    given("insert into gemigracion (nmigracion, cnombre) values (:number, 'from-a-later-program')",
          {{"number", programSchemaVersion() + 1}});
    // Taken after the row is added, so that only what migrate does can show as a change.
    const Table before = businessDigest(db);
    const Ran refused = migrate(company.source().database);
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_THAT(refused.output, Mentions("a newer program made it"));
    EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
}

} // namespace
} // namespace nivar
