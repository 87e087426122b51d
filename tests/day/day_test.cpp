#include "day/bench.h"
#include "day/day.h"
#include "day/day_log.h"
#include "registers/register_family.h"
#include "support/books.h"
#include "support/rows_as_text.h"
#include "support/scenario.h"

#include <QDir>
#include <QProcess>

#include <iostream>
#include <memory>

namespace nivar {
namespace {

/// What the registers' logs of a day say: which operations of each kind came to their end, and what each deposited.
class DayLogs {
public:
    explicit DayLogs(const QString& folder) {
        for (const QFileInfo& file : QDir(folder).entryInfoList({"caja-*.log"}, QDir::Files)) {
            for (const QStringList& line : DayLog::read(file.filePath())) {
                if (line[0] == u"OP")
                    kinds_[line.value(1)] = line.value(2);
                else if (line[0] == u"END")
                    ended_[kinds_.value(line.value(1))] += line.value(1);
                else if (line[0] == u"DONE")
                    done_[kinds_.value(line.value(1))] += line.value(1);
                else if (line[0] == u"DEPOSITED")
                    deposits_[line.value(1)] += line.value(2);
            }
        }
    }
    /// The operations of the kind that came to their end, whatever they met, by number.
    QStringList ended(const QString& kind) const { return ended_.value(kind); }
    /// Those that did all they had to, among the kinds that say so by "DONE".
    QStringList done(const QString& kind) const { return done_.value(kind); }
    /// The tables of the deposits that the operation saved, one a deposit.
    QStringList deposits(const QString& n) const { return deposits_.value(n); }

private:
    QMap<QString, QString> kinds_;
    QMap<QString, QStringList> ended_;
    QMap<QString, QStringList> done_;
    QMap<QString, QStringList> deposits_;
};

class Day : public Scenario {
protected:
    DayRun run(const DayPlan& plan) { return run(plan, company); }
    DayRun run(const DayPlan& plan, const TestCompany& on) {
        return {.plan = plan,
                .source = on.source(),
                .regdb = on.folder().filePath("REGDB.INI"),
                .program = NIVAR_DAY_PROGRAM,
                .folder = on.folder().filePath("logs"),
                .serverLog = qEnvironmentVariable("PGHOST") + "/server.log"};
    }
};

// The floor's replay: the program's text with its values bound as pgbench's variables.
TEST(Bench, AReplayedStatementTakesEachValueAsTheProgramSendsIt) {
    const Sql statement =
        Sql::withMarkers("select ?, '?', ?, ?, ? from t where a = ?", {"a:b", Value(), "", qint64(12), "it's"});
    QStringList definitions{"v0=earlier"};
    EXPECT_EQ(withVariables(statement, definitions), "select :v1, '?', null, '', :v2 from t where a = :v3");
    EXPECT_THAT(definitions, ElementsAre("v0=earlier", "v1=a:b", "v2=12", "v3=it's"));
}

// The fair floor sells other products each time, with the numbers that the server gives it: every value that holds
// a product, a layer, the invoice's or entry's number or the header's identity is made of the replay's own.
TEST(Bench, TheFairReplayWritesItsOwnProductsAndNumbers) {
    const QString first = "008000000000013", second = "008000000000102";
    const SaleKeys keys{.products = {13, 102},
                        .layers = {{11178, 1}},
                        .cnumdocume = "000000000100008",
                        .cnumasient = "0000000008",
                        .nconsdocum = 8,
                        .range = 1000};
    const std::vector<Sql> statements{
        Sql::withMarkers("select n from fasaldocaj where ccodigocaj = ?", {"0001"}),
        Sql::withMarkers("select c from inproducto where c in (?)", {first + QChar(31) + second}),
        Sql::withMarkers("with n0 as (update c set n = n + ? returning n as upcoming) select n0, "
                         "nextval(pg_get_serial_sequence('fadocument', 'nconsdocum')) as d0",
                         {qint64(1)}),
        Sql::withMarkers("insert into fadocument (a, b, nconsdocum) values (?, ?, ?)",
                         {"000000000100008", "", qint64(8)}),
        Sql::withMarkers("update l set n = ? from unnest(cast(? as integer[]), cast(? as varchar[]))",
                         {qint64(8), "{11178,8,-1}", "{VE000000000000008,\"\"}"})};
    QStringList definitions;
    const QStringList script = fairReplayScript(statements, keys, definitions).split('\n', Qt::SkipEmptyParts);
    const QString product2 = "lpad(cast(:p2 as text), 15, '0')";
    EXPECT_THAT(script,
                ElementsAre("\\set p1 8000000000000 + 1 + 4 * random(0, 249)",
                            "\\set p2 8000000000000 + 2 + 4 * random(0, 249)", "\\startpipeline", "begin;",
                            "set local plan_cache_mode = force_generic_plan;", "set local random_page_cost = 1.1;",
                            "set local cpu_tuple_cost = 0.05;", "select n from fasaldocaj where ccodigocaj = :v0;",
                            "\\endpipeline",
                            "select c from inproducto where c in ((lpad(cast(:p1 as text), 15, '0') || cast(:v1 as "
                            "text) || " +
                                product2 + "));",
                            "with n0 as (update c set n = n + :v2 returning n as upcoming) select n0, "
                            "nextval(pg_get_serial_sequence('fadocument', 'nconsdocum')) as d0 \\gset k_",
                            "insert into fadocument (a, b, nconsdocum) values ((lpad(cast(cast(:k_n1 as bigint) - 1 "
                            "as text), 15, '0')), '', (cast(:k_d0 as text)));",
                            "update l set n = (cast(:k_d0 as text)) from unnest(cast((cast(:v3 as text) || "
                            "(select cast(min(nidcapa) as text) from invalprodu where cnumproduc = " +
                                product2 +
                                ") || cast(:v4 as text) || cast(:k_d0 as text) || cast(:v5 as text)) as "
                                "integer[]), cast((cast(:v6 as text) || lpad(cast(cast(:k_n0 as bigint) - 1 as "
                                "text), 10, '0') || cast(:v7 as text)) as varchar[]));",
                            "commit;"));
    EXPECT_THAT(definitions, ElementsAre("v0=0001", QString("v1=") + QChar(31), "v2=1", "v3={", "v4=,", "v5=,-1}",
                                         "v6={VE00000", "v7=,\"\"}"));
}

TEST_F(Day, EightRegistersHoldTogetherWhileWorkstationsAreKilled) {
    // A kill strikes where the driver finds a register. A day in which no kill came to land inside a void, inside a
    // quick sale and inside three operations in all did not bring its case about, and it is worked again on a fresh
    // copy of the company, a few times at most; every day worked must hold together, whatever its kills struck.
    constexpr int attempts = 3;
    std::unique_ptr<TestCompany> fresh;
    std::unique_ptr<Connection> freshDb;
    DayRun day;
    DayCounts counts;
    DayVerdict verdict;
    for (int attempt = 1;; ++attempt) {
        Connection& on = freshDb ? *freshDb : db;
        day = run({.seed = 55, .registers = 8, .operations = 400, .kills = 6}, fresh ? *fresh : company);
        prepareDay(on, day.plan);
        counts = driveDay(day);
        verdict = judgeDay(on, day);
        EXPECT_THAT(verdict.faults, IsEmpty()) << "day " << attempt;
        expectBooksBalance(on);
        const bool broughtAbout = counts.killsMidOperation >= 3 && counts.killsInside.value("anulacion") >= 1 &&
                                  counts.killsInside.value("venta rapida") >= 1;
        if (broughtAbout || attempt == attempts)
            break;
        std::cerr << "Day " << attempt << " brought about " << counts.killsMidOperation << " kills inside operations, "
                  << counts.killsInside.value("anulacion") << " inside a void and "
                  << counts.killsInside.value("venta rapida") << " inside a quick sale: it is worked again.\n";
        freshDb.reset();
        fresh = std::make_unique<TestCompany>();
        freshDb = std::make_unique<Connection>(fresh->source());
    }
    Connection& at = freshDb ? *freshDb : db;

    EXPECT_EQ(counts.kills, 6);
    EXPECT_GE(counts.killsMidOperation, 3);
    EXPECT_GE(counts.killsInside.value("anulacion"), 1);
    EXPECT_GE(counts.killsInside.value("venta rapida"), 1);
    EXPECT_GT(verdict.saved, 100);
    EXPECT_GT(verdict.voided, 5);
    // What each rarer kind of operation leaves, wherever the registers' logs say that one of that kind came to its end:
    // a kill may strike the only one of the day. Counts and requisitions of even numbers come from workbooks through
    // the forms' imports. Each ticket deposit sells a ticket in cash first and deposits it. A back-office operation
    // that found nothing to work on (a return before any purchase was applied) says "DONE" and leaves nothing.
    const DayLogs logs(day.folder);
    struct LeftBehind {
        const char* kind;
        bool imported;
        const char* rows;
        bool doneFindsNothing = false;
    };
    const LeftBehind leftBehind[]{
        // The storekeeper worked beside the registers: adjustments, transfers, cost notes and counts.
        {"ajuste", false, "select count(*) from inmovinven where ctipodocum = 'AJ' and cnumasient <> ''"},
        {"traslado", false, "select count(*) from inmovinven where ctipodocum = 'IN'"},
        {"nota de costo", false, "select count(*) from inmovcosto"},
        {"toma fisica", false, "select count(*) from inmovinven where ctipodocum = 'IF'"},
        {"toma fisica", true,
         "select count(*) from inhencfisi where cobservaci = 'CONTEO IMPORTADO' and cnumasient <> ''"},
        {"requisicion", false, "select count(*) from inmovinven where ctipodocum = 'RE'"},
        {"requisicion", true, "select count(*) from inrequisic where cnotarequi = '' and cstatusreq <> ''"},
        {"anulacion de requisicion", false, "select count(*) from inmovinven where ctipodocum = 'AR'", true},
        // Suppliers left goods on consignment, and some consignments were voided.
        {"consignacion", false, "select count(*) from inmovinven where ctipodocum = 'CO'"},
        {"anulacion de consignacion", false, "select count(*) from inmovinven where ctipodocum = 'AO'", true},
        // Suppliers' invoices were typed and applied into stock, and goods of applied invoices went back.
        {"compra", false, "select count(*) from inmovinven where ctipodocum = 'FA'", true},
        {"devolucion de compra", false, "select count(*) from inmovinven where ctipodocum = 'DC'", true},
        // The back office applied deposits in transit to the bank, each whole with its entry (the verdict's check).
        {"aplicacion bancaria", false,
         "select count(*) from baencadocu where ctipodocum = 'DEP' and cusuaplica <> '' and nmontomovi > 0 and "
         "cbenefbanc collate \"C\" like 'Dep. Cajas del día%'",
         true},
        // The ticket and restaurant registers deposited and closed while they sold.
        {"deposito de pasajes", false, "select (select count(*) from fpdetadepo) + (select count(*) from fphdetadep)"},
        {"cierre de pasajes", false, "select count(*) from fphsaldoca"},
        {"deposito de restaurante", false,
         "select (select count(*) from fadetadeso) + (select count(*) from fahdetades)"},
        {"cierre de restaurante", false, "select count(*) from fahfacsoda"},
        // Restaurant bills were voided from history once a closing had taken them: their payments were committed after
        // their closing.
        {"cierre de restaurante", false,
         "select count(*) from fahfacsoda d join fahsaldoca c on c.nconscierr = d.nconscierr where d.cestado = 'A' and "
         "exists (select 1 from fahpagsoda p where p.nconsfactu = d.nconsfactu and "
         "pg_xact_commit_timestamp(p.xmin) > pg_xact_commit_timestamp(c.xmin))"},
        {"anulacion de pasaje", false,
         "select count(*) from (select cstatdocum from fpdocument union all select cstatdocum from fphdocumen) t "
         "where cstatdocum = 'A'"}};
    for (const auto& [kind, imported, rows, doneFindsNothing] : leftBehind) {
        const QStringList ended = logs.ended(kind);
        const QStringList foundNothing = doneFindsNothing ? logs.done(kind) : QStringList();
        if (std::ranges::any_of(ended, [&](const QString& n) {
                return !foundNothing.contains(n) && (!imported || n.toInt() % 2 == 0);
            })) {
            EXPECT_GT(at.value(rows).integer(), 0) << kind << (imported ? ", imported" : "");
        }
    }
    for (const QString& n : logs.done("deposito de pasajes"))
        EXPECT_THAT(logs.deposits(n), Contains(ticketRegisters().deposits.live)) << "operation " << n.toStdString();
    // The cashiers billed at the restaurant's register through its bill builder, and voided some of its bills.
    EXPECT_GT(at.value("select count(*) from (select ccodigocaj from fafactsoda union all select ccodigocaj from "
                       "fahfacsoda) b where ccodigocaj = '0090'")
                  .integer(),
              0);
    EXPECT_GT(at.value("select count(*) from (select ccodigocaj, cestado from fafactsoda union all select ccodigocaj, "
                       "cestado from fahfacsoda) b where ccodigocaj = '0090' and cestado = 'A'")
                  .integer(),
              0);
    // Dollar card vouchers go into dollar deposits, which let the registers close.
    EXPECT_GT(
        at.value("select count(*) from (select ccodmoneda, ctipodepos from faencadepo union all "
                 "select ccodmoneda, ctipodepos from fahencadep) as d where ccodmoneda = '002' and ctipodepos = 'T'")
            .integer(),
        0);
    // Some sales are refused on purpose: the scarce products run out, and so does the credit of the two associates
    // who buy on credit at every register.
    EXPECT_THAT(verdict.refusals.keys(), Contains(Mentions("no es suficiente")));
    EXPECT_THAT(verdict.refusals.keys(), Contains(Mentions("El monto del crédito excede el disponible.")));
    EXPECT_THAT(rowsAsText(at, "select cidasociad from crprestamo where nsaldocred > 0 group by cidasociad order by 1"),
                ElementsAre("1001", "1002"));
    // Tickets were sold at ticket registers of their own, on credit too; closings moved some to history.
    EXPECT_GT(at.value("select count(distinct ccodigocaj) from (select ccodigocaj from fpdocument union all select "
                       "ccodigocaj from fphdocumen) t")
                  .integer(),
              3);
    EXPECT_GT(at.value("select count(*) from fppagodocu where ccodformpa = '99' and cdocumento <> ''").integer(), 0);
    // The back office converted the commissions' rates.
    EXPECT_EQ(rowsAsText(at, "select distinct ccodmoneda || ' ' || ntipocambi from cppagocomi order by 1"),
              (QStringList{"001 1.00", "002 " + at.value("select cast(round(ntipocamco, 2) as text) from cotipocambio "
                                                         "where ccodmoneda = '002' and dfechatipo = current_date")
                                                    .text()}));
}

TEST_F(Day, TheVerdictFindsSalesAndVoidsLostInPartOrNumberedWithAGap) {
    const DayRun day = run({.seed = 11, .registers = 2, .operations = 16, .kills = 0});
    prepareDay(db, day.plan);
    driveDay(day);
    ASSERT_THAT(judgeDay(db, day).faults, IsEmpty());
    // Broken below, each in its own way: the newest invoices that were not voided.
    const QStringList invoices =
        rows("select nconsdocum from fadocument where cstatdocum = 'N' order by cnumdocume desc");
    ASSERT_GE(invoices.size(), 3);
    const QString voided = value("select min(nconsdocum) from fadocument where cstatdocum = 'A'").text();
    ASSERT_FALSE(voided.isEmpty());
    const QString oldest = value("select nconsdocum from fadocument where cstatdocum = 'N' order by cnumdocume").text();

    given("delete from fadetadocu where nconsdocum = :id", {{"id", invoices[0]}});
    given("delete from fapagodocu where nconsdocum = :id", {{"id", invoices[1]}});
    given("delete from fadetadocu where nconsdocum = :id", {{"id", invoices[1]}});
    given("delete from fadocument where nconsdocum = :id", {{"id", invoices[1]}});
    given("update faparametr set nnumdocume = nnumdocume + 1");
    given("update fadocument set cstatdocum = 'N' where nconsdocum = :id", {{"id", voided}});
    given("update fapagodocu set cestadoact = 'A' where nconsdocum = :id", {{"id", oldest}});
    given("update intipmovin set nconmovinv = nconmovinv + 1 where ccodmovinv = (select cmovidevol from faparametr)");
    given("insert into fahpagodoc (nconsdocum, nconscierr) values (:id, 99)", {{"id", invoices[2]}});
    given("insert into crprestamo (cnumoperac, cidasociad, ccodigolin, nsaldocred) values ('X', '1003', '01', 40001)");
    // A ticket without its days, beyond the counter, and a voided one whose void left no entry.
    given("insert into fpdocument (cnumdocume, ccodigocaj, cstatdocum) values ('0000009000', '0001', 'A')");
    // A dollar commission at a rate of its own, which no conversion writes.
    given("update cppagocomi set ntipocambi = 3.21 where nidcomisio = (select min(nidcomisio) from cppagocomi where "
          "ccodmoneda = '002')");
    // Two counts and an entry after the last inventory entry: one count whose differences cancel, which writes no
    // entry by rule, and one of 5.00 that lost its entry.
    const qint64 entry =
        value("select coalesce(max(cast(cnumasient as bigint)), 0) from coasientos where ctipasient = 'INV'").integer();
    const auto numbered = [](qint64 number) { return QString::number(number).rightJustified(10, '0'); };
    for (const auto& [count, number] : {std::pair{9001, entry + 1}, std::pair{9002, entry + 2}}) {
        given("insert into inhencfisi (nconfisico, ctipasient, cnumasient) values (:count, 'INV', :number)",
              {{"count", count}, {"number", numbered(number)}});
        given("insert into inmovinven (ctipodocum, cllavedocu, ccodmovinv, npreciotot) select 'IF', :key, "
              "centrafisi, 5 from inparametr",
              {{"key", "IF" + QString::number(count)}});
    }
    given("insert into inmovinven (ctipodocum, cllavedocu, ccodmovinv, npreciotot) select 'IF', 'IF9001', "
          "csalidfisi, 5 from inparametr");
    given("insert into coasientos (ctipasient, cnumasient) values ('INV', :number)", {{"number", numbered(entry + 3)}});
    // Two deposits reported that the registers lost: one whole, one without its lines.
    given("insert into faencadeso (niddeposit) values (424242)");
    {
        DayLog log(day.folder + "/caja-0001.log");
        log.write({"DEPOSITED", "8", "fpencadepo", "989898"});
        log.write({"DEPOSITED", "8", "faencadeso", "424242"});
    }
    const QStringList faults = judgeDay(db, day).faults;
    EXPECT_THAT(faults, Contains("El depósito 989898 de fpencadepo se informó guardado y existe 0 veces con 0 líneas"));
    EXPECT_THAT(faults, Contains("El depósito 424242 de faencadeso se informó guardado y existe 1 veces con 0 líneas"));
    EXPECT_THAT(faults, Contains(Mentions("La toma física 9002 tomó el asiento INV")));
    EXPECT_THAT(faults, testing::Not(Contains(Mentions("9001"))));
    EXPECT_THAT(faults, Contains(QString("Asiento INV: faltan del %1 al %1").arg(entry + 2)));
    EXPECT_THAT(faults, Contains(Mentions("El pasaje 0000009000 existe en parte: 0 días")));
    EXPECT_THAT(faults, Contains(Mentions("La anulación del pasaje 0000009000 no está completa")));
    EXPECT_THAT(faults, Contains(Mentions("El consecutivo de pasajes está en")));
    EXPECT_THAT(faults, Contains(Mentions("existe en parte: 0 líneas")));
    EXPECT_THAT(faults, Contains(Mentions("La factura " + invoices[1] + " (")));
    EXPECT_THAT(faults, Contains(Mentions("Número de factura: faltan")));
    EXPECT_THAT(faults, Contains(Mentions("El consecutivo de facturas está en")));
    EXPECT_THAT(faults, Contains(Mentions("La factura " + voided + " se informó anulada y no lo está")));
    EXPECT_THAT(faults, Contains(Mentions("La anulación de la factura " + voided + " (")));
    EXPECT_THAT(faults, Contains(Mentions("La anulación de la factura " + oldest + " (")));
    EXPECT_THAT(faults, Contains(Mentions("El consecutivo de anulaciones está en")));
    EXPECT_THAT(faults, Contains("La factura " + invoices[2] + " está repartida entre los periodos 0,99"));
    EXPECT_THAT(faults, Contains("El asociado 1003 debe 40001 en la línea 01, cuyo máximo es 40000"));
    EXPECT_THAT(faults, Contains(Mentions("La conversión de las comisiones se informó")));
}

} // namespace
} // namespace nivar

namespace nivar {
namespace {

TEST_F(Day, TheWindowsBenchSellsByKeysOnAnAgedCompany) {
    prepareDay(db, {});
    const BenchSite site{company.source(), company.folder().filePath("REGDB.INI")};
    BenchRegister(site, "0001").sell(5, 0, 1);
    ageCompany(db, {.products = 40, .associates = 5, .historyLines = 20});

    QProcess bench;
    bench.start(NIVAR_BENCH_WINDOWS_PROGRAM,
                {"--database", company.source().database, "--sales", "4", "--forms", "infpunidad|fafpfactur"});
    ASSERT_TRUE(bench.waitForFinished(120000));
    const QStringList figures = QString::fromUtf8(bench.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const QStringList warnings = QString::fromUtf8(bench.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(bench.exitCode(), 0) << warnings.join('\n').toStdString();
    // Nothing but the time of each form chosen: no message, no window that the keys did not expect.
    EXPECT_THAT(warnings, testing::Each(Mentions(" opens in ")));
    EXPECT_EQ(warnings.size(), 2);
    EXPECT_THAT(figures, Contains("window_sales 4"));
    for (const char* figure : {"scan_ms ", "rss_start_mb ", "rss_half_mb ", "rss_mb ", "form_open_ms "})
        EXPECT_THAT(figures, Contains(Mentions(figure)));
    EXPECT_EQ(value("select count(*) from fadocument"), 5);
    expectBooksBalance(db);
}

} // namespace
} // namespace nivar
