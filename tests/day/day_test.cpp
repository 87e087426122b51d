#include "day/bench.h"
#include "day/day.h"
#include "support/books.h"
#include "support/scenario.h"

#include <QProcess>

namespace nivar {
namespace {

class Day : public Scenario {
protected:
    DayRun run(const DayPlan& plan) {
        return {.plan = plan,
                .source = company.source(),
                .regdb = company.folder().filePath("REGDB.INI"),
                .program = NIVAR_DAY_PROGRAM,
                .folder = company.folder().filePath("logs"),
                .serverLog = qEnvironmentVariable("PGHOST") + "/server.log"};
    }
};

// The floor's replays: the values written into the text, or bound as pgbench's variables with the program's text.
TEST(Bench, AReplayedStatementTakesEachValueAsTheProgramSendsIt) {
    const Sql statement =
        Sql::withMarkers("select ?, '?', ?, ?, ? from t where a = ?", {"a:b", Value(), "", qint64(12), "it's"});
    EXPECT_EQ(withLiterals(statement), "select U&'a\\003Ab', '?', null, '', '12' from t where a = 'it''s'");
    QStringList definitions{"v0=earlier"};
    EXPECT_EQ(withVariables(statement, definitions), "select :v1, '?', null, '', :v2 from t where a = :v3");
    EXPECT_THAT(definitions, ElementsAre("v0=earlier", "v1=a:b", "v2=12", "v3=it's"));
    // Writes gathered in one statement insert into each of their tables.
    EXPECT_THAT(insertedTables({"select 1 from fadocument", "insert into fadocument (a) values (1)",
                                "with w0 as (update inproducto set a = 1), w1 as (INSERT INTO FaPagoDocu (a) values "
                                "(1)) insert into coasientos (a) values (1)"}),
                ElementsAre("fadocument", "fapagodocu", "coasientos"));
}

TEST_F(Day, EightRegistersHoldTogetherWhileWorkstationsAreKilled) {
    const DayRun day = run({.seed = 55, .registers = 8, .operations = 400, .kills = 6});
    prepareDay(db, day.plan);
    const DayCounts counts = driveDay(day);
    const DayVerdict verdict = judgeDay(db, day);

    EXPECT_EQ(counts.kills, 6);
    EXPECT_GE(counts.killsMidOperation, 3);
    EXPECT_GE(counts.killsInside.value("anulacion"), 1);
    EXPECT_GE(counts.killsInside.value("venta rapida"), 1);
    EXPECT_GT(verdict.saved, 100);
    EXPECT_GT(verdict.voided, 5);
    EXPECT_THAT(verdict.faults, IsEmpty());
    expectBooksBalance(db);
    // The storekeeper worked beside the registers: adjustments, transfers, cost notes and counts.
    EXPECT_GT(value("select count(*) from inmovinven where ctipodocum = 'AJ' and cnumasient <> ''").integer(), 0);
    EXPECT_GT(value("select count(*) from inmovinven where ctipodocum = 'IN'").integer(), 0);
    EXPECT_GT(value("select count(*) from inmovcosto").integer(), 0);
    EXPECT_GT(value("select count(*) from inmovinven where ctipodocum = 'IF'").integer(), 0);
    EXPECT_GT(value("select count(*) from inmovinven where ctipodocum = 'RE'").integer(), 0);
    EXPECT_GT(value("select count(*) from inmovinven where ctipodocum = 'AR'").integer(), 0);
    // Some counts and requisitions came from workbooks through the forms' imports.
    EXPECT_GT(
        value("select count(*) from inhencfisi where cobservaci = 'CONTEO IMPORTADO' and cnumasient <> ''").integer(),
        0);
    EXPECT_GT(value("select count(*) from inrequisic where cnotarequi = '' and cstatusreq <> ''").integer(), 0);
    // Suppliers left goods on consignment, and some consignments were voided.
    EXPECT_GT(value("select count(*) from inmovinven where ctipodocum = 'CO'").integer(), 0);
    EXPECT_GT(value("select count(*) from inmovinven where ctipodocum = 'AO'").integer(), 0);
    // Suppliers' invoices were typed and applied into stock.
    EXPECT_GT(value("select count(*) from inmovinven where ctipodocum = 'FA'").integer(), 0);
    // Goods of applied invoices went back to the supplier.
    EXPECT_GT(value("select count(*) from inmovinven where ctipodocum = 'DC'").integer(), 0);
    // The cashiers billed at the restaurant's register through its bill builder, and voided some of its bills.
    // Its closings moved some of them to history.
    EXPECT_GT(value("select count(*) from (select ccodigocaj from fafactsoda union all select ccodigocaj from "
                    "fahfacsoda) b where ccodigocaj = '0090'")
                  .integer(),
              0);
    EXPECT_GT(value("select count(*) from (select ccodigocaj, cestado from fafactsoda union all select ccodigocaj, "
                    "cestado from fahfacsoda) b where ccodigocaj = '0090' and cestado = 'A'")
                  .integer(),
              0);
    // Some were voided from history once a closing had taken them: their payments were written after their closing.
    EXPECT_GT(value("select count(*) from fahfacsoda d join fahsaldoca c on c.nconscierr = d.nconscierr where "
                    "d.cestado = 'A' and exists (select 1 from fahpagsoda p where p.nconsfactu = d.nconsfactu and "
                    "cast(cast(p.xmin as text) as bigint) > cast(cast(c.xmin as text) as bigint))")
                  .integer(),
              0);
    // Dollar card vouchers go into dollar deposits, which let the registers close.
    EXPECT_GT(value("select count(*) from (select ccodmoneda, ctipodepos from faencadepo union all "
                    "select ccodmoneda, ctipodepos from fahencadep) as d where ccodmoneda = '002' and ctipodepos = 'T'")
                  .integer(),
              0);
    // Some sales are refused on purpose: the scarce products run out, and so does the credit of the two associates
    // who buy on credit at every register.
    EXPECT_THAT(verdict.refusals.keys(), Contains(Mentions("no es suficiente")));
    EXPECT_THAT(verdict.refusals.keys(), Contains(Mentions("El monto del crédito excede el disponible.")));
    EXPECT_THAT(rows("select cidasociad from crprestamo where nsaldocred > 0 group by cidasociad order by 1"),
                ElementsAre("1001", "1002"));
    // The ticket and restaurant registers deposited and closed while they sold.
    EXPECT_GT(value("select count(*) from fpdetadepo").integer() + value("select count(*) from fphdetadep").integer(),
              0);
    EXPECT_GT(value("select count(*) from fphsaldoca").integer(), 0);
    EXPECT_GT(value("select count(*) from fadetadeso").integer() + value("select count(*) from fahdetades").integer(),
              0);
    EXPECT_GT(value("select count(*) from fahfacsoda").integer(), 0);
    // Tickets were sold and voided at ticket registers of their own, on credit too; closings moved some to history.
    const QString tickets = "(select ccodigocaj, cstatdocum from fpdocument union all select ccodigocaj, cstatdocum "
                            "from fphdocumen) t";
    EXPECT_GT(value("select count(distinct ccodigocaj) from " + tickets).integer(), 3);
    EXPECT_GT(value("select count(*) from " + tickets + " where cstatdocum = 'A'").integer(), 0);
    EXPECT_GT(value("select count(*) from fppagodocu where ccodformpa = '99' and cdocumento <> ''").integer(), 0);
}

TEST_F(Day, TheVerdictFindsSalesAndVoidsLostInPartOrNumberedWithAGap) {
    const DayRun day = run({.seed = 6, .registers = 2, .operations = 16, .kills = 0});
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
    const QStringList faults = judgeDay(db, day).faults;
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
