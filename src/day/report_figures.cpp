// The back office's reports as the bench measures them on the aged company: each report of the last 31 days, read in
// its one moment as its form reads it, its time the median of five runs, with the rows that it gave.
#include "day/bench.h"
#include "reports/inventory/movements_report.h"
#include "reports/purchases/purchase_report.h"
#include "reports/sales/sales_report.h"
#include "reports/stock/stock_report.h"
#include "reports/taxes/tax_report.h"

#include "core/session_core.h"
#include "db/connection.h"

#include <QElapsedTimer>

#include <functional>

namespace nivar {
namespace {

/// The period that a report is run for: the 31 days that end at the last day that the read finds. The aged company's
/// copies of the sample's movements are dated as the sample's own, 30 days before it was made, and its history on the
/// day of the sale that it copies, so these days hold the same rows of it whatever the date, where the month of the
/// last day would hold those movements only on a 31st.
struct ReportPeriod {
    QDate day;
    QDate from;
    QDate to;
};

/// Days that a report's period spans, the last day included.
constexpr int periodDays = 31;

ReportPeriod lastDays(Session& session, const QString& lastDay) {
    const QDate day = session.db.value(lastDay).date();
    return {day, day.addDays(1 - periodDays), day};
}

/// How many times each report is run for its figure: a report's time on a machine that other work shares wanders by a
/// third either way from one run to the next.
constexpr int runsOfAReport = 5;

/// A report, run as its form runs it, that answers how many rows it gave.
using ReportRun = std::function<qint64()>;

/// A report run in a reading moment of its own: its time, its statements and its rows.
BenchRegister::Save runOnce(Session& session, const ReportRun& report) {
    const qint64 before = session.db.requests();
    QElapsedTimer clock;
    clock.start();
    qint64 rows = 0;
    {
        const ReadingMoment moment(session.db);
        rows = report();
    }
    return {
        .milliseconds = double(clock.nsecsElapsed()) / 1e6, .requests = session.db.requests() - before, .rows = rows};
}

/// The most statements and rows of either run.
void mostOf(BenchRegister::Save& figures, const BenchRegister::Save& run) {
    figures.requests = std::max(figures.requests, run.requests);
    figures.rows = std::max(figures.rows, run.rows);
}

/// The median time of the report's runs, and the most statements and rows that one of them ran and gave.
BenchRegister::Save medianRun(Session& session, const ReportRun& report) {
    std::vector<double> times;
    BenchRegister::Save figures;
    for (int run = 0; run < runsOfAReport; ++run) {
        const BenchRegister::Save once = runOnce(session, report);
        times.push_back(once.milliseconds);
        mostOf(figures, once);
    }
    figures.milliseconds = median(times);
    return figures;
}

/// The rows of a report's output.
qint64 rowsOf(const Report& report) {
    return qint64(report.rows.size());
}

} // namespace

BenchRegister::Save salesReportFigures(const BenchSite& site) {
    BenchRegister office(site, "0008");
    Session& session = office.session();
    const ReportPeriod period = lastDays(session, "select max(dfechacrea) from fahdocumen");
    const SalesOptions options{.from = period.from,
                               .to = period.to,
                               .type = SalesType::ByProduct,
                               .currency = {.code = "001", .description = "Colones", .day = period.day}};
    return medianRun(session, [&] { return rowsOf(salesReport(session, options)); });
}

namespace {

/// What a report took at the first of the installations, and the most statements and rows of it at any of them.
BenchRegister::Save atInstallations(Session& session, std::initializer_list<const char*> installations,
                                    const ReportRun& report) {
    BenchRegister::Save figures;
    for (const QString installation : installations) {
        session.vpbc_codiclient = installation;
        const bool first = installation == *installations.begin();
        const BenchRegister::Save run = first ? medianRun(session, report) : runOnce(session, report);
        if (first)
            figures.milliseconds = run.milliseconds;
        mostOf(figures, run);
    }
    return figures;
}

} // namespace

BenchRegister::Save movementsReportFigures(const BenchSite& site) {
    BenchRegister office(site, "0008");
    Session& session = office.session();
    const ReportPeriod period =
        lastDays(session, "select max(dfechamovi) from (select dfechamovi from inmovinven union all "
                          "select dfechamovi from inhmovinve) m");
    const MovementsOptions options{.from = period.from, .to = period.to};
    return atInstallations(session, {"0001", "0004"}, [&] { return rowsOf(movementsReport(session, options)); });
}

BenchRegister::Save stockReportFigures(const BenchSite& site) {
    BenchRegister office(site, "0008");
    Session& session = office.session();
    return atInstallations(session, {"0001", "E039", "0381"},
                           [&] { return rowsOf(stockReport(session, {.physical = true})); });
}

BenchRegister::Save purchaseReportFigures(const BenchSite& site) {
    BenchRegister office(site, "0008");
    Session& session = office.session();
    // A year of 20,000 payables of the three suppliers, two lines each, half of them paid in part; taken away after.
    const QDate first(2025, 1, 1);
    const Bindings year{{"desde", first.startOfDay()}};
    const auto documents = [](const QString& rest) { return "from generate_series(1, 20000) n " + rest; };
    session.db.run("insert into cpdocument (cllavedocu, ccodprovee, cnumdocume, ccodmoneda, cstatdocum, dfechacrea, "
                   "dfechdocum, nmontoneto, nmontoimpu, nmontotota, nsaldodocu, corigmovim) select 'BENCH' || n, "
                   "lpad(cast(n % 3 + 1 as text), 4, '0'), 'B-' || n, '001', 'V', :desde + n * interval '26 minutes', "
                   ":desde + n * interval '26 minutes', 200, 26, 226, 226, '01' " +
                       documents(""),
                   year);
    session.db.run("insert into cpdetadocu (cllavedocu, cllavedeta, cnumproduc, ccodbodega, cunimedida, npreciouni, "
                   "ncantidad, npreciotot, nmtoimpues) select 'BENCH' || n, 'BENCH' || n || '-' || l, "
                   "lpad(cast(7441000000000 + l as text), 15, '0'), '0001', '0001', 50, 2, 100, 13 " +
                       documents("cross join generate_series(1, 2) l"),
                   {});
    session.db.run("insert into cppagosapl (ccodprovee, cllavedocu, dfechaapli, nsaldoactu, nmontoapli) select "
                   "lpad(cast(n % 3 + 1 as text), 4, '0'), 'BENCH' || n, :desde + n * interval '26 minutes' + "
                   "interval '10 days', 126, 100 " +
                       documents("where n % 2 = 0"),
                   year);
    // Counted as a shop's server counts a table that has grown or shrunk so, before the reports read it.
    session.db.run("analyze cpdocument, cpdetadocu, cppagosapl");
    PurchaseOptions options{.currency = "001",
                            .documentDate = {.on = true, .from = first, .to = first.addYears(1).addDays(-1)},
                            .detailed = true};
    BenchRegister::Save figures;
    for (const bool rebuild : {false, true}) {
        options.rebuild = rebuild;
        options.detailed = !rebuild;
        options.rebuildDate = first.addMonths(6);
        const auto report = [&] {
            const std::vector<PurchaseOutput> outputs = purchaseReport(session, options);
            if (outputs.empty() || outputs.front().report.rows.empty())
                throw std::runtime_error("The purchase report found nothing");
            return rowsOf(outputs.front().report);
        };
        const BenchRegister::Save run = rebuild ? runOnce(session, report) : medianRun(session, report);
        if (!rebuild)
            figures.milliseconds = run.milliseconds;
        mostOf(figures, run);
    }
    session.db.run("delete from cppagosapl where left(cllavedocu, 5) = 'BENCH'");
    session.db.run("delete from cpdetadocu where left(cllavedocu, 5) = 'BENCH'");
    session.db.run("delete from cpdocument where left(cllavedocu, 5) = 'BENCH'");
    session.db.run("analyze cpdocument, cpdetadocu, cppagosapl");
    return figures;
}

BenchRegister::Save taxReportFigures(const BenchSite& site) {
    BenchRegister office(site, "0008");
    Session& session = office.session();
    const ReportPeriod period = lastDays(session, "select max(dfechacrea) from (select dfechacrea from fadocument "
                                                  "union all select dfechacrea from fahdocumen) d");
    TaxOptions options{.from = period.from, .to = period.to, .type = TaxType::Detailed};
    options.variant = taxVariant(session);
    BenchRegister::Save figures;
    for (const TaxDocument document : {TaxDocument::Normal, TaxDocument::Fiscal}) {
        options.document = document;
        options.returns = document == TaxDocument::Fiscal;
        const BenchRegister::Save run = medianRun(session, [&] { return rowsOf(taxReport(session, options)); });
        figures.milliseconds = std::max(figures.milliseconds, run.milliseconds);
        mostOf(figures, run);
    }
    return figures;
}

} // namespace nivar
