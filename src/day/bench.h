#pragma once

#include <optional>

#include "core/lookup.h"
#include "day/day.h"

/// The shop's figures: what a sale, a closing and a product search take on a company of some years.
namespace nivar {

/// What an aged company holds beyond the sample.
struct CompanyAge {
    int products = 100000;
    int associates = 20000;
    /// Invoice lines in history, ten to an invoice.
    int historyLines = 1000000;
};

/// Adds products, associates and history with set-based statements, then analyses. Register 0001 must have saved
/// one sale, whose rows the history copies.
void ageCompany(Connection& db, const CompanyAge& age);

/// Where the bench works.
struct BenchSite {
    DataSource source;
    QString regdb;
};

/// What a sale's statements hold that another sale holds otherwise: its products, drawn from the first `range` aged
/// products, and the numbers that its counters and its header's identity gave it.
struct SaleKeys {
    /// The aged products' numbers, one a line (`agedProduct`).
    std::vector<int> products;
    /// Of the products' cost layers that the sale moved, each layer's product by its place among `products`.
    std::map<qint64, std::size_t> layers;
    QString cnumdocume;
    QString cnumasient;
    qint64 nconsdocum = 0;
    int range = 0;
};

/// A cashier at a register, signed on, for the measurements.
class BenchRegister {
public:
    BenchRegister(const BenchSite& site, const QString& ccodigocaj);
    ~BenchRegister();
    BenchRegister(const BenchRegister&) = delete;
    BenchRegister& operator=(const BenchRegister&) = delete;

    /// What the save of one sale took.
    struct Save {
        double milliseconds = 0;
        /// The time this thread spent on the processor meanwhile: the workstation's share.
        double processorMilliseconds = 0;
        qint64 requests = 0;
        /// The round trips of the save's transaction, its begin and commit counted.
        qint64 transactionRequests = 0;
        /// Of the product rows that the save updated, the share that the server updated in place (heap-only), where
        /// it was measured.
        std::optional<double> hotShare;
        /// Of a report, the rows that it gave.
        qint64 rows = 0;
        /// Of a sale, what another sale holds otherwise.
        SaleKeys keys;
    };
    /// Saves a cash sale of that many lines of products drawn from the first `range` aged products, or from the
    /// sample's with a range of 0. Only the save is measured, not the reading of the products that comes first.
    /// When `statements` is given, the save's statements go there with their values.
    Save sell(int lines, int range, quint32 draw, std::vector<Sql>* statements = nullptr);
    Session& session();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

/// The products that the aging adds: 8000000000001 onwards, copies of four sample products, one per valuation.
QString agedProduct(int n);

/// The median of the times, in milliseconds.
double median(std::vector<double> values);

/// The statement with each value a pgbench variable, numbered on from those in `definitions`, where each is added
/// as "name=text" with the text that the program binds; a NULL or an empty text is written in.
QString withVariables(const Sql& statement, QStringList& definitions);

/// The sale's statements as a pgbench script that sells other products each time: each product drawn as the bench
/// draws them, among the aged products made from the same sample product (so that it is valued and priced alike),
/// and the counters' numbers and the header's identity read back from the requests that give them (`\gset`), so
/// that every key that the replay writes is new. Each value of the sale that is none of those is a variable added to
/// `definitions`; each one that holds some is an expression of them. The transaction begins in one request with the
/// first statement and commits in a request of its own, as the program's does.
QString fairReplayScript(const std::vector<Sql>& statements, const SaleKeys& keys, QStringList& definitions);

/// The median time, in ms, of that many transactions of the script run by pgbench, prepared, by one client.
double replayMilliseconds(const BenchSite& site, const QString& script, const QStringList& definitions,
                          const QString& pgbench, int transactions, int seed);

/// Sales per second of that many registers selling at once, each its share of `sales` five-line cash sales.
double salesPerSecond(const BenchSite& site, int registers, int sales, int range);

/// What the save of a bus ticket of that many travel days took, paid in cash, at the sample's ticket register.
BenchRegister::Save ticketFigures(const BenchSite& site, int days, int rounds);
/// What the void's voucher of a cash sale of that many lines of the sample's products took, made for a workstation
/// whose printer is off.
BenchRegister::Save voidVoucherFigures(const BenchSite& site, int lines, int rounds);

/// The requests under the counters (Connection::requestsUnderCounters) of the save of an invoice to associate 1001 at
/// the sample's register 0001, twenty units of product 9 paid on that many new loans, and of the void of that invoice:
/// the first loan on line 01, which allows one loan to an associate, the others on line 02, which is let allow nine.
struct LoanRequests {
    qint64 sale = 0;
    qint64 voided = 0;
};
LoanRequests loanRequests(const BenchSite& site, int loans);

/// What applying that many deposits in transit of five cheques each took, individually, at the sample's register;
/// its requests are those under the counters, which the posting declares.
BenchRegister::Save bankApplicationFigures(const BenchSite& site, int deposits);

/// Loads 5,000 invoices into the open period of the register and answers how long its closing took, in ms.
double closingMilliseconds(const BenchSite& site, const QString& ccodigocaj, int invoices);

/// What the posting of a 50-line adjustment of the aged company's products took: entries and exits in turn.
BenchRegister::Save adjustmentFigures(const BenchSite& site, int rounds);

/// What processing a count sheet of that many of the aged company's products took, half of them above their stock
/// and half below, and the share of its product updates that stayed heap-only.
BenchRegister::Save countFigures(const BenchSite& site, int products);

/// What the posting of a 50-line transfer of the aged company's products took, from the shop to the central warehouse.
BenchRegister::Save transferFigures(const BenchSite& site, int rounds);
/// What the save of a 20-line requisition of the aged company's products took, from warehouse 0001.
BenchRegister::Save requisitionFigures(const BenchSite& site, int rounds);

/// What applying a supplier's 50-line invoice of the aged company's products took, into warehouse 0001, with freight
/// in dollars spread by quantity, customs sent to expense and another supplier's invoice added to the cost.
BenchRegister::Save purchaseApplyFigures(const BenchSite& site, int rounds);

/// What writing a restaurant bill of that many lines took at the restaurant's register: a water and the day's two
/// plates in turn, on the day's menu, paid in cash.
BenchRegister::Save restaurantBillFigures(const BenchSite& site, int lines, int rounds);

/// What closing the inventory period of the aged company took: its movements, requisitions and stock snapshot.
BenchRegister::Save inventoryClosingFigures(const BenchSite& site);

/// The back office's reports over the aged company, each over the 31 days that end at the last day of the rows that it
/// reads, which hold the aged company's copies on any day: each one's median time, and the most statements and the
/// most rows that one of its runs ran and gave.
///
/// The sales report by product over the aged company's history: its million lines.
BenchRegister::Save salesReportFigures(const BenchSite& site);
/// The inventory movements report of the aged company's movements, every movement under "Todos", its time at the
/// standard installation; its statements and rows the most of the standard report or the one with freight.
BenchRegister::Save movementsReportFigures(const BenchSite& site);
/// The stock report of every warehouse of the aged company, detailed by product name; its statements and rows the most
/// of those of the standard report, and of the installations by budget code and with physical locations.
BenchRegister::Save stockReportFigures(const BenchSite& site);
/// The purchase report's detail over a year of 20,000 payables; its statements and rows the most of it or of the
/// balances at a day.
BenchRegister::Save purchaseReportFigures(const BenchSite& site);
/// The tax-difference report over the aged company, per document and in the fiscal grouping with its returns: the
/// slower's milliseconds.
BenchRegister::Save taxReportFigures(const BenchSite& site);

/// The times of a "contiene" search by name in the products that the look-up offers, in ms.
std::vector<double> lookupMilliseconds(const BenchSite& site, const std::function<Lookup(Session&)>& lookup,
                                       const QString& sought, int times);

} // namespace nivar
