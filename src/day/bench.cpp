/*
 * Fills a company's tables with copied rows until they are as large as those of a long-used shop,
 * then times the shop's operations against them. ageCompany has to come first, since the stock
 * postings, and the sales that draw from a range, use the product codes it creates. A typical
 * measurement opens a register, prepares its documents off the clock, notes the connection's
 * request counter, times one posting call and takes the counter's difference. Where rounds repeat,
 * the median time is reported with the highest request count. The postings really write, so a
 * measurement leaves stock, balances and numbering changed for the next one.
 */
#include "day/bench.h"
#include "tickets/ticket_posting.h"

#include "core/session_core.h"
#include "credit/loan_posting.h"
#include "day/cashier.h"
#include "db/connection.h"
#include "db/dialect.h"
#include "db/odbc.h"
#include "inventory/adjustment_posting.h"
#include "inventory/count_posting.h"
#include "inventory/inventory_closing.h"
#include "inventory/requisition_posting.h"
#include "inventory/transfer_posting.h"
#include "purchasing/documents/purchase_application.h"
#include "purchasing/documents/purchase_documents.h"
#include "registers/period.h"
#include "registers/register_family.h"
#include "restaurant/bill_builder.h"
#include "sales/posting/post_invoice.h"
#include "treasury/bank_application.h"
#include "treasury/closing.h"
#include "treasury/deposits.h"
#include "voiding/invoice_void.h"
#include "voiding/void_voucher.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <ctime>
#include <functional>
#include <latch>
#include <thread>

namespace nivar {
namespace {

/// The columns that an insert may name: all but the generated ones, and the row keys that number themselves.
QString writableColumns(Connection& db, const QString& table) {
    // The identity test applies to invalprodu alone; an identity column of another table stays in
    // the list and is copied with its value.
    return db
        .query("select column_name from information_schema.columns where table_name = :table "
               "and table_schema = current_schema() and is_generated = 'NEVER' "
               "and not (is_identity = 'YES' and :table = 'invalprodu') order by ordinal_position",
               {{"table", table}})
        .texts("column_name")
        .join(", ");
}

/// Inserts into `table` the records that `records` yields, whole rows of its type under the name "x".
void insertRecords(Connection& db, const QString& table, const QString& records, const Bindings& bindings = {}) {
    // The same list names the target columns and picks from x, so values are matched by name and
    // the column order inside `records` does not matter. The three texts are put in by one arg()
    // call, so a percent sign with a digit inside `records` is not taken for a placeholder.
    const QString columns = writableColumns(db, table);
    db.run(QString("insert into %1 (%2) select %2 from (%3) as x").arg(table, columns, records), bindings);
}

/// Copies the rows of `table` that `where` picks, once for each n of the series, with the columns replaced.
void copyRows(Connection& db, const QString& table, const QString& from, const QString& series, const QString& where,
              const QString& replaced) {
    // The source row becomes JSON, `replaced` overrides its keys (the right side of || wins), and
    // the result is read back as a row of `table`. This lets `from` be a different table: columns
    // of equal name carry over, and those the source lacks become null. `where` and `replaced` may
    // refer to the source row as r and to the number as n.n.
    insertRecords(db, table,
                  QString("select x.* from %2 r cross join %3 as n(n) "
                          "cross join lateral jsonb_populate_record(null::%1, to_jsonb(r) || %4) as x where %5")
                      .arg(table, from, series, replaced, where));
}

} // namespace

// Must be called outside a transaction, because PostgreSQL refuses VACUUM inside one. The keys
// start from fixed numbers, so a second call on the same schema would produce the same product,
// associate and invoice numbers again.
void ageCompany(Connection& db, const CompanyAge& age) {
    const QString products = QString("generate_series(1, %1)").arg(age.products);
    // Four neighbouring products serve in turn as the template: n = 1 copies 007441000000014, n =
    // 3 copies 007441000000016 and n = 4 goes back to 007441000000013. If one of the four is
    // absent from a table, its share of the copies is absent too.
    const QString templateOf = "r.cnumproduc = lpad(cast(7441000000013 + n.n % 4 as text), 15, '0')";
    // Gives n = 1 the code 008000000000001. agedProduct builds the same text on the client, so the
    // two have to change together.
    const QString code = "'cnumproduc', lpad(cast(8000000000000 + n.n as text), 15, '0')";
    // The statement reads the table it inserts into, but sees just the rows that were there when
    // it began, so copies are not copied again.
    copyRows(db, "inproducto", "inproducto", products, templateOf,
             "jsonb_build_object(" + code + ", 'cnomproduc', 'ARTÍCULO ' || n.n || ' ' || md5(cast(n.n as text)))");
    // These tables hold the product's code in the same column, so one replacement fits them all. A
    // template with several rows in a table gives every copy the same number of rows.
    for (const char* table : {"inexistenc", "invalprodu", "intipopera", "inmovinven"})
        copyRows(db, table, table, products, templateOf, "jsonb_build_object(" + code + ")");

    // One associate is the template for all: n = 1 becomes associate 20001 with ccedulasoc X1,
    // which keeps both values distinct across the copies.
    copyRows(db, "asmaestras", "asmaestras", QString("generate_series(1, %1)").arg(age.associates),
             "r.cidasociad = '1012'",
             "jsonb_build_object('cidasociad', cast(20000 + n.n as text), 'ccedulasoc', 'X' || n.n, 'cnombrecom', "
             "'ASOCIADO ' || n.n)");

    // History: the saved sale of register 0001 over and over, ten lines to an invoice, numbered from 2 on.
    const int invoices = age.historyLines / 10;
    // One replacement serves heads, payments and lines, which is what ties an invoice's rows
    // together. The first copy gets nconsdocum 1000001 and number 000000000000002. The division is
    // an integer one, so nconscierr is 1 up to n = 4999 and becomes 2 at n = 5000.
    const QString numbered = "jsonb_build_object('nconsdocum', 1000000 + n.n, 'cnumdocume', "
                             "lpad(cast(n.n + 1 as text), 15, '0'), 'nconscierr', 1 + n.n / 5000)";
    // A remainder of fewer than ten history lines was dropped by the integer division: 25 lines
    // make two invoices.
    const QString series = QString("generate_series(1, %1)").arg(invoices);
    // The lowest-numbered open invoice is the template, read from fadocument and written to
    // fahdocumen. With no open invoice, the three history copies insert nothing.
    copyRows(db, "fahdocumen", "fadocument", series, "r.nconsdocum = (select min(nconsdocum) from fadocument)",
             numbered);
    copyRows(db, "fahpagodoc", "fapagodocu", series, "r.nconsdocum = (select min(nconsdocum) from fadocument)",
             numbered);
    // The template has a few lines; enough copies of them make the ten.
    const QString template_ = "(select min(nconsdocum) from fadocument)";
    // k numbers the template's lines from 1 and m is how many there are; both are needed to give
    // the repeated lines a continuous norden.
    const QString lines = "(select l.*, row_number() over (order by l.norden) as k, count(*) over () as m "
                          "from fadetadocu l where l.nconsdocum = " +
                          template_ +
                          ") r "
                          "cross join generate_series(0, 9) as t(copy)";
    insertRecords(db, "fahdetadoc",
                  QString("select x.* from %2 cross join %3 as n(n) cross join lateral "
                          "jsonb_populate_record(null::fahdetadoc, (to_jsonb(r) - 'k' - 'm') || %1 || "
                          "jsonb_build_object('norden', t.copy * r.m + r.k)) as x where t.copy * r.m + r.k <= 10")
                      .arg(numbered, lines, series));
    // The history uses the numbers 2 to invoices + 1, so the counter is moved past them: 1000
    // invoices end at 1001 and the counter becomes at least 1002. greatest() keeps a counter that
    // is already higher from going back.
    db.run(QString("update faparametr set nnumdocume = greatest(nnumdocume, %1)").arg(invoices + 2));
    // The measurements start on settled tables, not in the aftermath of the load.
    db.run("vacuum analyze");
    // Writes the load's changed pages to disk now, so that this work does not fall into a
    // measurement. The database user needs the right to run CHECKPOINT.
    db.run("checkpoint");
}

// Holds the cashier behind a pointer, so that code using BenchRegister does not depend on the
// Cashier type.
struct BenchRegister::Parts {
    Parts(const BenchSite& site, const QString& code) : cashier(site.source, site.regdb, code) {}
    Cashier cashier;
};

BenchRegister::BenchRegister(const BenchSite& site, const QString& ccodigocaj)
    : parts_(std::make_unique<Parts>(site, ccodigocaj)) {}

// Defined here, where Parts is complete, because unique_ptr needs the full type to delete it.
BenchRegister::~BenchRegister() = default;

// The code that ageCompany gave to its n-th product, as 15 digits: 1 gives 008000000000001. It
// does not check that n lies within the number of products created.
QString agedProduct(int n) {
    return QString::number(8000000000000 + n).rightJustified(15, '0');
}

// The session belongs to the cashier inside, so the reference must not outlive this register.
Session& BenchRegister::session() {
    return parts_->cashier.session();
}

// Builds a sale of `lines` products, pays it and measures its posting alone. `draw` seeds the
// choice, so the same draw and range pick the same products again. A positive range draws from the
// aged products 1 to range; zero draws from the catalogue's own codes. With `statements` given,
// the SQL of the posting is collected there, and the keys also tell which line each stock layer
// belongs to.
BenchRegister::Save BenchRegister::sell(int lines, int range, quint32 draw, std::vector<Sql>* statements) {
    Cashier& cashier = parts_->cashier;
    QRandomGenerator random(draw);
    InvoiceDraft draft{.header = {.ccodmoneda = "001", .ccodtipcli = "0001", .ccodbodega = "0001"}};
    SaleKeys keys{.range = range};
    for (int line = 0; line < lines; ++line) {
        // bounded() excludes its limit, so adding 1 gives 1 to range. The same product may come up
        // on several lines, and it is then listed once per line.
        if (range > 0)
            keys.products.push_back(1 + int(random.bounded(range)));
        // With range zero the codes run from 007441000000013 to 007441000000200, and keys.products
        // stays empty.
        addLine(cashier, draft,
                range > 0 ? agedProduct(keys.products.back())
                          : QString::number(7441000000013 + random.bounded(188)).rightJustified(15, '0'),
                1);
    }
    // Comes after the lines because the amount is taken from their total; 1000 more than the total
    // is handed over.
    addPayment(cashier, draft, "01", draft.calcular_totales().nmontotota + 1000);
    // Read after the draft is complete, so that requests made while adding lines and payment are
    // left out of the figure.
    const qint64 before = cashier.session().db.requests();
    // Processor time of the calling thread in milliseconds. Time spent waiting for the server does
    // not count in it, so beside the elapsed time it shows how much of a save is work on the
    // client. Both readings must come from the same thread.
    const auto processor = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    };
    Connection& db = cashier.session().db;
    // A copy of the hook that was installed before: the recording hook passes statements on to it,
    // and it is put back afterwards.
    const std::function<void(const Sql&)> logged = db.afterStatement;
    if (statements) {
        // The hook refers to local variables of this call, so it must not stay on the connection
        // once the call ends.
        db.afterStatement = [&](const Sql& statement) {
            statements->push_back(statement);
            if (logged)
                logged(statement);
        };
    }
    const double startedOnProcessor = processor();
    QElapsedTimer clock;
    clock.start();
    PostedInvoice posted;
    // The connection outlives a failed sale, so the earlier hook is restored before the error goes
    // on to the caller; otherwise the next statement would reach variables that are gone.
    try {
        posted = salvar(cashier.session(), cashier.till(), draft);
    } catch (...) {
        db.afterStatement = logged;
        throw;
    }
    // Restored before the layer query below, which is not part of the sale and must not appear
    // among its statements.
    db.afterStatement = logged;
    // The members are evaluated in the order written, so the elapsed time is taken before anything
    // else. The request figures too are read before the layer query adds to them.
    Save save{.milliseconds = double(clock.nsecsElapsed()) / 1e6,
              .processorMilliseconds = processor() - startedOnProcessor,
              .requests = cashier.session().db.requests() - before,
              .transactionRequests = db.requestsOfLastTransaction()};
    keys.cnumdocume = posted.cnumdocume;
    keys.cnumasient = posted.entry.cnumasient;
    keys.nconsdocum = posted.nconsdocum;
    // Maps each layer of the products sold to a position in the sale. indexOf finds the first
    // match, so for products 5, 9, 5 the layers of product 5 map to position 0 and never to 2.
    if (statements) {
        QStringList codes;
        for (const int product : keys.products)
            codes += agedProduct(product);
        for (const Row& layer :
             db.query("select nidcapa, cnumproduc from invalprodu where cnumproduc in (:codes)", {{"codes", codes}}))
            keys.layers[layer.integer("nidcapa")] = std::size_t(codes.indexOf(layer.text("cnumproduc")));
    }
    save.keys = std::move(keys);
    return save;
}

// Takes the values by copy because it sorts them. An empty list gives 0; 4, 1, 3 gives 3; and 4,
// 1, 3, 2 gives 2.5, the mean of the middle two.
double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::ranges::sort(values);
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Shares `sales` out among `registers` threads, one register to each, and divides them by the time
// until the last thread is done.
double salesPerSecond(const BenchSite& site, int registers, int sales, int range) {
    std::vector<std::unique_ptr<BenchRegister>> tills;
    // Each register has made a sale before the clock starts, as a shop's registers have when the rush comes.
    for (int n = 1; n <= registers; ++n) {
        // The registers are 0001, 0002 and so on, so the company needs that many registers set up
        // under consecutive codes.
        tills.push_back(std::make_unique<BenchRegister>(site, QString::number(n).rightJustified(4, '0')));
        tills.back()->sell(5, range, quint32(n));
    }
    // Counts one more than the threads: the measuring thread takes part too, so no sale begins
    // before it is ready to start the clock.
    std::latch ready(registers + 1);
    std::vector<std::jthread> threads;
    std::atomic<int> failed = 0;
    for (int n = 0; n < registers; ++n) {
        // n is captured by value because the loop goes on changing it while the thread runs; the
        // rest is shared by reference and outlives the threads.
        threads.emplace_back([&, n] {
            ready.arrive_and_wait();
            // Stepping by the number of registers splits the work without a shared counter: for 10
            // sales on 3 registers, the first takes 0, 3, 6, 9, the second 1, 4, 7 and the third
            // 2, 5, 8.
            for (int sale = n; sale < sales; sale += registers) {
                try {
                    // The seed differs for every sale of a run, and between runs with different
                    // numbers of registers as long as a run has fewer than 100000 sales.
                    tills[size_t(n)]->sell(5, range, quint32(100000 * registers + sale));
                } catch (const std::exception&) {
                    // An exception leaving the thread's function would end the program, so
                    // failures are counted here and reported after the threads have finished.
                    ++failed;
                }
            }
        });
    }
    QElapsedTimer clock;
    ready.arrive_and_wait();
    clock.start();
    // Destroying a jthread joins it, so this line waits for all the sales; the time has to be read
    // after it.
    threads.clear();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    // A failed sale would still be counted in the rate, so one failure is enough to discard the
    // measurement.
    if (failed > 0)
        throw std::runtime_error(std::to_string(failed) + " sales failed while measuring");
    return sales / seconds;
}

// Measures a ticket sale covering `days` consecutive days from the work date. The sale settings
// and the customer are loaded once, before the rounds, and stay out of the figures.
BenchRegister::Save ticketFigures(const BenchSite& site, int days, int rounds) {
    BenchRegister seller(site, "0001");
    Session& session = seller.session();
    const tickets::TicketSale sale = tickets::startTicketSale(session, {"0005", "Pasajes"});
    const tickets::TicketCustomer customer = tickets::cargar_cliente(session, "A", "1001").value();
    std::vector<double> times;
    qint64 requests = 0;
    for (int round = 0; round < rounds; ++round) {
        tickets::TicketDraft draft{
            .customer = customer, .cidruta = "CARSJO", .cidempresa = "TRANSVA", .npreciouni = 650, .ncostounit = 500};
        for (int day = 0; day < days; ++day)
            draft.days.push_back({session.workDate().addDays(day), "DIURNO", "Turno diurno", true, true});
        // Built after the days are in the draft, because total() supplies the amounts and the
        // payment has to cover them all.
        draft.payments.push_back({.ccodformpa = "01",
                                  .cdetformpa = "Efectivo",
                                  .ccodigocaj = sale.ccodigocaj,
                                  .ccodmoneda = sale.ccodmoneda,
                                  .nmontoreci = draft.total(),
                                  .nmontoapli = draft.total()});
        const qint64 before = session.db.requests();
        QElapsedTimer clock;
        clock.start();
        tickets::salvar(session, sale, draft);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        // The highest count is kept, so a round that needed more requests than the rest shows in
        // the result.
        requests = std::max(requests, session.db.requests() - before);
    }
    return {.milliseconds = median(times), .requests = requests};
}

// Measures making the voucher of a voided invoice. Every round first posts a new sale with its own
// seed, so no invoice is used twice.
BenchRegister::Save voidVoucherFigures(const BenchSite& site, int lines, int rounds) {
    BenchRegister till(site, "0001");
    Session& session = till.session();
    std::vector<double> times;
    qint64 requests = 0;
    for (int round = 0; round < rounds; ++round) {
        const qint64 invoice = till.sell(lines, 0, quint32(5000 + round)).keys.nconsdocum;
        // Read after the sale, whose requests would otherwise be counted with the voucher's.
        const qint64 before = session.db.requests();
        QElapsedTimer clock;
        clock.start();
        // The workstation's printer is off: the voucher is made and then goes nowhere.
        imprimirAnulacion(session, {.nconsdocum = invoice, .ccodigocaj = "0001"});
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        requests = std::max(requests, session.db.requests() - before);
    }
    return {.milliseconds = median(times), .requests = requests};
}

// Counts the requests that a sale paid with `loans` credits makes under the counters, and then
// those of its void. The loans are checked after both steps, so a figure is not returned for a
// sale that opened, or a void that settled, a different number.
LoanRequests loanRequests(const BenchSite& site, int loans) {
    Cashier cashier(site.source, site.regdb, "0001");
    Session& session = cashier.session();
    session.db.run("update crcodlinea set nnumcreaut = 9 where ccodigolin = '02'");
    InvoiceDraft draft{.header = {.ccodmoneda = "001", .ccodtipcli = "0001", .ccodbodega = "0001"},
                       .customer = {.cidasociad = "1001",
                                    .cnombrecli = "ASOCIADO 1001",
                                    .ctipoclien = "A",
                                    .nfrecupago = 15,
                                    .cfrecupago = "01"}};
    addLine(cashier, draft, "007441000000009", 20);
    for (int loan = 0; loan < loans; ++loan) {
        PaymentLine& credit =
            addPayment(cashier, draft, "99", loan + 1 < loans ? std::optional<Decimal>(10000) : std::nullopt);
        credit.ccodigolin = loan == 0 ? "01" : "02";
        credit.nnumepagos = 12;
        credit.nuevo_credito = true;
        // Line 01 keeps one loan, which the dialog quotes the first credit on.
        if (loan == 0) {
            credit.agrupalinea = true;
            credit.quoted = QuotedCredit{loanQuotedOn(session.db, {.associate = "1001", .line = "01"})};
        }
    }
    const PostedInvoice posted = salvar(session, cashier.till(), draft);
    // Read directly after the posting, before the checking query uses the same connection.
    LoanRequests requests{.sale = session.db.requestsUnderCounters()};
    // The figure is that of a sale on that many loans, and of the void that settles them all.
    const auto loansOfTheSale = [&](const QString& balance) {
        // `balance` is a comparison operator placed in the SQL text, "<>" for loans still owed and
        // "=" for settled ones. The loans are found through the sale's payments of form 99, so the
        // check after the void relies on those rows still being in fapagodocu.
        return session.db
            .value("select count(*) from crprestamo where nsaldocred " + balance +
                       " 0 and cnumoperac in (select cdocumento from fapagodocu where nconsdocum = :invoice and "
                       "ccodformpa = '99')",
                   {{"invoice", posted.nconsdocum}})
            .integer();
    };
    if (loansOfTheSale("<>") != loans)
        throw std::runtime_error("The sale on loans did not open " + std::to_string(loans) + " loans");
    const std::optional<InvoiceToVoid> invoice = cargar_factura(
        session, {.ccodigocaj = "0001", .cnumdocume = posted.cnumdocume, .nconsdocum = posted.nconsdocum});
    if (!invoice)
        throw std::runtime_error("The sale on loans was not found to void");
    guardar_anulacion(session, readVoidSettings(session), *invoice, {.ccodigocaj = "0001", .date = session.workDate()});
    requests.voided = session.db.requestsUnderCounters();
    if (loansOfTheSale("=") != loans)
        throw std::runtime_error("The void did not settle the sale's loans");
    return requests;
}

// Measures applying `deposits` deposits to the bank in one call. The sale, the cheques and the
// deposits themselves are prepared off the clock.
BenchRegister::Save bankApplicationFigures(const BenchSite& site, int deposits) {
    BenchRegister till(site, "0001");
    Session& session = till.session();
    const qint64 invoice = till.sell(5, 0, quint32(7000 + deposits)).keys.nconsdocum;
    // Five cheques for each deposit, paid on a sale and held in the register's documents.
    const QString cheques = QString("CHB%1-").arg(invoice);
    // The cheques hang on the invoice just sold, and its number in their prefix keeps them apart
    // from those of other runs. Three digits number them up to 999, enough for 199 deposits.
    session.db.run("insert into fapagodocu (nconsdocum, cnumdocume, ccodigocaj, ccodmoneda, ccodformpa, cdocumento, "
                   "ccodibanca, ccodtarjet, ccodigolin, nmontoreci, nmontoapli, cestadoact) select nconsdocum, "
                   "cnumdocume, ccodigocaj, '001', '02', :cheques || lpad(cast(n as varchar), 3, '0'), '0001', '', "
                   "'', 100, 100, 'N' from fadocument cross join generate_series(1, :count) as n "
                   "where nconsdocum = :invoice",
                   {{"cheques", cheques}, {"count", 5 * deposits}, {"invoice", invoice}});
    // The cheques were inserted directly and not received through a sale, so the till's balance is
    // raised to match: five of 100 make 500 for each deposit.
    changeBalances(session, localTill(shopRegisters(), "0001"), {0, Decimal(500 * deposits)});
    const DepositModes modes = depositModes(session);
    // Deposit numbers are stored as text, so they are compared as numbers, where 10 comes after 9.
    // With no deposits yet, the first one made here is number 1.
    const qint64 voucher =
        session.db.value("select coalesce(max(cast(cnumdeposi as bigint)), 0) from faencadepo").integer();
    BankApplication application{.ccodibanca = "0001",
                                .bankText = "0001 - Banco del Valle",
                                .cctabancar = "100-01-000123-4",
                                .accountText = "100-01-000123-4 - Valle Azul, colones",
                                .individual = true};
    for (int made = 0; made < deposits; ++made) {
        Deposit deposit{.ccodigocaj = "0001",
                        .cnombrecaj = "Caja principal",
                        .cnumdeposi = QString::number(voucher + 1 + made),
                        .ccodmoneda = "001",
                        .ctipodepos = cashAndCheques};
        // The list is asked for again for every deposit, and the first five rows are taken each
        // time; this relies on cheques already deposited no longer being offered. The prefix
        // leaves out documents from other sales.
        deposit.documents = offeredDocuments(session, shopRegisters(), modes, "0001", cashAndCheques, "001")
                                .filtered([&](const Row& row) { return row.text("cdocumento").startsWith(cheques); });
        // At least five matching cheques must be left, which holds because five were inserted for
        // every deposit.
        for (qsizetype row = 0; row < 5; ++row)
            deposit.documents.set(row, "seleccion", true);
        application.deposits.push_back(saveDeposit(session, shopRegisters(), modes, deposit));
    }
    QElapsedTimer clock;
    clock.start();
    // The requests reported afterwards are those made under the counters, not the connection's
    // whole count as in most of the other figures.
    applyDeposits(session, shopRegisters(), application);
    return {.milliseconds = double(clock.nsecsElapsed()) / 1e6, .requests = session.db.requestsUnderCounters()};
}

// Measures closing a register whose period holds `invoices` sales. One sale is posted normally and
// the rest are copied from it by SQL, which keeps the preparation short.
double closingMilliseconds(const BenchSite& site, const QString& ccodigocaj, int invoices) {
    BenchRegister till(site, ccodigocaj);
    Session& session = till.session();
    const ClosingSettings settings = closingSettings(session);
    session.db.run("update faparametr set ncierredia = 999999");
    // An empty period first, then one of saved sales: the first of them copied over and over.
    closeRegister(session, shopRegisters(), settings, ccodigocaj);
    till.sell(5, 0, 1);
    Connection& db = session.db;
    // Numbered above every invoice that exists, open or in history.
    const qint64 above = db.value("select greatest((select coalesce(max(nconsdocum), 0) from fahdocumen), "
                                  "(select coalesce(max(nconsdocum), 0) from fadocument))")
                             .integer();
    // One copy fewer than `invoices`, since the sale just posted is the first of them.
    const Bindings bindings{{"caja", ccodigocaj}, {"count", invoices - 1}, {"above", above}};
    // The closing above came before the sale, and the copies are not made yet, so the register's
    // highest number is that sale.
    const QString first = QString::number(
        db.value("select max(nconsdocum) from fadocument where ccodigocaj = :caja", {{"caja", ccodigocaj}}).integer());
    // Numbers the copies from above + 1, using the same value for the key and, padded to 15
    // digits, for the document number.
    const QString numbered = "jsonb_build_object('nconsdocum', :above + n, 'cnumdocume', "
                             "lpad(cast(:above + n as text), 15, '0'))";
    // Head, lines and payments get the same new numbers, so every copied invoice is complete.
    for (const char* table : {"fadocument", "fadetadocu", "fapagodocu"}) {
        insertRecords(db, table,
                      QString("select x.* from %1 r cross join generate_series(1, :count) as n cross join lateral "
                              "jsonb_populate_record(null::%1, to_jsonb(r) || %2) as x where r.nconsdocum = %3")
                          .arg(table, numbered, first),
                      bindings);
    }
    // Sums the copies alone: the original's number is not greater than `above`, and its payment
    // went through the normal sale.
    const Decimal cash = db.value("select sum(nmontoapli) from fapagodocu where ccodigocaj = :caja and "
                                  "nconsdocum > :above",
                                  {{"caja", ccodigocaj}, {"above", above}})
                             .number();
    // The copies never passed through the till, so their money is added to its balance here,
    // before the closing that is measured.
    changeBalances(session, localTill(shopRegisters(), ccodigocaj), {cash, 0});
    QElapsedTimer clock;
    clock.start();
    closeRegister(session, shopRegisters(), settings, ccodigocaj);
    return double(clock.nsecsElapsed()) / 1e6;
}

// Measures stock adjustments of 50 lines, entries and exits in turn; the median is taken over both
// kinds together.
BenchRegister::Save adjustmentFigures(const BenchSite& site, int rounds) {
    BenchRegister storekeeper(site, "0008");
    Session& session = storekeeper.session();
    std::vector<double> times;
    qint64 requests = 0;
    for (int round = 0; round < rounds; ++round) {
        const bool entry = round % 2 == 0;
        AdjustmentRequest request{.ccodbodega = "0001",
                                  .direction = entry ? StockDirection::Entry : StockDirection::Exit,
                                  .ccodmovinv = entry ? "0004" : "0005",
                                  .ccuentacon = entry ? "4-02-01-003" : "6-01-01-003",
                                  .cdescripci = "AJUSTE DE PRUEBA",
                                  .ctipasient = "INV"};
        // round / 2 gives an entry and the exit after it the same products: rounds 0 and 1 use 1
        // to 50, rounds 2 and 3 use 51 to 100. The exit takes out the unit that the entry brought
        // in.
        for (int line = 1; line <= 50; ++line)
            request.lines.push_back({.cnumproduc = agedProduct(line + 50 * (round / 2)),
                                     .cunimedida = "0001",
                                     .ncantidad = 1,
                                     .npreciouni = 1000});
        const qint64 before = session.db.requests();
        QElapsedTimer clock;
        clock.start();
        postAdjustment(session, request);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        requests = std::max(requests, session.db.requests() - before);
    }
    return {.milliseconds = median(times), .requests = requests};
}

// Measures processing a stock count, and what share of its product row updates the server made in
// place. It needs products aged to at least 60000 + `products`.
BenchRegister::Save countFigures(const BenchSite& site, int products) {
    BenchRegister storekeeper(site, "0008");
    Session& session = storekeeper.session();
    CountSheet sheet{.ccodbodega = "0001", .dfechacrea = QDateTime(session.workDate(), {}), .cobservaci = "CONTEO"};
    // Products far from those that the adjustments and transfers take, every other one counted above its stock.
    const Table stock = session.db.query("select cnumproduc, nexistenci from inexistenc where ccodbodega = '0001' "
                                         "and cnumproduc between :first and :last order by cnumproduc",
                                         {{"first", agedProduct(60001)}, {"last", agedProduct(60000 + products)}});
    for (const Row& row : stock) {
        const Decimal book = row.number("nexistenci");
        // The lines already added decide: the first product is counted 2 above its book stock, the
        // second 1 below, the third 2 above again.
        const bool surplus = sheet.lines.size() % 2 == 0;
        sheet.lines.push_back(
            {.cnumproduc = row.text("cnumproduc"), .nexistenci = book, .nexistfisi = book + (surplus ? 2 : -1)});
    }
    const qint64 number = saveNewCount(session, sheet);
    // The server's counts of updated product rows, and of those updated in place; this session's own are flushed to
    // them once it goes idle after the request.
    const auto productUpdates = [&] {
        // Asks for the session's pending statistics to be flushed without the usual delay. It must
        // be a statement of its own, ahead of the one that reads them.
        session.db.value("select pg_stat_force_next_flush()");
        return session.db
            .row("select n_tup_upd, n_tup_hot_upd from pg_stat_user_tables where relname = 'inproducto' and "
                 "schemaname = current_schema()")
            .value_or(Row());
    };
    // Taken before the request counter is read, so that the statistics queries do not count as
    // requests of the processing.
    const Row updatesBefore = productUpdates();
    const qint64 before = session.db.requests();
    QElapsedTimer clock;
    clock.start();
    processCount(session, number);
    BenchRegister::Save save{.milliseconds = double(clock.nsecsElapsed()) / 1e6,
                             .requests = session.db.requests() - before};
    const Row updatesAfter = productUpdates();
    const double updated = double(updatesAfter.integer("n_tup_upd") - updatesBefore.integer("n_tup_upd"));
    // With no updates counted, the share keeps its default and nothing is divided by zero.
    // Otherwise 150 in-place updates out of 200 give 0.75.
    if (updated > 0)
        save.hotShare =
            double(updatesAfter.integer("n_tup_hot_upd") - updatesBefore.integer("n_tup_hot_upd")) / updated;
    return save;
}

// Measures transfers of 50 lines. Every round takes the next 50 products, 1 to 50 and then 51 to
// 100, so it needs 50 aged products for each round.
BenchRegister::Save transferFigures(const BenchSite& site, int rounds) {
    BenchRegister storekeeper(site, "0008");
    Session& session = storekeeper.session();
    std::vector<double> times;
    qint64 requests = 0;
    for (int round = 0; round < rounds; ++round) {
        TransferRequest request{.ccodmovinv = "0006", .ccodbodego = "0001", .ccodbodega = "0002", .ctipasient = "INV"};
        for (int line = 1; line <= 50; ++line)
            request.lines.push_back(
                {.cnumproduc = agedProduct(line + 50 * round), .cunimedida = "0001", .ncantidad = 1});
        const qint64 before = session.db.requests();
        QElapsedTimer clock;
        clock.start();
        postTransfer(session, request);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        requests = std::max(requests, session.db.requests() - before);
    }
    return {.milliseconds = median(times), .requests = requests};
}

// Measures writing a restaurant bill of `lines` items. A bill has at least the water, even when
// `lines` is below 1.
BenchRegister::Save restaurantBillFigures(const BenchSite& site, int lines, int rounds) {
    BenchRegister restaurant(site, "0090");
    Session& session = restaurant.session();
    std::vector<double> times;
    qint64 requests = 0;
    // A water, and the day's two plates in turn; the first bill, which learns what the workstation keeps for the
    // next, is not measured.
    for (int round = -1; round < rounds; ++round) {
        RestaurantBill bill{.ccodigocaj = "0090",
                            .ccodbodega = "0001",
                            .cnombrecli = "CLIENTE DE CONTADO",
                            .nidmenu = 1,
                            .items = {{"AGUA", 1}}};
        // Starts at 1 because the water is already on the bill: four lines make AGUA, BE01, PL01,
        // BE01.
        for (int line = 1; line < lines; ++line)
            bill.items.push_back({line % 2 == 0 ? "PL01" : "BE01", 1});
        if (round < 0) {
            writeRestaurantBill(session, bill);
            continue;
        }
        const qint64 before = session.db.requests();
        QElapsedTimer clock;
        clock.start();
        writeRestaurantBill(session, bill);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        requests = std::max(requests, session.db.requests() - before);
    }
    return {.milliseconds = median(times), .requests = requests};
}

// Measures requisitions of 20 lines. Round 0 uses products 2001 to 2020 and round 1 uses 2021 to
// 2040, which stays below the purchases' products for up to 100 rounds. The transfers, at 50
// products a round, stay below 2001 for up to 40.
BenchRegister::Save requisitionFigures(const BenchSite& site, int rounds) {
    BenchRegister storekeeper(site, "0008");
    Session& session = storekeeper.session();
    std::vector<double> times;
    qint64 requests = 0;
    for (int round = 0; round < rounds; ++round) {
        RequisitionRequest request{.dfecharequ = QDateTime(session.workDate(), {}),
                                   .ccodcentro = "0002",
                                   .cdescentro = "Administración",
                                   .cnomretira = "MARIA SOLANO",
                                   .ctipasient = "INV",
                                   .cmovirequi = "0007"};
        // Products past those that the adjustments and transfers take.
        for (int line = 1; line <= 20; ++line)
            request.lines.push_back({.cdesbodega = "Tienda",
                                     .cdescgasto = "Suministros",
                                     .ncantidad = 1,
                                     .npreciouni = 1000,
                                     .ccodbodega = "0001",
                                     .cnumproduc = agedProduct(2000 + line + 20 * round),
                                     .cconcgasto = "0001",
                                     .cunimedida = "0001",
                                     .ccuentacon = "6-01-01-001",
                                     .ccuentabod = "1-01-04-001"});
        const qint64 before = session.db.requests();
        QElapsedTimer clock;
        clock.start();
        saveRequisition(session, request);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        requests = std::max(requests, session.db.requests() - before);
    }
    return {.milliseconds = median(times), .requests = requests};
}

// Measures applying a purchase document of 50 lines with two charges and one further supplier's
// invoice. The document is written to the tables first, off the clock, because applying it takes
// nothing but its key.
BenchRegister::Save purchaseApplyFigures(const BenchSite& site, int rounds) {
    BenchRegister storekeeper(site, "0008");
    Session& session = storekeeper.session();
    std::vector<double> times;
    qint64 requests = 0;
    for (int round = 0; round < rounds; ++round) {
        // Makes a seven-digit number from the round, so round 3 is 9000003. The numbers start over
        // on every call.
        const QString number = "9" + QString::number(round).rightJustified(6, '0');
        Row header({{"cnumdocume", number},
                    {"ccodprovee", "0001"},
                    {"ccodmoneda", "001"},
                    {"dfechdocum", QDateTime(session.workDate(), {})},
                    {"dfechainic", QDateTime(session.workDate(), {})},
                    {"ntotaldias", 30},
                    {"nfrecupago", 30}});
        // Must run before the key is read, since the header built above has no cllavedocu. That
        // key then joins the lines, the charges and the supplier's invoice to the document.
        prepareNewPurchaseDocument(session, header);
        const QString key = header.text("cllavedocu");
        std::vector<Values> lines;
        // Products past those that the adjustments, transfers and requisitions take.
        for (int line = 1; line <= 50; ++line) {
            // Products 4001 to 4050 in round 0, 4051 to 4100 in round 1.
            const QString code = agedProduct(4000 + line + 50 * round);
            // The amounts agree with one another: 2 units at 500 make 1000, and 130 is 13 percent
            // of that.
            lines.push_back({{"cllavedocu", key},
                             {"cllavedeta", key + code},
                             {"cnumproduc", code},
                             {"ccodbodega", "0001"},
                             {"cunimedida", "0001"},
                             {"ncantidad", 2},
                             {"npreciouni", 500},
                             {"npreciotot", 1000},
                             {"nmtoimpues", 130},
                             {"cmaneexist", "S"},
                             {"ccuentacon", "1-01-04-001"},
                             {"cdescprodu", "COMPRA " + code}});
        }
        session.db.insert("cpdocument", header.values());
        session.db.insertAll("cpdetadocu", lines);
        // The two charges differ in currency and in ctipodistr, so both kinds of distribution are
        // part of the measurement; the one marked G also carries a centre, a concept and an
        // account.
        session.db.insertAll("cpcargodoc", {{{"cllavecarg", key + "0001"},
                                             {"cllavedocu", key},
                                             {"ccodicargo", "0001"},
                                             {"nmontocarg", 20},
                                             {"ccodmoneda", "002"},
                                             {"ctipodistr", "C"}},
                                            {{"cllavecarg", key + "0004"},
                                             {"cllavedocu", key},
                                             {"ccodicargo", "0004"},
                                             {"nmontocarg", 3000},
                                             {"ccodmoneda", "001"},
                                             {"ctipodistr", "G"},
                                             {"ccodcentro", "0002"},
                                             {"cconcgasto", "0001"},
                                             {"ccuentacon", "6-01-01-001"}}});
        session.db.insert("cpdetprove", {{"cllavefact", key + "0000000000000770003"},
                                         {"cllavedocu", key},
                                         {"ccodprovee", "0003"},
                                         {"cnumdocume", "77" + number},
                                         {"nmontotota", 5000},
                                         {"ccodmoneda", "001"},
                                         {"cafectacos", "S"}});
        // Called once all the rows are stored, since it is given just the key and not the rows
        // themselves.
        writeDocumentTotals(session, key);
        const qint64 before = session.db.requests();
        QElapsedTimer clock;
        clock.start();
        applyPurchaseDocument(session, key);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        requests = std::max(requests, session.db.requests() - before);
    }
    return {.milliseconds = median(times), .requests = requests};
}

// Measures one inventory closing, without rounds or a median. The result depends on what earlier
// postings have left in the inventory.
BenchRegister::Save inventoryClosingFigures(const BenchSite& site) {
    BenchRegister storekeeper(site, "0008");
    Session& session = storekeeper.session();
    const qint64 before = session.db.requests();
    QElapsedTimer clock;
    clock.start();
    closeInventory(session);
    return {.milliseconds = double(clock.nsecsElapsed()) / 1e6, .requests = session.db.requests() - before};
}

// Times one search repeatedly and returns all the times unsorted, leaving it to the caller how to
// sum them up. The query is built once, so what its construction costs is not included.
std::vector<double> lookupMilliseconds(const BenchSite& site, const std::function<Lookup(Session&)>& lookup,
                                       const QString& sought, int times) {
    BenchRegister till(site, "0008");
    Session& session = till.session();
    const LookupQuery query(session, lookup(session));
    Search search = query.firstSearch();
    search.column = 1;
    search.symbol = "$";
    search.sought = sought;
    std::vector<double> spent;
    for (int time = 0; time < times; ++time) {
        QElapsedTimer clock;
        clock.start();
        // The rows are fetched into a table inside the timed stretch, so reading them counts as
        // well as finding them.
        const Table found = query.run(search);
        spent.push_back(double(clock.nsecsElapsed()) / 1e6);
        // A search without results would give a time that says nothing about finding rows, so it
        // ends the measurement.
        if (found.empty())
            throw std::runtime_error("The search found nothing");
    }
    return spent;
}

} // namespace nivar
