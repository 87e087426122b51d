// nivar-day: a seeded day at the shop, and the registers that work it.
//
//   nivar-day day --database NAME [--template sample] [--seed S] [--registers N] [--operations M] [--kills K]
//                 [--crashes C --crash-command CMD] [--server-log FILE] [--folder DIR]
//   nivar-day bench [--template sample] [--products N] [--associates N] [--lines N] [--aged make|reuse]
//                   [--figures all|sales|sale|loans|reports|inventory] [--report NAME] [--sales N] [--rounds N]
//                   [--pgbench PATH]
//   nivar-day register ...    one register's shift, as the driver starts it
//
// The day prints one "name value" line per figure, then each fault; it ends with 1 when it found any.
// The bench's "--aged reuse" measures on the aged company that an earlier run left, when there is one, instead of
// making it again; "--figures sales" stops after the sales' figures, and "--figures sale" before the eight registers;
// "--figures loans" gives only the requests of a sale and its void on one and on five loans, on the fresh company;
// "--figures reports" and "--figures inventory" measure only the back office's reports, or only the storekeeper's
// documents, on the aged company, and "--report movements_report" that report's alone, "--report inventory_closing"
// the inventory closing's alone, on the aged company as it was kept.
// "--sales" is how many sales the aged company's figures take the medians of, 41 unless told, more for a profile;
// "--rounds" how many turns of sales and of their replay the fair floor takes, 15 unless told and 5 at least: each
// turn's ratio wanders by a tenth either way on a machine that other work shares, and the median of five by half that.
#include "base/dates.h"
#include "catalog/products.h"
#include "core/session_core.h"
#include "day/bench.h"
#include "day/day.h"
#include "db/connection.h"
#include "sales/entry/product_search.h"
#include "support/books.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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
    const QString regdb = writeRegdb(scratch.path());

    DayRun run{.plan = {.seed = option.value("seed", "1").toUInt(),
                        .registers = option.value("registers", "8").toInt(),
                        .operations = option.value("operations", "300").toInt(),
                        .kills = option.value("kills", "5").toInt(),
                        .serverCrashes = option.value("crashes", "0").toInt()},
               .source = {.dsn = option.value("dsn", "rt80"),
                          .userdsn = option.value("user", "rt80"),
                          .database = option.value("database", "nivar_day")},
               .regdb = regdb,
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
    print(QString("day_voided %1").arg(verdict.voided));
    print(QString("day_refused %1").arg(verdict.refused));
    print(QString("day_kills %1").arg(counts.kills));
    print(QString("day_kills_mid_operation %1").arg(counts.killsMidOperation));
    print(QString("day_kills_mid_void %1").arg(counts.killsInside.value("anulacion")));
    print(QString("day_kills_mid_quick_sale %1").arg(counts.killsInside.value("venta rapida")));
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

DataSource sourceOf(const QMap<QString, QString>& option, const QString& database) {
    return {.dsn = option.value("dsn", "rt80"), .userdsn = option.value("user", "rt80"), .database = database};
}

bool databaseExists(const QMap<QString, QString>& option, const QString& name) {
    Connection server(sourceOf(option, "postgres"));
    return server.exists("select 1 from pg_database where datname = :name", {{"name", name}});
}

/// Makes `name` a copy of `from`, in place of whatever had the name. Copying the files is quicker for a large one.
void copyDatabase(const QMap<QString, QString>& option, const QString& from, const QString& name,
                  bool byFiles = false) {
    Connection server(sourceOf(option, "postgres"));
    server.run("drop database if exists " + name + " with (force)");
    server.run("create database " + name + " template " + from + (byFiles ? " strategy file_copy" : ""));
}

/// A company of its own for a measurement, made from the template with the day's eight registers, or a copy of a
/// company that has them already.
BenchSite benchCompany(const QMap<QString, QString>& option, const QString& name, const QString& regdb,
                       const std::optional<QString>& copied = {}) {
    const DataSource source = sourceOf(option, name);
    copyDatabase(option, copied.value_or(option.value("template", "sample")), name);
    if (!copied) {
        Connection db(source);
        prepareDay(db, {});
    }
    return {source, regdb};
}

/// Medians of five-line cash sales at register 0001, after a few to warm up.
struct SaleFigures {
    double milliseconds = 0;
    double processorMilliseconds = 0;
    double requests = 0;
    double transactionRequests = 0;
    /// Of the last sale.
    SaleKeys keys;
};
/// The statements of the last sale go to `statements`, when it is given. Each sale draws its products from its own
/// number, counted from `firstDraw`.
SaleFigures timeSales(const BenchSite& site, int range, int count, std::vector<Sql>* statements = nullptr,
                      int firstDraw = 1000) {
    BenchRegister till(site, "0001");
    std::vector<double> spent;
    std::vector<double> processor;
    std::vector<double> requests;
    std::vector<double> transactionRequests;
    SaleKeys keys;
    for (int sale = -5; sale < count; ++sale) {
        BenchRegister::Save save =
            till.sell(5, range, quint32(firstDraw + sale), sale == count - 1 ? statements : nullptr);
        if (sale >= 0) {
            spent.push_back(save.milliseconds);
            processor.push_back(save.processorMilliseconds);
            requests.push_back(double(save.requests));
            transactionRequests.push_back(double(save.transactionRequests));
        }
        if (sale == count - 1)
            keys = std::move(save.keys);
    }
    return {median(spent), median(processor), median(requests), median(transactionRequests), std::move(keys)};
}

void figure(const char* name, double value, int decimals = 1) {
    print(QString("%1 %2").arg(name).arg(value, 0, 'f', decimals));
}

/// The back office's reports over the aged company: each one's time, rows and statements; only the one named, when one
/// is.
void reportFigures(const BenchSite& aged, const QString& only = {}) {
    using Measure = BenchRegister::Save (*)(const BenchSite&);
    const std::pair<const char*, Measure> reports[]{{"sales_report", salesReportFigures},
                                                    {"movements_report", movementsReportFigures},
                                                    {"stock_report", stockReportFigures},
                                                    {"purchase_report", purchaseReportFigures},
                                                    {"tax_report", taxReportFigures}};
    for (const auto& [name, measure] : reports) {
        if (!only.isEmpty() && only != QLatin1String(name))
            continue;
        const BenchRegister::Save report = measure(aged);
        figure((QByteArray(name) + "_ms").constData(), report.milliseconds, 0);
        figure((QByteArray(name) + "_rows").constData(), double(report.rows), 0);
        figure((QByteArray(name) + "_statements").constData(), report.requests, 0);
    }
}

void closingFigures(const BenchSite& aged) {
    const BenchRegister::Save closing = inventoryClosingFigures(aged);
    figure("inventory_closing_ms", closing.milliseconds, 0);
    figure("inventory_closing_statements", closing.requests, 0);
}

/// The storekeeper's figures, last, since the closing empties the movements that the others read; only the closing's,
/// when `only` names it.
int inventoryFigures(const BenchSite& aged, const QString& only = {}) {
    if (only == u"inventory_closing") {
        closingFigures(aged);
        return 0;
    }
    const BenchRegister::Save transfer = transferFigures(aged, 11);
    figure("transfer_statements", transfer.requests, 0);
    figure("transfer_ms", transfer.milliseconds, 1);
    const BenchRegister::Save requisition = requisitionFigures(aged, 11);
    figure("requisition_statements", requisition.requests, 0);
    figure("requisition_ms", requisition.milliseconds, 1);
    const BenchRegister::Save purchase = purchaseApplyFigures(aged, 11);
    figure("purchase_apply_statements", purchase.requests, 0);
    figure("purchase_apply_ms", purchase.milliseconds, 1);
    figure("restaurant_bill_statements_10", restaurantBillFigures(aged, 10, 3).requests, 0);
    const BenchRegister::Save restaurantBill = restaurantBillFigures(aged, 100, 11);
    figure("restaurant_bill_statements_100", restaurantBill.requests, 0);
    figure("restaurant_bill_ms", restaurantBill.milliseconds, 1);
    // Last, since it empties the movements that the figures above read.
    closingFigures(aged);
    // A count that fails costs its own figures, not the others.
    try {
        const BenchRegister::Save count = countFigures(aged, 10000);
        figure("count_process_ms", count.milliseconds, 0);
        figure("count_process_statements", count.requests, 0);
        if (count.hotShare)
            figure("count_hot_share", *count.hotShare, 2);
    } catch (const std::exception& error) {
        print(QString("# count_process_ms not measured: %1").arg(QString::fromUtf8(error.what())));
    }
    return 0;
}

int bench(const QMap<QString, QString>& option) {
    const QTemporaryDir scratch;
    const QString regdb = writeRegdb(scratch.path());

    const BenchSite fresh = benchCompany(option, "nivar_bench_fresh", regdb);
    const double freshMs = timeSales(fresh, 0, 41).milliseconds;
    const qint64 ticketStatements = ticketFigures(fresh, 5, 1).requests;
    const BenchRegister::Save ticketDays = ticketFigures(fresh, 50, 11);
    const qint64 voucherStatements = voidVoucherFigures(fresh, 5, 1).requests;
    const BenchRegister::Save voucher = voidVoucherFigures(fresh, 50, 11);
    const LoanRequests oneLoan = loanRequests(fresh, 1);
    const LoanRequests fiveLoans = loanRequests(fresh, 5);
    const auto loanFigures = [&] {
        figure("sale_requests_1_loan", double(oneLoan.sale), 0);
        figure("sale_requests_5_loans", double(fiveLoans.sale), 0);
        figure("void_requests_1_loan", double(oneLoan.voided), 0);
        figure("void_requests_5_loans", double(fiveLoans.voided), 0);
    };
    if (option.value("figures", "all") == u"loans") {
        loanFigures();
        return 0;
    }

    const CompanyAge age{.products = option.value("products", "100000").toInt(),
                         .associates = option.value("associates", "20000").toInt(),
                         .historyLines = option.value("lines", "1000000").toInt()};
    // Kept as it stands after the aging, so that a later run can measure on it again without the sales of this one.
    const QString agedName = "nivar_bench_aged", keptName = "nivar_bench_aged_kept";
    const bool reused = option.value("aged", "make") == u"reuse" && databaseExists(option, keptName);
    const BenchSite aged =
        benchCompany(option, agedName, regdb, reused ? std::optional<QString>(keptName) : std::nullopt);
    if (!reused) {
        BenchRegister(aged, "0001").sell(5, 0, 1);
        Connection db(aged.source);
        QElapsedTimer clock;
        clock.start();
        ageCompany(db, age);
        figure("aging_s", double(clock.elapsed()) / 1000);
    }
    if (!reused && option.value("aged", "make") == u"reuse")
        copyDatabase(option, agedName, keptName);
    if (option.value("figures", "all") == u"inventory")
        return inventoryFigures(aged, option.value("report"));
    if (option.value("figures", "all") == u"reports") {
        reportFigures(aged, option.value("report"));
        return 0;
    }
    std::vector<Sql> statements;
    const int saleCount = option.value("sales", "41").toInt();
    const SaleFigures sale = timeSales(aged, age.products, saleCount, &statements);
    const double saleMs = sale.milliseconds;
    figure("sale_ms", saleMs, 2);
    // The fair floor: the last sale's own statements, bound, replayed by the server's own client on other products
    // each time and with the numbers that the server gives them, in turns with more sales of the program, each turn
    // after a checkpoint. A replay that fails costs its own figures, not the others.
    try {
        QStringList definitions;
        const QString script = fairReplayScript(statements, sale.keys, definitions);
        const int rounds = std::max(5, option.value("rounds", "15").toInt());
        std::vector<double> ratios;
        std::vector<double> floors;
        std::vector<double> roundSales;
        Connection db(aged.source);
        for (int round = 0; round < rounds; ++round) {
            db.run("checkpoint");
            const double roundSaleMs =
                timeSales(aged, age.products, saleCount, nullptr, 100000 * (round + 1)).milliseconds;
            db.run("checkpoint");
            floors.push_back(replayMilliseconds(aged, script, definitions, option.value("pgbench", "pgbench"),
                                                4 * saleCount, round + 1));
            ratios.push_back(roundSaleMs / floors.back());
            roundSales.push_back(roundSaleMs);
        }
        figure("sale_rounds_ms", median(roundSales), 2);
        figure("sale_fair_floor_ms", median(floors), 2);
        figure("sale_vs_fair_floor", median(ratios), 2);
    } catch (const std::exception& error) {
        print(QString("# the sale's fair floor was not measured: %1").arg(error.what()));
    }
    figure("sale_statements", sale.requests, 0);
    figure("sale_requests", sale.transactionRequests, 0);
    figure("sale_workstation_cpu_ms", sale.processorMilliseconds, 2);
    figure("sale_fresh_ms", freshMs, 2);
    figure("sale_aged_vs_fresh", saleMs / freshMs, 2);
    figure("ticket_sale_statements", double(ticketStatements), 0);
    figure("ticket_days_statements_50", double(ticketDays.requests), 0);
    figure("ticket_days_ms", ticketDays.milliseconds, 1);
    figure("void_voucher_statements_5", double(voucherStatements), 0);
    figure("void_voucher_statements_50", double(voucher.requests), 0);
    figure("void_voucher_ms", voucher.milliseconds, 1);
    figure("bank_application_statements_2", bankApplicationFigures(fresh, 2).requests, 0);
    figure("bank_application_statements_20", bankApplicationFigures(fresh, 20).requests, 0);
    loanFigures();
    if (option.value("figures", "all") == u"sale")
        return 0;

    std::vector<double> ratios;
    for (int round = 0; round < 3; ++round)
        ratios.push_back(salesPerSecond(aged, 8, 400, age.products) / salesPerSecond(aged, 1, 100, age.products));
    figure("sales_8_vs_1", median(ratios), 2);
    if (option.value("figures", "all") == u"sales")
        return 0;

    std::vector<double> closings;
    for (int round = 0; round < 3; ++round)
        closings.push_back(closingMilliseconds(aged, "0007", 5000));
    figure("closing_ms", median(closings), 0);
    const BenchRegister::Save adjustment = adjustmentFigures(aged, 20);
    figure("adjustment_statements", adjustment.requests, 0);
    figure("adjustment_ms", adjustment.milliseconds, 1);
    // The product form's search, and the invoice's, which offers what register 0008 may sell from warehouse 0001.
    const auto products = [](Session& session) { return productLookup(session); };
    const auto forSale = [](Session& session) { return productLookup(session, "0008", "0001"); };
    figure("lookup_ms", median(lookupMilliseconds(aged, products, "CAF", 21)), 1);
    figure("invoice_lookup_ms", median(lookupMilliseconds(aged, forSale, "CAF", 21)), 1);
    reportFigures(aged);
    return inventoryFigures(aged);
}

} // namespace

int main(int argc, char** argv) {
    nivar::readTimeZoneOnce();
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
        if (command == "bench")
            return bench(options(arguments));
        std::fputs("usage: nivar-day day|bench|register [--option value]...\n", stderr);
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "nivar-day: %s\n", error.what());
        return 1;
    }
}
