#pragma once

#include "sales/posting/sale_posting.h"

/// Where the accounts of a sale's line come from: its category, its warehouse, the register, the product's supplier,
/// the client or the installation. Each choice refuses with its own message. The invoice and the quick sale both
/// choose here.
namespace nivar {

/// The accounts of the line in hand.
struct LineAccounts {
    QString cost;
    QString returns;
    QString discount;
    QString income;
    QString tax;
    /// "C" the cost account is the ledger's; "G" a client's cost type replaces it.
    QString ctipoctaco;
    /// "C" the income account is the ledger's; "I" a client's income type replaces it.
    QString ctipoctain;
    /// The cost account that one installation takes from the product's supplier.
    QString supplierCost;
    /// The client's account for the income of services, at that installation.
    QString serviceIncome;
    /// The warehouse's stock account.
    QString inventory;
    /// The warehouse keeps consignment goods.
    bool consignmentWarehouse = false;
};

/// What a sale's accounts are chosen from.
struct SaleAccountsOf {
    Session& session;
    ChartOfAccounts& chart;
    /// The locked products.
    const StockPosting& stock;
    const InvoiceDraft& draft;
    QString ccodigocaj;
    /// Whether the register's installation takes the accounts of the warehouses that carry their own.
    bool prp_cuentasinv = false;
    /// Of the one row of `faparametr`, `ccuentclie`; empty for the quick sale, whose accounts never follow the client.
    Row parameters;
    /// When given, the local currency comes in the same request as the accounts, for the rates of the entry.
    ExchangeRates* rates = nullptr;
};

/// The facts and accounts that a sale's lines need, read once for the whole invoice, before the counters.
class SaleAccounts {
public:
    explicit SaleAccounts(SaleAccountsOf of);
    explicit SaleAccounts(SalePosting& sale);

    /// The accounts that the line starts from: choice A, and then choice B.
    LineAccounts forLine(const InvoiceLine& line, const Row& product);
    /// Choice C: the warehouse's stock account.
    void takeWarehouseAccount(const InvoiceLine& line, LineAccounts& accounts);
    /// Choice D: the account of the cost of goods sold.
    QString costAccount(const Row& product, const LineAccounts& accounts);
    /// Choice E: the income account of a standard sale.
    QString salesIncomeAccount(const Row& product, const LineAccounts& accounts);
    /// Choice F: the income account of a consignment margin.
    QString marginAccount(const LineAccounts& accounts);

    /// The account's description when it takes postings; empty for any other.
    QString busca_cuenta(const QString& account);

    /// The quick sale's five accounts of a line: the warehouse's where the register takes them and the warehouse
    /// carries its own, or else the category's; then the register's cost and income where the installation takes those.
    LineAccounts forQuickLine(const InvoiceLine& line, const Row& product);
    /// The quick sale's stock account of the warehouse.
    QString quickInventoryAccount(const QString& warehouse) const;

private:
    /// Choice A: the category's accounts, or the warehouse's where the installation takes those.
    LineAccounts source(const InvoiceLine& line, const Row& product);
    /// Choice B: the cost and income accounts of the installations that take them from elsewhere.
    void takeCostAndIncome(const InvoiceLine& line, const Row& product, LineAccounts& accounts);
    /// The register's cost and income accounts, where the installation takes those.
    bool takeRegisterAccounts(LineAccounts& accounts);
    /// The warehouse's five accounts for the product; refuses when one is missing.
    LineAccounts warehouseAccounts(const InvoiceLine& line);
    const Row* category(const Row& product) const;
    const Row* warehouse(const QString& code) const;
    std::optional<Row> client();
    QString clientAccount(const QString& usual, bool income);
    bool clientAccounts() const;

    const QString& customer() const { return of_.draft.customer.cidasociad; }

    SaleAccountsOf of_;
    std::map<QString, Row> categories_;
    std::map<QString, Row> warehouses_;
    std::optional<std::optional<Row>> client_;
    std::optional<Row> register_;
};

} // namespace nivar
